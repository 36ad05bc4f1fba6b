/*
 * Keeps the signed-in player's adventure items: it reads the item table and its pictures, turns
 * saved id strings and scene gifts into held items, and mirrors the visible held items as
 * rectangles on LAYER_INVENTORY so `Update` can read the id under the pointer. `Init` loads the
 * table before adding the player's ids, `addItem` and `removeItem` change `heldItems` and rebuild
 * the hit layer, and `Update` then `Draw` run each frame on the shared scale fields. Hooks
 * installed at static initialisation let the profile store reach the global inventory.
 * `holdableItems` works out from the pack's tables the first level at which each item could have
 * been given.
 */
#include "adventure/inventory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "adventure/cut_scene.h"
#include "adventure/panel_frame.h"
#include "adventure/scene_files.h"
#include "adventure/shop_names.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "games/level_frame.h"
#include "level/level_types.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/nine_part_frame.h"
#include "platform/fatal.h"

namespace adventure {

std::shared_ptr<tInventory> inventory;

namespace {

// Ids the profile store keeps must fit the same range as the item table, which only accepts
// 1..ITEM_ID_LIMIT-1.
static_assert(ITEM_ID_LIMIT == app::HELD_ITEM_ID_LIMIT);

// The profile store below keeps the signed-in player's inventory through these.
[[maybe_unused]] const bool profileHooksInstalled = [] {
  // The lambda runs while the program's statics are initialised; the bool exists only to make it
  // run.
  app::InventoryHooks& hooks = app::inventoryHooks();
  hooks.holdableItems = [] { return holdableItemsInPack(); };
  hooks.holdableAt = [](const std::map<int, int>& holdable, int id, int level) {
    return holdableAt(holdable, id, level);
  };
  // Signing in replaces the global inventory with a fresh one built from the new current player,
  // then regenerates the shop names from the seed.
  hooks.signedIn = [](std::int64_t seed) {
    inventory = tInventory::Init();
    tShopNamer::Generate(seed);
  };
  // nullopt tells "no inventory" apart from an empty list; null entries are skipped.
  hooks.heldItemIds = []() -> std::optional<std::vector<int>> {
    if (!inventory) return std::nullopt;
    std::vector<int> ids;
    for (const auto& item : inventory->heldItems) {
      if (item) ids.push_back(item->id);
    }
    return ids;
  };
  hooks.clearHeldItems = [] {
    if (inventory) inventory->heldItems.clear();
  };
  hooks.dropInventory = [] { inventory.reset(); };
  return true;
}();

}  // namespace

namespace {

constexpr int kHelpButton = 207;
constexpr int kVerbButtons[] = {203, 202, 205, 204};
constexpr int kSceneTextBoxes[] = {201, 206};

using app::asset;

using ui::faderAlpha;

}  // namespace

// Load must come first: addHeldItems looks ids up in the library, and with an empty library it
// would keep bare items without pictures.
std::shared_ptr<tInventory> tInventory::Init() {
  auto made = std::make_shared<tInventory>();
  made->Load();
  if (app::currentPlayer) made->addHeldItems(app::currentPlayer->heldItems);
  made->mouseOver = -1;
  return made;
}

void tInventory::Load() {
  bkImg = platform::loadImage(asset("inventory/images/back.png"),
                              platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  if (bkImg) platform::midHandleImage(bkImg);
  imgBorder =
      platform::loadImageStrip(asset("inventory/images/border.png"), 64, 64, 0, 9, platform::ImageFlags::Filtered);
  // With the table unreadable no pictures load and the library stays empty, so addHeldItems keeps
  // saved ids as bare items.
  const auto lines = platform::readTextLines(asset("inventory/inventory.bin"));
  if (!lines) {
    platform::printError("Quillhaven: Glimmerlore: inventory/inventory.bin cannot be read; no item is known.");
    return;
  }
  loadTable(*lines);
  // Only pixmaps are loaded here; the drawable image is made in takeItem when the item is first
  // held.
  for (auto& [key, item] : inventoryLibrary)
    item->pix = platform::loadPixmap(asset("inventory/images/" + key + ".png"));
}

void tInventory::loadTable(const std::vector<std::string>& lines) {
  std::vector<std::string> problems;
  // The library is keyed by the decimal id text, the same form addItem and addHeldItems look up
  // with stringFromInt.
  for (auto& [key, record] : parseNameTable(lines, 1, ITEM_ID_LIMIT - 1, &problems)) {
    auto item = std::make_shared<tInventoryItem>();
    item->id = record.id;
    item->itemName = record.name;
    item->itemDesc = record.description;
    inventoryLibrary[key] = std::move(item);
  }
  for (const std::string& p : problems) {
    platform::printError("Quillhaven: Glimmerlore: inventory/inventory.bin: %s; skipped.", p.c_str());
  }
}

void tInventory::takeItem(const std::shared_ptr<tInventoryItem>& item) {
  // The image is made once and kept on the shared table item, so an item removed and gained again
  // reuses it.
  if (item->pix && !item->img) {
    item->img = platform::imageFromPixmap(*item->pix, platform::ImageFlags::Filtered);
    if (item->img) platform::midHandleImage(item->img);
  }
  heldItems.push_back(item);
}

void tInventory::addHeldItems(const std::string& heldItemsText) {
  if (heldItemsText.empty()) return;
  // With items 4, 9 and 12 in the table, "9|4|9|x|150|12" gives 9, 4, 12: the second 9 is already
  // held, "x" fails from_chars and 150 is not in the table.
  for (const std::string& piece : platform::stringSplit(heldItemsText, "|")) {
    int id = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    if (piece.empty() || ec != std::errc{} || end != piece.data() + piece.size() || gotItem(id)) continue;
    if (inventoryLibrary.empty()) {
      heldItems.push_back(std::make_shared<tInventoryItem>());
      heldItems.back()->id = id;
      continue;
    }
    const auto found = inventoryLibrary.find(platform::stringFromInt(id));
    if (found == inventoryLibrary.end()) continue;
    // A newly held item starts at rest size itemScale; Update grows it toward scale while hovered.
    found->second->scale = found->second->targetScale = itemScale;
    takeItem(found->second);
  }
}

void tInventory::enable() {
  // The flag is set before the refresh because refreshCollisionLayer returns early while disabled.
  _ENABLED = 1;
  refreshCollisionLayer();
  for (int id : kVerbButtons) ui::gui().button.enable(id);
  for (int id : kSceneTextBoxes) ui::gui().textbox.enable(id);
  const auto scene = runningCutScene();
  if (scene && scene->helpID != 0) ui::gui().button.enable(kHelpButton);
}

void tInventory::disable() {
  _ENABLED = 0;
  platform::clearHitLayers(games::LAYER_INVENTORY);
  for (int id : kVerbButtons) ui::gui().button.disable(id);
  for (int id : kSceneTextBoxes) ui::gui().textbox.disable(id);
  ui::gui().button.disable(kHelpButton);
}

std::map<int, int> holdableItems(const std::vector<std::string>& itemTable, const level::tLevelTypes& levels,
                                 const std::map<int, std::vector<std::string>>& sceneLinesByLevel) {
  std::map<int, int> given;
  // An id given by several sources keeps the lowest level: a level-3 reward (level 4) and a
  // level-2 scene gift give 2.
  const auto give = [&](int id, int level) {
    auto [at, added] = given.try_emplace(id, level);
    if (!added) at->second = std::min(at->second, level);
  };
  for (const auto& [key, row] : levels.List) {
    if (row.rewardItem <= 0 || row.id < 1 || row.id > app::LEVEL_COUNT) continue;
    // A reward becomes holdable on the next level, clamped so the last level's reward stays at
    // LEVEL_COUNT.
    give(row.rewardItem, std::min(row.id + 1, app::LEVEL_COUNT));
  }
  for (const auto& [level, lines] : sceneLinesByLevel) {
    for (const std::string& line : lines) {
      const KeyLine k = splitKeyLine(line);
      // max lifts the prologue's level 0 to 1.
      if (k.key == "ADDITEM" && k.hasValue) give(platform::stringToInt(k.value), std::max(level, 1));
    }
  }
  const auto table = parseNameTable(itemTable, 1, ITEM_ID_LIMIT - 1);
  // Ids the item table lacks are dropped only after both sources are merged.
  std::erase_if(given, [&](const auto& entry) { return !table.contains(platform::stringFromInt(entry.first)); });
  return given;
}

std::optional<std::map<int, int>> holdableItemsInPack() {
  const auto items = platform::readTextLines(asset("inventory/inventory.bin"));
  const auto sceneList = platform::readTextLines(asset("scenes/scenemap.bin"));
  level::tLevelTypes levels;
  if (!items || !sceneList || !levels.populateFrom(asset("leveldata/types.bin"))) return std::nullopt;
  std::map<int, std::vector<std::string>> scenes;
  std::vector<int> sceneLevels = parseSceneList(*sceneList, app::LEVEL_COUNT);
  // Scene 0 is appended so the prologue's gifts count; any unreadable scene makes the whole result
  // nullopt.
  sceneLevels.push_back(0);  // the prologue
  for (int level : sceneLevels) {
    auto lines = platform::readTextLines(asset("scenes/" + platform::stringFromInt(level) + ".scene"));
    if (!lines) return std::nullopt;
    scenes[level] = std::move(*lines);
  }
  return holdableItems(*items, levels, scenes);
}

bool holdableAt(const std::map<int, int>& holdable, int id, int level) {
  const auto found = holdable.find(id);
  return found != holdable.end() && found->second <= level;
}

bool tInventory::addItem(int id, std::uint8_t isNew) {
  const auto found = inventoryLibrary.find(platform::stringFromInt(id));
  // Together with the gotItem check in addHeldItems this keeps held ids unique.
  if (found == inventoryLibrary.end() || gotItem(id)) return false;
  found->second->scale = found->second->targetScale = itemScale;
  takeItem(found->second);
  if (isNew) found->second->isNew = 1;
  refreshCollisionLayer();
  return true;
}

bool tInventory::gotItem(int id) const {
  return std::any_of(heldItems.begin(), heldItems.end(), [id](const auto& item) { return item && item->id == id; });
}

bool tInventory::removeItem(int id) {
  // The reverse search removes the last match; std::next(it).base() is the forward iterator to
  // that same element.
  for (auto it = heldItems.rbegin(); it != heldItems.rend(); ++it) {
    if (*it && (*it)->id == id) {
      heldItems.erase(std::next(it).base());
      refreshCollisionLayer();
      return true;
    }
  }
  return false;
}

void tInventory::refreshCollisionLayer() const {
  platform::clearHitLayers(games::LAYER_INVENTORY);
  // Clearing first means a disabled or zero-width grid leaves no stale rectangles behind.
  if (!_ENABLED || cellsWide < 1) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  // Held items beyond cellsWide * cellsHigh get no rectangle and are not drawn either.
  const int shown = std::min(static_cast<int>(heldItems.size()), visibleCells());
  // Each rectangle uses the hovered size scale, truncated, and is centred on the cell centre from
  // cellX and cellY.
  const float size = static_cast<float>(platform::truncateToInt(kItemCell * scale));
  for (int i = 0; i < shown; ++i) {
    const float x = static_cast<float>(platform::truncateToInt(cellX(i) - scale * kItemCell / 2));
    const float y = static_cast<float>(platform::truncateToInt(cellY(i) - scale * kItemCell / 2));
    platform::hitTestRect(x, y, size, size, 0, games::LAYER_INVENTORY, heldItems[i]->id);
  }
}

void tInventory::Update() {
  // Items take precedence; characters, then hotspots, are asked only when neither an item nor a
  // GUI gadget is under the pointer.
  mouseOver = pointerTag(games::LAYER_INVENTORY);
  for (const auto& item : heldItems) {
    item->targetScale = item->id == mouseOver ? scale : itemScale;
    // Growth is 0.01 per call and shrinking 0.003, so a gap of 0.05 takes 5 updates up and 17
    // down.
    if (item->scale < item->targetScale) item->scale = std::min(item->scale + 0.01f, item->targetScale);
    if (item->scale > item->targetScale) item->scale = std::max(item->scale - 0.003f, item->targetScale);
  }
  const bool gadgetHovered = ui::gui().parser.hoverGadgetType > ui::GadgetKind::Unchecked;
  if (mouseOver != -1 || gadgetHovered) return;
  mouseOver = pointerTag(games::LAYER_CHARACTERS);
  if (mouseOver == -1) mouseOver = pointerTag(games::LAYER_HOTSPOTS);
}

void tInventory::Draw() const {
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  const float a = faderAlpha(fader);
  if (showBorder && imgBorder) {
    platform::setDrawAlpha(a * (_ENABLED ? 1.0f : 0.35f));
    // Cells are drawn centred, so the frame starts half a cell up and left of the first cell's
    // centre.
    ui::drawNinePartFrame(imgBorder, static_cast<float>(xPos) - kItemCell * scale / 2,
                          static_cast<float>(yPos) - kItemCell * scale / 2,
                          static_cast<float>(cellsWide) * kItemCell * scale,
                          static_cast<float>(cellsHigh) * kItemCell * scale, borderScale);
  }
  const int cells = visibleCells();
  for (int i = 0; i < cells; ++i) {
    platform::setDrawScale(scale, scale);
    // Cell backgrounds draw at half the fader alpha, dropping to 0.15 of it while input is
    // disabled; items and border drop to 0.35.
    platform::setDrawAlpha(a * 0.5f * (_ENABLED ? 1.0f : 0.3f));
    if (bkImg) platform::drawImage(bkImg, cellX(i), cellY(i));
    // A cell with no held item, or with an item that has no picture, shows only its background.
    if (i < static_cast<int>(heldItems.size()) && heldItems[i]->img) {
      platform::setDrawScale(heldItems[i]->scale, heldItems[i]->scale);
      platform::setDrawAlpha(a * (_ENABLED ? 1.0f : 0.35f));
      platform::drawImage(heldItems[i]->img, cellX(i), cellY(i));
    }
  }
}

}  // namespace adventure
