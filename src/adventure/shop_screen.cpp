/*
 * Runs the world map's spell shop, a grid of potion cells plus a shelf of small potions, both
 * drawn from one stock. The stock is built from the item list and the signed-in player. Init loads
 * pictures and items, builds the stock, and takes the level's rate and caption from tShopNamer;
 * forMap then places the grid and attaches fader, shelf and sound. refreshCollisionLayer registers
 * hit shapes tagged with spell indices, Update turns the hovered tag into mouseOver, clickCheck
 * picks that potion, and pressed trades on the pick. The draw calls then show grid, shelf, picked
 * item and labels.
 */
#include "adventure/shop_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "adventure/overview_map.h"
#include "adventure/panel_frame.h"
#include "adventure/shop_names.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "services/notices.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "games/level_frame.h"
#include "help/help_system.h"
#include "level/level_types.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/nine_part_frame.h"
#include "ui/number_format.h"
#include "platform/fatal.h"

namespace adventure {
namespace {

// Frames in every potion picture strip. Animations wrap at this count and drawFrame clamps to it.
constexpr int kFrames = 16;

using app::asset;

// Said at random when a buy fails for lack of groats; randomIntBetween(1, 5) - 1 indexes these
// five.
const char* const kMoneyRefusals[] = {"You don't have enough groats for that.", "You don't have enough money.",
                                      "Sorry, that item is too expensive.", "You cannot afford it.",
                                      "You need more money to buy that."};

// Silent when there is no sound or the sound has no bank.
void play(const std::shared_ptr<audio::tAudio>& sound, const char* name, float volume = 1, float rate = 1) {
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(name), volume, rate);
}

// The float frame is truncated and clamped, e.g. 15.8 shows frame 15 and a negative frame shows 0.
void drawFrame(const platform::ImagePtr& img, float x, float y, float frame) {
  if (img) platform::drawImage(img, x, y, std::clamp(platform::truncateToInt(frame), 0, kFrames - 1));
}

}  // namespace

tShopShelf tShopShelf::Init(int x, int y, float scale, std::shared_ptr<ui::tScreenFader> fader) {
  tShopShelf made;
  made.imgShelf = platform::loadImage(asset("shop/images/shelf.png"));
  if (made.imgShelf) platform::midHandleImage(made.imgShelf);
  made.imgStars = platform::loadImageStrip(asset("graphics/shelf/stars.png"), 64, 64, 0, 8);
  // Without the positions file, every bottle offset stays zero, so all shelf potions sit on the
  // shelf centre.
  if (const auto lines = platform::readTextLines(asset("miscdata/shelfpositions.bin"))) {
    made.bottle = parseShopShelfPositions(*lines, scale);
  }
  made.fader = std::move(fader);
  made.x = x;
  made.y = y;
  made.scale = scale;
  return made;
}

void tShopShelf::Draw(const tShop& shop) const {
  const platform::DrawStateScope drawState;
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(fader ? fader->alpha : 1.0f);
  platform::setDrawScale(scale, scale);
  if (imgShelf) platform::drawImage(imgShelf, static_cast<float>(x), static_cast<float>(y));
  // Every spell slot is drawn on the shelf, with its carried charges.
  for (int i = 0; i < SHOP_SPELLS; ++i) {
    const auto& place = bottle[static_cast<std::size_t>(i)];
    const float px = static_cast<float>(x + place[0]), py = static_cast<float>(y + place[1]);
    const tShopItem& item = shop.stockItems[static_cast<std::size_t>(i)];
    platform::setDrawScale(0.3f * scale, 0.3f * scale);
    drawFrame(item.img, px, py, item.Frame);
    if (!imgStars) continue;
    // The star picture shows 0 to 3 charges; more carried shows three.
    const int lit =
        app::currentPlayer ? std::clamp(app::currentPlayer->spellcasts[static_cast<std::size_t>(i)], 0, 3) : 0;
    platform::setDrawScale(0.75f * scale, 0.75f * scale);
    // The stars sit 48 pixels above the potion, on a whole pixel.
    const float sy = static_cast<float>(platform::truncateToInt(py - 48));
    // The two halves of one star row meet at px: the left frame is handled at its right edge, the
    // right frame at its left. Two charges, for example, draw frames 4 and 5.
    platform::setImageHandle(imgStars, 64, 32);
    platform::drawImage(imgStars, px, sy, 2 * lit);
    platform::setImageHandle(imgStars, 0, 32);
    platform::drawImage(imgStars, px, sy, 2 * lit + 1);
  }
}

// The shopkeeper picture number is (level % 8 + 8) % 8 + 1, which stays in 1..8 even for negative
// levels. Level 10 gives 3, and level -3 gives 6.
std::shared_ptr<tShop> tShop::Init(int level) {
  auto shop = std::make_shared<tShop>();
  // Load must come first, because the stock is built from the item library it fills.
  shop->Load();
  shop->addStockItems();
  const level::tLevelInfo* info = level::levelTypes().ValueForKey(level);
  // A level without info gets shop 0, so allowed() is false, the fraction is 0 and the caption is
  // "".
  shop->shopID = info ? info->shopID : 0;
  shop->buyingPercentage = tShopNamer::buyingFraction(shop->shopID);
  shop->caption = tShopNamer::nameOf(shop->shopID);
  // One of eight shopkeepers serves each level.
  shop->avatarShop = platform::loadImage(
      asset("graphics/avatars/ui-shopkeeper" + platform::stringFromInt((level % 8 + 8) % 8 + 1) + ".png"));
  if (shop->avatarShop) platform::setImageHandle(shop->avatarShop, 128, 256);
  return shop;
}

std::shared_ptr<tShop> tShop::forMap(int level, std::shared_ptr<ui::tScreenFader> fader,
                                     std::shared_ptr<audio::tAudio> sound) {
  auto shop = Init(level);
  shop->setParameters(93, 140, 3, 3, 0.6f, true, 0.75f);
  shop->setFader(fader);
  // The shelf shares the shop's fader, so both fade together.
  shop->shelf = tShopShelf::Init(595, 270, 0.75f, fader);
  shop->sound = std::move(sound);
  return shop;
}

void tShop::Load() {
  bkImg = platform::loadImage(asset("shop/images/back.png"),
                              platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  if (bkImg) platform::midHandleImage(bkImg);
  imgBorder = platform::loadImageStrip(asset("shop/images/border.png"), 64, 64, 0, 9, platform::ImageFlags::Filtered);
  imgGroat = platform::loadImage(asset("graphics/groatpile.png"));
  if (imgGroat) platform::midHandleImage(imgGroat);
  imgShelfCollider = platform::loadImage(asset("graphics/shelf/potion_collider.png"));
  if (imgShelfCollider) platform::midHandleImage(imgShelfCollider);
  const auto lines = platform::readTextLines(asset("shop/itemlist.bin"));
  if (!lines) {
    // The pictures are already loaded, but the item library stays empty, leaving stockFor nothing
    // to build from.
    platform::printError("Quillhaven: Glimmerlore: shop/itemlist.bin cannot be read; the shop sells nothing.");
    return;
  }
  itemLibrary = parseShopItems(*lines);
  for (auto& [key, item] : itemLibrary) {
    // Each item's picture is found by its key from the list, as a strip of kFrames frames of 128 x
    // 128.
    item.img = platform::loadImageStrip(asset("shop/images/" + key + ".png"), 128, 128, 0, kFrames,
                                        platform::ImageFlags::Filtered);
    if (item.img) platform::midHandleImage(item.img);
  }
}

void tShop::addStockItems() {
  // Items start at the grid's item scale, still 0 here, so they grow in on the first steps.
  stockItems = stockFor(itemLibrary, app::currentPlayer ? *app::currentPlayer : app::tPlayer{});
  for (tShopItem& item : stockItems) item.scale = item.targetScale = itemScale;
}

float tShop::alpha() const { return fader ? fader->alpha : 1.0f; }

void tShop::refreshCollisionLayer() const {
  // Shapes from the last call are dropped first, so only potions stocked now can be hovered.
  platform::clearHitLayers(games::LAYER_SHOP);
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  platform::setDrawAlpha(1);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Solid);
  // Cell squares are truncated to whole pixels and centred on cellX and cellY, which are cell
  // centres.
  const float size = static_cast<float>(platform::truncateToInt(kItemCell * scale));
  // Capped at SHOP_SPELLS, so a grid with more cells than spells never reads past the stock array.
  for (int i = 0; i < std::min(cellsWide * cellsHigh, SHOP_SPELLS); ++i) {
    if (stockItems[static_cast<std::size_t>(i)].id < 0) continue;
    platform::hitTestRect(static_cast<float>(platform::truncateToInt(cellX(i) - scale * kItemCell / 2)),
                          static_cast<float>(platform::truncateToInt(cellY(i) - scale * kItemCell / 2)), size, size, 0,
                          games::LAYER_SHOP, i);
  }
  // Each stocked potion also gets the shelf collider shape at its bottle, tagged with the same
  // spell index, so hovering the bottle counts as hovering the cell.
  platform::setDrawScale(0.8f, 1.0f);
  for (int j = 0; j < SHOP_SPELLS; ++j) {
    if (stockItems[static_cast<std::size_t>(j)].id < 0) continue;
    const auto& place = shelf.bottle[static_cast<std::size_t>(j)];
    platform::hitTestImage(imgShelfCollider, static_cast<float>(shelf.x + place[0]),
                           static_cast<float>(shelf.y + place[1]), 0, 0, games::LAYER_SHOP, j);
  }
}

void tShop::Update() {
  mouseOver = pointerTag(games::LAYER_SHOP);
  // Tags outside the spell range count as no hover.
  if (mouseOver < 0 || mouseOver >= SHOP_SPELLS) mouseOver = -1;
  // Leaving the picked potion forgets it, so the next click on it picks it again.
  if (mouseOver != itemIDLastLookedAt) itemIDLastLookedAt = -1;
  // Hovering starts a run, and the run stops only at its last frame, so it finishes after the
  // pointer leaves.
  if (mouseOver >= 0) stockItems[static_cast<std::size_t>(mouseOver)].isAnimating = true;
  for (tShopItem& item : stockItems) {
    if (item.isAnimating) {
      // At 0.2 per step, a run of 16 frames takes 80 steps.
      item.Frame += 0.2f;
      if (item.Frame >= kFrames) {
        item.Frame = 0;
        item.isAnimating = false;
      }
    }
    // The hovered stocked potion aims at scale * 0.582, and every other potion at itemScale * 0.6.
    item.targetScale = item.id >= 0 && item.id == mouseOver ? scale * 0.97f * 0.6f : itemScale * 0.6f;
    // Growing moves 0.01 per step and shrinking 0.003, each stopping at the target, so potions
    // swell fast and settle slowly.
    if (item.scale < item.targetScale) item.scale = std::min(item.scale + 0.01f, item.targetScale);
    if (item.scale > item.targetScale) item.scale = std::max(item.scale - 0.003f, item.targetScale);
  }
  // The picked item's frame loops within 0..16 on every step.
  pickedItemFrame = std::fmod(pickedItemFrame + 0.2f, static_cast<float>(kFrames));
}

void tShop::clickCheck(bool guiButtonHovered) {
  if (mouseOver < 0) {
    // With the pointer off every potion, the speech is cleared unless a GUI button is under the
    // pointer.
    if (!guiButtonHovered) speech.set("");
    return;
  }
  // Clicking the picked potion again does nothing until the pointer has left it.
  if (mouseOver == itemIDLastLookedAt) return;
  itemIDLastLookedAt = mouseOver;
  pick(mouseOver);
}

// Expects id in 0..SHOP_SPELLS-1; clickCheck passes only a range-checked hover. It marks the pick,
// shows name and description, refreshes Buy and Sell, and sparkles at both the cell and the shelf
// bottle.
void tShop::pick(int id) {
  const tShopItem& item = stockItems[static_cast<std::size_t>(id)];
  pickedItem = id;
  pickedItemFrame = 0;
  ui::gui().textbox.setText(ui::GADGET_ITEM_DESCRIPTION, item.itemName);
  updateShopButtons(MAPMODE_SHOP);
  // The speech sound plays only when speech.set returns true.
  if (speech.set(item.itemDesc)) play(sound, "sndSpeech");
  help::helpSystem().clearEvents();
  if (sparkles) {
    const auto& place = shelf.bottle[static_cast<std::size_t>(id)];
    sparkles->add("itemSelect", platform::truncateToInt(cellX(id)), platform::truncateToInt(cellY(id)), 2);
    sparkles->add("itemSelect", shelf.x + place[0], shelf.y + place[1], 1.4f);
  }
  play(sound, "sndItemSelect");
}

void tShop::pressed(int gadgetID) {
  if (gadgetID != ui::GADGET_BUY && gadgetID != ui::GADGET_SELL) return;
  // Only a shown, enabled button on a picked potion trades; the trade itself checks stock,
  // charges and groats again.
  const auto button = ui::gui().button.find(gadgetID);
  if (!button || !button->visible || !button->enabled) return;
  if (pickedItem < 0 || pickedItem >= SHOP_SPELLS || !app::currentPlayer) return;
  tShopItem& item = stockItems[static_cast<std::size_t>(pickedItem)];
  if (gadgetID == ui::GADGET_BUY) {
    const tTrade done = buyItem(item, *app::currentPlayer);
    if (done == tTrade::Done) {
      updateShopButtons(MAPMODE_SHOP);
      play(sound, "sndCashRegister");
    } else if (done == tTrade::NotEnoughGroats && speech.set(kMoneyRefusals[platform::randomIntBetween(1, 5) - 1])) {
      play(sound, "sndSpeech");
    }
    return;
  }
  // Selling pays at the shop's buying fraction from tShopNamer.
  if (sellItem(item, *app::currentPlayer, buyingPercentage) == tTrade::Done) {
    updateShopButtons(MAPMODE_SHOP);
    // Volume and rate vary at random, so repeated sales sound different.
    play(sound, "sndCoins", platform::randomFloatBetween(0.75f, 1.0f), platform::randomFloatBetween(0.8f, 1.1f));
  }
}

void tShop::updateShopButtons(int mode) const {
  auto& buttons = ui::gui().button;
  auto& boxes = ui::gui().textbox;
  const bool shopMode = mode == MAPMODE_SHOP;
  // A potion counts as picked only in shop mode and only when its slot holds an item.
  const bool picked = shopMode && pickedItem >= 0 && pickedItem < SHOP_SPELLS &&
                      stockItems[static_cast<std::size_t>(pickedItem)].id >= 0;
  if (picked) {
    const tShopItem& item = stockItems[static_cast<std::size_t>(pickedItem)];
    buttons.setText(ui::GADGET_BUY, "Buy for " + platform::stringFromInt(item.cost));
    // The Sell caption shows sellPrice at this shop's fraction.
    buttons.setText(ui::GADGET_SELL, "Sell for " + std::to_string(sellPrice(item, buyingPercentage)));
    buttons.show(ui::GADGET_BUY, true);
    buttons.show(ui::GADGET_SELL, true);
    boxes.show(ui::GADGET_ITEM_DESCRIPTION);
    canBuy(item) ? buttons.enable(ui::GADGET_BUY) : buttons.disable(ui::GADGET_BUY);
    // Sell is disabled while no player is signed in.
    app::currentPlayer&& canSell(item, *app::currentPlayer) ? buttons.enable(ui::GADGET_SELL)
                                                            : buttons.disable(ui::GADGET_SELL);
  } else {
    buttons.hide(ui::GADGET_BUY, true);
    buttons.hide(ui::GADGET_SELL, true);
    boxes.hide(ui::GADGET_ITEM_DESCRIPTION);
  }
  // The groat counter and stock list show only in shop mode, but the groat text is set in every
  // mode, as 0 without a player.
  shopMode ? boxes.show(ui::GADGET_GROATS) : boxes.hide(ui::GADGET_GROATS);
  shopMode ? boxes.show(ui::GADGET_STOCK_LIST) : boxes.hide(ui::GADGET_STOCK_LIST);
  boxes.setText(ui::GADGET_GROATS, ui::formatThousands(app::currentPlayer ? app::currentPlayer->groats : 0));
}

void tShop::leave() {
  // Nothing is saved without a signed-in player.
  if (app::currentPlayer) app::playerProfiles().savePlayer(*app::currentPlayer);
}

void tShop::Draw() const {
  // The shelf is drawn first, under the grid and its border.
  shelf.Draw(*this);
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  const float a = alpha();
  if (showBorder) {
    platform::setDrawAlpha(a * (_ENABLED ? 1.0f : 0.35f));
    // The border starts half a cell left of and above the first cell centre and spans the whole
    // grid.
    ui::drawNinePartFrame(imgBorder, static_cast<float>(xPos) - scale * kItemCell / 2,
                          static_cast<float>(yPos) - scale * kItemCell / 2,
                          static_cast<float>(cellsWide) * scale * kItemCell,
                          static_cast<float>(cellsHigh) * scale * kItemCell, borderScale);
  }
  for (int i = 0; i < cellsWide * cellsHigh; ++i) {
    const float cx = cellX(i), cy = cellY(i);
    // The colour is reset per cell because an out-of-stock label leaves it red.
    platform::setDrawColor(255, 255, 255);
    platform::setDrawScale(scale, scale);
    // Cell backgrounds are half transparent, and drop to 0.15 of the fade when _ENABLED is 0;
    // potions and border drop to 0.35.
    platform::setDrawAlpha(a * 0.5f * (_ENABLED ? 1.0f : 0.3f));
    if (bkImg) platform::drawImage(bkImg, cx, cy);
    // Cells past SHOP_SPELLS, or without an item, show only their background.
    if (i >= SHOP_SPELLS || stockItems[static_cast<std::size_t>(i)].id < 0) continue;
    const tShopItem& item = stockItems[static_cast<std::size_t>(i)];
    platform::setDrawScale(item.scale, item.scale);
    platform::setDrawAlpha(a * (_ENABLED ? 1.0f : 0.35f));
    // The potion sits 19.2 * scale above the cell centre, and its stock label 38.4 * scale below
    // it.
    drawFrame(item.img, cx, cy - 19.2f * scale, item.Frame);
    platform::setDrawScale(0.25f, 0.25f);
    if (item.numberAvailable == 0) {
      platform::setDrawColor(255, 0, 0);
      ui::gothFont.text("Out of stock", cx, cy + 38.4f * scale, 1);
    } else {
      ui::gothFont.text(platform::stringFromInt(item.numberAvailable) + " in stock", cx, cy + 38.4f * scale, 1);
    }
  }
}

void tShop::drawSelectedItem(int mode) const {
  // Nothing is drawn outside shop mode or without a picked potion in range.
  if (mode != MAPMODE_SHOP || pickedItem < 0 || pickedItem >= SHOP_SPELLS) return;
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha());
  // The box keeps a fixed 70 x 70 size while its corner moves with the grid scale. Background and
  // potion are centred 35 pixels in.
  const float left = 380 - 64 * scale, top = 200 - 64 * scale;
  ui::drawNinePartFrame(imgBorder, left, top, 70, 70, borderScale);
  platform::setDrawScale(0.5f, 0.5f);
  if (bkImg) platform::drawImage(bkImg, left + 35, top + 35);
  drawFrame(stockItems[static_cast<std::size_t>(pickedItem)].img, left + 35, top + 35, pickedItemFrame);
}

void tShop::drawPanel(int mode) const {
  if (mode != MAPMODE_SHOP) return;
  // Layer order: grid and shelf, then shopkeeper, then picked item box, with the speech on top.
  Draw();
  if (avatarShop) {
    const platform::DrawStateScope drawState;
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawScale(0.9f, 0.9f);
    platform::setDrawAlpha(alpha());
    // The handle set in Init at 128, 256 lands on 150, 600.
    platform::drawImage(avatarShop, 150, 600);
  }
  drawSelectedItem(mode);
  speech.Draw(alpha());
}

void tShop::drawOverGui(int mode) const {
  if (mode != MAPMODE_SHOP) return;
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha());
  platform::setDrawScale(0.5f, 0.5f);
  if (imgGroat) platform::drawImage(imgGroat, 330, 400);
  // A potion's name is drawn as the pointer label only while it is hovered.
  if (mouseOver >= 0) drawPointerLabel(stockItems[static_cast<std::size_t>(mouseOver)].itemName, 0.4f, 350, alpha());
}

}  // namespace adventure
