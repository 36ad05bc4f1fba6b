/*
 * tOverviewMap runs the world map screen in one of three modes: the map, the inventory and the
 * shop. initialise loads everything the screen needs and stores in unusable the first reason the
 * map cannot be shown. Play leaves at once when there is such a reason; otherwise it picks the
 * starting mode and runs app::runScreenLoop on itself. setMode keeps the hit layer, buttons,
 * caption and help in step with the mode. mouseCheck handles clicks: a click on the current
 * level's node sets nodeClicked and starts the fade-out, and loopDone waits for that fade and for
 * the music to stop.
 */
#include "adventure/overview_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "adventure/inventory.h"
#include "adventure/leave_fade.h"
#include "adventure/shop_screen.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "services/notices.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "audio/sound_banks.h"
#include "games/level_frame.h"
#include "help/help_events.h"
#include "help/help_highlight.h"
#include "help/help_system.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "level/screen_border.h"
#include "level/weather.h"
#include "particles/effect_loader.h"
#include "services/notices.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_page.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"
#include "platform/fatal.h"

namespace adventure {
namespace {

using app::asset;
// These are the three hit layers the map screen uses, and cleanUp clears them together.
constexpr int kMapLayers = games::LAYER_PLAY | games::LAYER_INVENTORY | games::LAYER_SHOP;

// The first tag of `layer` under the pointer, or -1.
int tagUnderPointer(std::uint32_t layer) {
  const auto tags = platform::probePointer(layer);
  return tags.empty() ? -1 : tags.front();
}

// Returns null when there is no inventory or no held item has this id.
std::shared_ptr<tInventoryItem> heldItem(int id) {
  if (!inventory) return nullptr;
  for (const auto& item : inventory->heldItems) {
    if (item->id == id) return item;
  }
  return nullptr;
}

}  // namespace

void tOverviewMap::initialise() {
  audio::tAudio::clearHandlerList();
  ui::loader().loaderStart();
  FULLSCREENFADER = std::make_shared<ui::tFullScreenFader>();
  // The pointer starts at the centre of the display.
  platform::moveMousePointer(platform::displayWidth() / 2, platform::displayHeight() / 2);
  mapFader = std::make_shared<ui::tScreenFader>();
  level::levelParameters = std::make_shared<level::tLevelParameters>();
  level::levelParameters->general.levelName = "";
  // A level number outside the table (a damaged save) shows the map of the first level.
  level = app::currentPlayer ? app::currentPlayer->level : 1;
  if (level < 1 || level > app::LEVEL_COUNT) level = 1;
  border = tScreenBorder::Init(mapFader, 1, 0, 0, 800, 600);
  levelCoords = tLevelCoords::Init(mapFader, level, root);
  // refused takes the coordinates' problem first. visibility is given a place to report its own
  // problem only while none is recorded, so the earliest problem is the one kept.
  std::string refused = levelCoords.problem;
  visibility = tVisibility::Init(level, root, refused.empty() ? &refused : nullptr);
  ui::loader().setProgress(10);
  imgDarken = platform::loadImage(asset("graphics/darken.png"));
  platform::setImageHandle(imgDarken, 0, 0);
  imgStarMapCollider = platform::loadImage(asset("graphics/mapstar_collider.png"));
  platform::setImageHandle(imgStarMapCollider, 32, 54);
  avatarInventory = platform::loadImage(asset("graphics/avatars/ui-inventory.png"));
  platform::setImageHandle(avatarInventory, 128, 256);
  clearNewInventoryItemsAt = -1;
  ui::loader().setProgress(20);
  // The background is baked only when nothing has been refused yet, and baking may itself fill in
  // refused.
  if (refused.empty()) imgBackground = bakeToMap(visibility, root, &refused);
  // The reason kept follows this order: a refused step first, then a missing background picture,
  // then a missing node for the level, and last a problem with the effect archive.
  if (!refused.empty()) {
    unusable = refused;
  } else if (!imgBackground) {
    unusable = "its picture could not be made";
  } else if (!levelCoords.node(level)) {
    unusable = "mapdata/nodes.bin has no node for level " + platform::stringFromInt(level);
  } else {
    unusable = particles::effectArchiveProblem("fx/gamemap.fx");
    if (!unusable.empty()) app::tellPlayer("World Map Not Shown", unusable + ".");
  }
  ui::loader().setProgress(85);
  // MODE is set to the map before Play calls setMode, so that first setMode never calls
  // shop->leave.
  MODE = MAPMODE_MAP;
  weather = level::tWeather::init(1, mapFader);
  // The map's fog spans the whole screen every frame: unfiltered, it keeps the map in its frame budget.
  if (weather->fog) weather->fog->loadPicture(false);
  sound = audio::tAudio::init(audio::AREA_MAP, 8);
  audio::musicHandler = audio::tMusicHandler::Init("frostwa.ogg");
  vortex = tVortexes::Init(mapFader);
  speech = tMapSpeech();
  sparkles = tMapSparkles::Init();
  if (inventory) {
    inventory->setFader(mapFader);
    inventory->setParameters(93, 130, 9, 4, 0.6f, true, 0.75f);
    inventory->enable();
  }
  // shop may be null, and every use below checks for that. The shop gets a pointer to this map's
  // sparkles and draws into the same manager.
  shop = tShop::forMap(level, mapFader, sound);
  if (shop) shop->sparkles = &sparkles;
  ui::gui().menupage[ui::PAGE_MAP].show(true, true, true, true);
  ui::loader().setProgress(100);
}

int tOverviewMap::Play() {
  if (!unusable.empty()) {
    // With no way to the player's level the map leaves at once, back to the title screen.
    platform::printError("Quillhaven: Glimmerlore: the world map cannot be shown: %s.", unusable.c_str());
    app::tellPlayer("Map Not Shown", "The world map cannot be shown: " + unusable + ".");
    cleanUp();
    return app::RESULT_BACK;
  }
  ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
  // Draws each frame of the background once before the loop starts.
  bufferMapImages();
  // The tick count restarts at 0, so clearNewInventoryItemsAt and the vortexes' emit times count
  // from the start of the map.
  app::frameTimer().setTicks(0);
  help::helpSystem().setFader(mapFader);
  // New items open the inventory, and are announced a second later.
  if (anyItemsNew()) {
    setMode(MAPMODE_INVENTORY);
    clearNewInventoryItemsAt = app::frameTimer().ticks() + 10;
  } else {
    setMode(MAPMODE_MAP);
  }
  itemIDLastLookedAt = -1;
  // The map fader starts at full alpha.
  mapFader->setFadeValue(1);
  FULLSCREENFADER->fadeIn(0.02f);
  audio::musicHandler->start(0.01f, 1);
  ui::gui().mouseFlush();
  app::runScreenLoop(*this);
  // A chosen level's id is returned without calling cleanUp. Any other way out cleans up and
  // returns RESULT_BACK.
  if (nodeClicked >= 0) return nodeClicked;
  cleanUp();
  return app::RESULT_BACK;
}

// The fade-out after a click ends once the fader is at or below 0, not only on exactly 0.
bool tOverviewMap::loopDone() const {
  // The loop keeps running while the music handler still has a channel.
  if (audio::musicHandler && audio::musicHandler->channel) return false;
  return (nodeClicked >= 0 && mapFader->alpha <= 0 && mapFader->status == 0) || RETURN_TO_FRONTEND >= 3;
}

void tOverviewMap::cleanUp() {
  if (MODE == MAPMODE_SHOP && shop) shop->leave();  // purchases are kept when the map is left from the shop
  platform::clearHitLayers(kMapLayers);
  if (inventory) inventory->mouseOver = -1;
  if (weather) {
    weather->kill();
    if (weather->sound) weather->sound->kill();
  }
  if (sound) sound->kill();
}

void tOverviewMap::setMode(int mode) {
  // Any change of mode leaves the shop first, while MODE still says shop.
  if (MODE == MAPMODE_SHOP && shop) shop->leave();
  MODE = mode;
  const bool shopAllowed = shop && shop->allowed();
  if (mode == MAPMODE_MAP) {
    refreshCollisionLayer();
    platform::clearHitLayers(games::LAYER_INVENTORY | games::LAYER_SHOP);
    level::levelParameters->general.levelName = "The Vellmark Archipelago";
  } else if (mode == MAPMODE_SHOP && shop) {
    shop->refreshCollisionLayer();
    platform::clearHitLayers(games::LAYER_PLAY | games::LAYER_INVENTORY);
    level::levelParameters->general.levelName = shop->caption;
  } else {
    if (inventory) inventory->refreshCollisionLayer();
    platform::clearHitLayers(games::LAYER_PLAY | games::LAYER_SHOP);
    level::levelParameters->general.levelName = "Inventory";
  }
  auto& buttons = ui::gui().button;
  // The map and inventory buttons are disabled only in their own mode. The shop button is enabled
  // only when the shop allows it and is not already open.
  mode == MAPMODE_MAP ? buttons.disable(ui::GADGET_MAP) : buttons.enable(ui::GADGET_MAP);
  mode == MAPMODE_INVENTORY ? buttons.disable(ui::GADGET_INVENTORY) : buttons.enable(ui::GADGET_INVENTORY);
  shopAllowed&& mode != MAPMODE_SHOP ? buttons.enable(ui::GADGET_SPELL_SHOP) : buttons.disable(ui::GADGET_SPELL_SHOP);
  if (shop) shop->updateShopButtons(mode);
  auto& boxes = ui::gui().textbox;
  if (mode == MAPMODE_INVENTORY) {
    const int held = inventory ? static_cast<int>(inventory->heldItems.size()) : 0;
    // 0 items gives "Carrying no items", 1 gives "Carrying 1 item" and 3 gives "Carrying 3 items".
    boxes.setText(ui::GADGET_ITEMS_HELD, held == 0   ? std::string("Carrying no items")
                                         : held == 1 ? std::string("Carrying 1 item")
                                                     : "Carrying " + platform::stringFromInt(held) + " items");
    boxes.show(ui::GADGET_ITEMS_HELD);
  } else {
    boxes.hide(ui::GADGET_ITEMS_HELD);
  }
  // Every change of mode silences both the map's speech and the shop's speech.
  speech.set("");
  if (shop) shop->speech.set("");
  help::helpSystem().clearEvents();
  // In the shop the shopkeeper speaks from the bottom-left corner: the faerie stands in the free
  // space right of him, her messages wrapped to fit before the buttons. In the satchel the owl and
  // she take turns in that corner.
  const help::tHelpStance shopStance{360, 600, 395, 580, 260};
  // Only the shop uses its own stance for the help messages; the other modes use the default one.
  help::helpSystem().setStance(mode == MAPMODE_SHOP ? shopStance : help::tHelpStance{});
  help::helpSystem().fireEvent(mode == MAPMODE_MAP    ? help::HELP_MAP_WELCOME
                               : mode == MAPMODE_SHOP ? help::HELP_SHOP
                                                      : help::HELP_SATCHEL,
                               0);
  // killAll clears the whole manager, so leaving the inventory also clears any effects the shop
  // placed in it.
  if (mode != MAPMODE_INVENTORY) killItemParticles();
}

bool tOverviewMap::anyItemsNew() const {
  if (!inventory) return false;
  for (const auto& item : inventory->heldItems) {
    if (item->isNew) return true;
  }
  return false;
}

void tOverviewMap::clearNewItems() {
  // -1 means no announcement is pending. Otherwise nothing happens until the frame timer reaches
  // the set tick.
  if (clearNewInventoryItemsAt == -1 || app::frameTimer().ticks() < clearNewInventoryItemsAt) return;
  clearNewInventoryItemsAt = -1;
  if (!inventory) return;
  bool announced = false;
  // Each new item loses its new flag and gets a highlight, but the sound plays only once for the
  // whole batch.
  for (const auto& item : inventory->heldItems) {
    if (!item->isNew) continue;
    item->isNew = 0;
    doItemParticle(item->id, true);
    announced = true;
  }
  if (announced) playSound("sndNewItem");
}

void tOverviewMap::doItemParticle(int id, bool isNew) {
  if (!inventory) return;
  for (std::size_t i = 0; i < inventory->heldItems.size(); ++i) {
    // A grid with no columns places no sparkle. The loop goes through every item, so each held
    // item with this id gets its own sparkle.
    if (inventory->heldItems[i]->id != id || inventory->cellsWide <= 0) continue;
    const int cell = static_cast<int>(i);
    sparkles.add(isNew ? "newitemhighlight" : "itemSelect", platform::truncateToInt(inventory->cellX(cell)),
                 platform::truncateToInt(inventory->cellY(cell)), 1.5f);
  }
  // The select sound plays even when no item matched the id.
  if (!isNew) playSound("sndItemSelect");
}

void tOverviewMap::killItemParticles() const { sparkles.killAll(); }

bool tOverviewMap::keeperHasTheCorner() const {
  // The owl holds the corner only in the inventory, and only while his speech is shown.
  return MODE == MAPMODE_INVENTORY && speech.currentParagraph != nullptr;
}

void tOverviewMap::setSpeech(const std::string& text) {
  // The speech sound plays only when new text starts, never when speech is cleared.
  if (speech.set(text)) playSound("sndSpeech");
}

void tOverviewMap::playSound(const char* name) const {
  // Nothing plays when the map has no audio or no sound bank.
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(name), 1, 1);
}

void tOverviewMap::updateMouseHover() {
  if (MODE != MAPMODE_INVENTORY) return;
  // A value of -1 means no item is under the pointer.
  mouseOverItem = tagUnderPointer(games::LAYER_INVENTORY);
  // Leaving the item (or pointing at another) lets a click on it speak again.
  if (mouseOverItem != itemIDLastLookedAt) itemIDLastLookedAt = -1;
}

// Rebuilds the map's play layer from scratch, using the current draw scale for each shape.
void tOverviewMap::refreshCollisionLayer() const {
  platform::clearHitLayers(games::LAYER_PLAY);
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  // Finished nodes and the star, in the collider's shape (a plain box without the picture); only the
  // star's level starts anything.
  const auto shape = [this](int x, int y, float scaleX, float scaleY, int tag) {
    platform::setDrawScale(scaleX, scaleY);
    if (imgStarMapCollider) {
      platform::hitTestImage(imgStarMapCollider, static_cast<float>(x), static_cast<float>(y), 0, 0, games::LAYER_PLAY,
                             tag);
    } else {
      // The fallback box is offset by the collider's handle (32, 54) at the given scale.
      platform::hitTestRect(x - 32 * scaleX, y - 54 * scaleY, 64, 64, 0, games::LAYER_PLAY, tag);
    }
  };
  for (const auto& [key, node] : levelCoords.List) {
    // Only finished levels, from 1 to level - 1, get a small shape tagged with the node id.
    if (node.id < level && node.id >= 1) shape(node.x, node.y, 0.3f, 0.3f, node.id);
  }
  // Each star gets a taller shape, tagged with its level id.
  for (const tMapStar& s : levelCoords.mapStars.List) shape(s.x, s.y, 0.5f, 1.0f, s.levelID);
}

int tOverviewMap::hoveredNode() const { return tagUnderPointer(games::LAYER_PLAY); }

void tOverviewMap::mouseCheck() {
  // One click read serves every branch below. Once a level has been chosen (nodeClicked is not
  // -1), no branch acts on it.
  const bool clicked = ui::gui().leftClicked();
  if (clicked && nodeClicked == -1 && ui::gui().parser.hoverGadgetType == ui::GadgetKind::Button &&
      ui::gui().parser.hoverButton && ui::gui().parser.hoverButton->enabled) {
    ui::gui().playSound(ui::GuiSound::Click);
    switch (ui::gui().parser.hoverButton->gadgetID) {
      case ui::GADGET_INVENTORY:
        setMode(MAPMODE_INVENTORY);
        break;
      case ui::GADGET_MAP:
        setMode(MAPMODE_MAP);
        break;
      case ui::GADGET_SPELL_SHOP:
        setMode(MAPMODE_SHOP);
        break;
      case ui::GADGET_BUY:
      case ui::GADGET_SELL:
        if (shop) shop->pressed(ui::gui().parser.hoverButton->gadgetID);
        break;
      case ui::GADGET_MAP_OPTIONS:
        ui::pauser().pause();
        break;
      default:
        break;
    }
  }
  // A click on empty space silences the owl. A second click on the item just looked at does
  // nothing until the pointer has left it, because updateMouseHover resets itemIDLastLookedAt.
  if (clicked && nodeClicked == -1 && MODE == MAPMODE_INVENTORY) {
    if (mouseOverItem < 0) {
      setSpeech("");
    } else if (mouseOverItem != itemIDLastLookedAt) {
      itemIDLastLookedAt = mouseOverItem;
      if (const auto item = heldItem(mouseOverItem)) setSpeech(item->itemDesc);
      help::helpSystem().clearEvents();
      doItemParticle(mouseOverItem, false);
    }
  }
  if (clicked && nodeClicked == -1 && MODE == MAPMODE_SHOP && shop) {
    // The shop is told whether a button lay under the pointer, so it can ignore clicks the button
    // branch above already handled.
    shop->clickCheck(ui::gui().parser.hoverGadgetType == ui::GadgetKind::Button && ui::gui().parser.hoverButton);
  }
  // Nodes are hovered only in map mode, so in the other modes key stays empty and every vortex
  // stops emitting.
  const int hovered = MODE == MAPMODE_MAP ? hoveredNode() : -1;
  const std::string key = hovered >= 0 ? platform::stringFromInt(hovered) : std::string();
  if (hovered >= 0) {
    // Hovering a node again revives its fading vortex instead of replacing it.
    const auto existing = vortex.vortexList.find(key);
    if (existing != vortex.vortexList.end()) {
      existing->second.emitting = true;
    } else if (const tMapNode* node = levelCoords.node(hovered)) {
      // The current level gets a larger, pale yellow vortex (radius 12, rising 0.25, scale 0.15).
      // Every other node gets a small red-orange one.
      if (hovered == level) vortex.add(node->x, node->y, 12, 0.25f, 0.15f, hovered, 255, 255, 128);
      else vortex.add(node->x, node->y, 6, 0.1f, 0.1f, hovered, 200, 50, 0);
    }
    // A click starts a level only on the current level's node, and only while the map fader is
    // idle.
    if (clicked && nodeClicked == -1 && mapFader->status == 0 && hovered == level) {
      app::gameStats.levelNumber = hovered;
      // Clearing the play layer right away stops any more node hover or clicks during the
      // fade-out.
      platform::clearHitLayers(games::LAYER_PLAY);
      playSound("sndSelect");
      nodeClicked = hovered;
      mapFader->fade(0.02f, 1, 0);
      audio::musicHandler->stop(0.01f);
    }
  }
  // Every vortex except the hovered one stops emitting and fades out through Update.
  for (auto& [id, v] : vortex.vortexList) {
    if (id != key) v.emitting = false;
  }
}

void tOverviewMap::endOfGameChecker() { stepLeaveFade(*this, *FULLSCREENFADER); }

void tOverviewMap::updateLogic() {
  ui::mousePointer().Update();
  audio::musicHandler->Update();
  ui::gui().update();
  // The pauser is updated only until a level has been chosen. While paused, all the game logic
  // below is skipped for that frame.
  if (nodeClicked < 0) ui::pauser().Update(0);
  if (ui::pauser().Paused) return;
  clearNewItems();
  updateMouseHover();
  vortex.Update(app::frameTimer().ticks());
  sparkles.Update();
  levelCoords.Update();
  mapFader->update();
  FULLSCREENFADER->update();
  weather->Update();
  if (inventory) inventory->Update();
  if (shop) shop->Update();
  mouseCheck();
  help::helpSystem().Update();
  // A message of the faerie's (a notice among them) silences the owl.
  const auto& messages = help::helpSystem().currentHelp;
  // The owl is silenced when any help message is not fading out, that is, when its fadeDir is not
  // 2.
  if (keeperHasTheCorner() &&
      std::any_of(messages.begin(), messages.end(), [](const auto& m) { return m->fadeDir != 2; }))
    speech.set("");
  endOfGameChecker();
}

void tOverviewMap::drawMap() const {
  if (!imgBackground) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(mapFader->alpha);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  // Tiles of 128 x MAP_SCALE units, placed on whole pixels and reaching one pixel into the next
  // tile, so no seam opens where the scaled edges round apart.
  const float tile = MAP_TILE * MAP_SCALE;
  // Tiles are drawn in row order, and frame r * MAP_TILES_WIDE + c is the tile at row r, column c.
  // With a tile of 166.4, column 1 runs from x 166 to 332 and is drawn 167 wide.
  for (int r = 0; r < MAP_TILES_HIGH; ++r) {
    const int y0 = platform::truncateToInt(r * tile), y1 = platform::truncateToInt((r + 1) * tile);
    for (int c = 0; c < MAP_TILES_WIDE; ++c) {
      const int x0 = platform::truncateToInt(c * tile), x1 = platform::truncateToInt((c + 1) * tile);
      platform::drawImageRect(imgBackground, static_cast<float>(x0), static_cast<float>(y0),
                              static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1), r * MAP_TILES_WIDE + c);
    }
  }
}

void tOverviewMap::bufferMapImages() const {
  // Draws every frame of the background at (0, 0).
  for (int f = 0; f < platform::imageFrameCount(imgBackground); ++f) platform::drawImage(imgBackground, 0, 0, f);
}

void tOverviewMap::drawScreen() {
  drawMap();
  // Back motes are drawn first, then the nodes and stars, then front motes, so the motes seem to
  // circle around the markers.
  vortex.Draw(false, true);
  levelCoords.Draw();
  vortex.Draw(true, false);
  weather->Draw(true, true);
  // In the inventory and the shop, the darkening picture is stretched over the whole 800 x 600
  // screen at half the map's alpha.
  if (MODE == MAPMODE_INVENTORY || MODE == MAPMODE_SHOP) {
    const platform::DrawStateScope drawState;
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawScale(1, 1);
    platform::setDrawAlpha(mapFader->alpha * 0.5f);
    if (imgDarken) platform::drawImageRect(imgDarken, 0, 0, 800, 600);
    // The draw state is restored before the inventory is drawn, so the inventory does not inherit
    // the darkening's alpha.
    drawState.restore();
    if (MODE == MAPMODE_INVENTORY) {
      if (inventory) inventory->Draw();
      // The owl shows on his turn in the corner, while he speaks; else the corner is the faerie's.
      if (avatarInventory && keeperHasTheCorner()) {
        platform::setDrawScale(0.9f, 0.9f);
        platform::setDrawAlpha(mapFader->alpha);
        ui::beginHolder("the owl", {}, mapFader->alpha);
        ui::drawPiece(avatarInventory, 150, 600, 0);
        ui::endHolder();
      }
    }
  }
  speech.Draw(mapFader->alpha);
  // The shop's panel is drawn below the paused-page pass of the GUI, and drawOverGui above it.
  if (shop) shop->drawPanel(MODE);
  ui::gui().Draw(mapFader->alpha, ui::PAGE_PAUSED);
  if (shop) shop->drawOverGui(MODE);
  if (MODE == MAPMODE_INVENTORY && mouseOverItem >= 0) {
    if (const auto item = heldItem(mouseOverItem))
      drawPointerLabel("Look at " + item->itemName, 0.4f, 400, mapFader->alpha);
  }
  if (MODE == MAPMODE_MAP && nodeClicked < 0 && !ui::pauser().Paused) {
    const int hovered = hoveredNode();
    // Level types are keyed by the decimal id. The hovered >= 0 test keeps -1 from showing a
    // label.
    const auto found = level::levelTypes().List.find(platform::stringFromInt(hovered));
    if (hovered >= 0 && found != level::levelTypes().List.end())
      drawPointerLabel(found->second.name, 0.25f, 400, mapFader->alpha);
  }
  sparkles.Draw(mapFader->alpha);
  border->draw();
  // While the owl holds the corner, the faerie's highlight and help messages are not drawn.
  if (!keeperHasTheCorner()) {
    help::helpSystem().highlight->Draw(mapFader);
    help::helpSystem().Draw();
  }
  ui::pauser().drawBackground();
  ui::gui().Draw(mapFader->alpha, ui::PAGE_MAP);
  if (ui::gui().maximize) ui::gui().maximize->draw();
  // The full-screen fader and then the pointer are drawn last, over everything else.
  FULLSCREENFADER->Draw();
  ui::mousePointer().Draw(1.0f);
}

}  // namespace adventure
