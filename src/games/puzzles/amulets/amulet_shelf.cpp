/*
 * Runs the shelf of amulet and gem slots on the castle lock and the pointer's work on it.
 * tAmuletList loads the slot graphics, lays the slots out in two columns, and eases the hovered
 * slot's scale up and back. tAmuletMouseHandler probes the pointer each update, lights first and
 * then play slots, and keeps a hover label. On a click it acts by the lock's progress stage:
 * during the repeated sequence it checks each clicked item, otherwise it picks an item up or puts
 * the held one down. After each pick-up or drop it asks the lock to refresh its collision layer.
 */
#include "games/puzzles/amulets/amulet_shelf.h"

#include <cmath>
#include <numbers>

#include "services/game_stats.h"
#include "services/globals.h"
#include "games/puzzles/amulets/amulets.h"
#include "help/help_system.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"

namespace games {

namespace {

constexpr std::array<const char*, AMULET_ITEMS> kItemNames{"Earth Amulet", "Air Amulet", "Fire Amulet", "Water Amulet",
                                                           "Sapphire",     "Topaz",      "Garnet",      "Diamond",
                                                           "Ruby",         "Amethyst",   "Emerald",     "Onyx"};

}  // namespace

// Resets blend, colour, alpha and rotation but not scale, so callers set the scale around it
// themselves.
void resetLockDraw(float alpha, bool light) {
  platform::setBlendMode(light ? platform::BlendMode::Light : platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha);
  platform::setDrawRotation(0);
}

std::shared_ptr<tAmuletList> tAmuletList::Init(std::shared_ptr<ui::tScreenFader> fader) {
  auto list = std::make_shared<tAmuletList>();
  list->fader = std::move(fader);
  // Graphics are loaded before the items are created.
  list->loadGraphics();
  list->createItems();
  return list;
}

void tAmuletList::loadGraphics() {
  const std::string dir = std::string(app::assetPrefix) + "graphics/castlelock/";
  using platform::ImageFlags;
  const ImageFlags flags = ImageFlags::Filtered | ImageFlags::Mipmapped;
  // One 128x128 frame per item, drawn with the item id as the frame index.
  imgItems = platform::loadImageStrip(dir + "amulets.png", 128, 128, 0, AMULET_ITEMS, flags);
  imgBack = platform::loadImage(dir + "tiles_back.png", flags);
  imgCollider = platform::loadImageStrip(dir + "itemcollider.png", 128, 128, 0, 2);
  // Mid-handled so every drawImage position below is the image's centre.
  for (const auto& img : {imgItems, imgBack, imgCollider}) platform::midHandleImage(img);
}

void tAmuletList::createItems() {
  List.clear();
  for (int i = 0; i < AMULET_ITEMS; ++i) {
    tAmuletListItem slot;
    // Two columns: for example, i = 5 lands in column 1, row 2, at (x + spacing, y + 2 * spacing).
    slot.coords = {x + (i % 2) * spacing, y + (i / 2) * spacing};
    slot.id = i;
    slot.scale = slot.scaleTarget = 1.0f;
    // Marks these as inventory slots; checkMouse plays a gem's note only when it is dropped onto a
    // slot without this mark.
    slot.itemIsInventory = 1;
    List.push_back(slot);
  }
}

void tAmuletList::Update(const tAmuletListItem* mouseover) {
  for (tAmuletListItem& slot : List) {
    // The hovered slot aims at 1.1. It grows by 0.01 and shrinks by 0.005 per update, so growing
    // takes about 10 updates and shrinking about 20; min and max stop any overshoot.
    slot.scaleTarget = mouseover && mouseover->id == slot.id ? 1.1f : 1.0f;
    if (slot.scale < slot.scaleTarget) slot.scale = std::min(slot.scale + 0.01f, slot.scaleTarget);
    if (slot.scale > slot.scaleTarget) slot.scale = std::max(slot.scale - 0.005f, slot.scaleTarget);
  }
}

void tAmuletList::Draw() const {
  // Without a fader the shelf draws at full alpha.
  const float alpha = fader ? fader->alpha : 1.0f;
  resetLockDraw(alpha);
  for (const tAmuletListItem& slot : List) {
    const float sx = static_cast<float>(slot.coords.x), sy = static_cast<float>(slot.coords.y);
    platform::setDrawScale(scale, scale);
    platform::drawImage(imgBack, sx, sy, 0);
    // An empty slot draws only its backing.
    if (slot.id == AMULET_NONE) continue;
    // The item is drawn at 0.9 of the list's scale times the slot's hover scale.
    platform::setDrawScale(0.9f * scale * slot.scale, 0.9f * scale * slot.scale);
    platform::drawImage(imgItems, sx, sy, slot.id);
  }
  platform::setDrawScale(1, 1);
}

tAmuletMouseHandler::tAmuletMouseHandler(tAmulets& lock) : lock_(lock) { getItemNames(); }

void tAmuletMouseHandler::getItemNames() {
  // Names are keyed by the item id written in decimal, the same key that Update looks up.
  for (int i = 0; i < AMULET_ITEMS; ++i) itemNames[std::to_string(i)] = kItemNames[static_cast<std::size_t>(i)];
}

void tAmuletMouseHandler::Update() {
  // Lights take priority: when one is under the pointer, slots are not probed at all.
  const auto lights = platform::probePointer(LAYER_AMULETS);
  if (!lights.empty()) {
    // Over a light nothing is hovered, so a click there cannot pick up what was hovered before.
    mouseover = nullptr;
    const int light = lock_.lightOfTag(lights.front());
    // A tag that maps to no light gives an empty label.
    hoverText = light >= 0 ? lock_.hotDryNodes[static_cast<std::size_t>(light)].name : "";
    return;
  }
  const auto tags = platform::probePointer(LAYER_PLAY);
  // Only the first tag under the pointer counts.
  mouseover = tags.empty() ? nullptr : lock_.itemOfTag(tags.front());
  hoverText.clear();
  if (mouseover && mouseover->id != AMULET_NONE) hoverText = itemNames[std::to_string(mouseover->id)];
  // The held item follows the pointer only on updates that reach here; over a light it stays put.
  if (itemHeld != AMULET_NONE) updateHeldItemPos();
}

void tAmuletMouseHandler::updateHeldItemPos() {
  // The polar form comes back to 0.2 * dx and 0.2 * dy, truncated to whole pixels. From 100 px
  // away the step is 20 px, then 16, and so on; movement along an axis stops once a fifth of the
  // gap drops below one pixel.
  const float dx = platform::mouseX() - static_cast<float>(itemHeldCoords.x);
  const float dy = platform::mouseY() - static_cast<float>(itemHeldCoords.y);
  const float distance = std::sqrt(dx * dx + dy * dy);
  const float angle = std::atan2(dy, dx);
  itemHeldCoords.x += static_cast<int>(0.2f * distance * std::cos(angle));
  itemHeldCoords.y += static_cast<int>(0.2f * distance * std::sin(angle));
}

void tAmuletMouseHandler::checkMouse() {
  // Only a left click counts, and only when the pointer is not over a GUI gadget.
  if (!ui::gui().leftClicked() || ui::gui().parser.hoverGadgetType != ui::GadgetKind::None) return;
  const int p = lock_.progress;
  if (!mouseover) {
    if (p == AMULETS_PLACING || p == GEMS_PLACING) lock_.playSound("sndNoDrop");
    return;
  }
  // While the sequence is being repeated, clicks are checked against the sequence, and nothing is
  // picked up or put down.
  if (p == SEQUENCE_REPEATING) {
    tGemSequence& seq = lock_.gemSequence;
    if (mouseover->id == seq.itemRequired(lock_)) {
      lock_.flashSocket(*mouseover);
      // clickPtr is raised before the compare, so the kLength-th correct click turns the key.
      if (++seq.clickPtr >= tGemSequence::kLength) lock_.setProgressStage(KEY_TURNING);
    } else {
      lock_.playSound("sndError");
      lock_.fireHelp(505, true);
      // A wrong item sends the lock back to playing the sequence again.
      lock_.setProgressStage(SEQUENCE_PLAYING);
    }
    return;
  }
  if (itemHeld == AMULET_NONE) {
    getItem(*mouseover);
    lock_.playSound("sndPickup");
  } else {
    if (p == GEMS_PLACING && !mouseover->itemIsInventory) {
      // The note is chosen by the gem's index counted from the first gem.
      lock_.playSound("sndNote", itemHeld - AMULET_FIRST_GEM);
    } else {
      lock_.playSound("sndDrop");
    }
    putItem(*mouseover);
  }
  // Runs after each pick-up or drop, since either one changes what the slots hold.
  lock_.refreshCollisionLayer();
}

void tAmuletMouseHandler::getItem(tAmuletListItem& item) {
  itemHeld = item.id;
  // The held item starts from the slot's position and eases towards the pointer from there.
  itemHeldCoords = item.coords;
  item.id = AMULET_NONE;
  if (lock_.progress == AMULETS_PLACING) lock_.refreshHotDryEmitters();
}

void tAmuletMouseHandler::putItem(tAmuletListItem& item) {
  item.id = itemHeld;
  itemHeld = AMULET_NONE;
  if (lock_.progress == AMULETS_PLACING) {
    lock_.refreshHotDryEmitters();
  } else if (lock_.progress == GEMS_PLACING && lock_.allGemsPlaced()) {
    lock_.setProgressStage(GEMS_PLACED);
  }
}

void tAmuletMouseHandler::drawHeldItem(float alpha) const {
  if (itemHeld == AMULET_NONE || !lock_.amuletList) return;
  const auto& img = lock_.amuletList->imgItems;
  platform::setDrawScale(0.85f, 0.85f);
  // A black shadow at 40% alpha is drawn 40 px down and right first, then the item over it.
  resetLockDraw(alpha * 0.4f);
  platform::setDrawColor(0, 0, 0);
  platform::drawImage(img, static_cast<float>(itemHeldCoords.x + 40), static_cast<float>(itemHeldCoords.y + 40),
                      itemHeld);
  resetLockDraw(alpha);
  platform::drawImage(img, static_cast<float>(itemHeldCoords.x), static_cast<float>(itemHeldCoords.y), itemHeld);
  platform::setDrawScale(1, 1);
}

std::array<float, 3> tAmuletMouseHandler::labelPlace(float pointerX, float pointerY, float pointerWidth) {
  // On the right half of the screen (x > 400) the label sits left of the pointer with align 2. For
  // example, a pointer at x = 500 puts it at 492. Otherwise it sits half the pointer's width plus
  // 8 to the right.
  if (pointerX > 400) return {pointerX - 8, pointerY + 16, 2};
  return {pointerX + pointerWidth / 2 + 8, pointerY + 16, 0};
}

void tAmuletMouseHandler::drawMouseHover(float alpha) const {
  // No label after gem placing, with no hover text, or while paused.
  if (lock_.progress > GEMS_PLACING || hoverText.empty() || ui::pauser().Paused) return;
  if (!app::gameStats.display.mouseInWindow) return;
  const float width = static_cast<float>(platform::imageWidth(ui::mousePointer().img));
  const auto [x, y, align] = labelPlace(platform::mouseX(), platform::mouseY(), width);
  // Milliseconds over 8 are taken as degrees, so the wobble completes one cycle every 2880 ms.
  const float t = static_cast<float>(platform::millisecondsSinceStart() / 8) * std::numbers::pi_v<float> / 180.0f;
  // Like the map's, the label goes where the player points: it belongs to the pointer, not to the
  // lock's layout.
  ui::beginHolder("the pointer's label", {0, 0, 800, 600}, alpha);
  platform::setDrawScale(0.4f, 0.4f);
  resetLockDraw(alpha, true);
  // The wobble moves the label 0.8 px sideways and 1.5 px up and down.
  ui::gothFont.text(hoverText, x + 0.8f * std::cos(t), y + 1.5f * std::sin(t), static_cast<int>(align));
  platform::setDrawScale(1, 1);
  // Alpha and blend go back to normal so later drawing is not left in light blend.
  resetLockDraw(1);
  ui::endHolder();
}

}  // namespace games
