#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "adventure/map_speech.h"
#include "adventure/panel_frame.h"
#include "adventure/spell_shop.h"
#include "platform/image.h"

namespace audio {
class tAudio;
}
namespace ui {
class tScreenFader;
}

namespace adventure {

class tShop;

// The shelf picture with a small potion of every spell and the carried charges as stars above it.
struct tShopShelf {
  platform::ImagePtr imgShelf;
  platform::ImagePtr imgStars;  // 8 frames of 64 x 64: halves of a row of three stars, 2m and 2m + 1 for m lit
  std::array<std::array<int, 2>, SHOP_SPELLS> bottle{};  // potion centres from the shelf centre, scaled
  std::shared_ptr<ui::tScreenFader> fader;
  int x = 0;
  int y = 0;
  float scale = 1;

  static tShopShelf Init(int x, int y, float scale, std::shared_ptr<ui::tScreenFader> fader);
  void Draw(const tShop& shop) const;
};

// The spell shop of the world map: the nine potions in a grid and on the shelf, the picked potion,
// and the map panel's Buy and Sell buttons acting on it for the signed-in player.
class tShop : public tItemGrid {
 public:
  std::map<std::string, tShopItem> itemLibrary;
  std::array<tShopItem, SHOP_SPELLS> stockItems;  // indexed by spell id; id -1 where the list lacks one
  platform::ImagePtr bkImg;
  platform::ImagePtr imgBorder;
  platform::ImagePtr imgGroat;
  platform::ImagePtr imgShelfCollider;
  platform::ImagePtr avatarShop;
  int pickedItem = -1;
  float pickedItemFrame = 0;
  std::uint8_t _ENABLED = 1;
  tShopShelf shelf;
  int itemIDLastLookedAt = -1;  // the potion last picked, until the pointer leaves it
  std::shared_ptr<ui::tScreenFader> fader;
  float buyingPercentage = 0;
  int shopID = 0;                        // the level's shop, 0 for none
  std::string caption;                   // the shop's generated name, "" when it has none
  std::shared_ptr<audio::tAudio> sound;  // the map's bank
  tMapSpeech speech;
  const tMapSparkles* sparkles = nullptr;  // the map's, for the pick sparkle; none in tests without a map

  // A shop for `level`: pictures, item list, stock from app::currentPlayer, the shop's rate and name.
  static std::shared_ptr<tShop> Init(int level);
  // The shop as the world map places it.
  static std::shared_ptr<tShop> forMap(int level, std::shared_ptr<ui::tScreenFader> fader,
                                       std::shared_ptr<audio::tAudio> sound);
  void setFader(std::shared_ptr<ui::tScreenFader> screenFader) { fader = std::move(screenFader); }
  void Load();
  void addStockItems();
  bool allowed() const { return shopID > 0; }

  void refreshCollisionLayer() const;
  // Hover, item animation and growth, the picked item's frame; every step in every map mode.
  void Update();

  // The map's shop mode. A click on a potion picks it; Buy and Sell (gadgets 24 and 25) act only
  // on a picked potion and an enabled, visible button, and only on a valid trade.
  void clickCheck(bool guiButtonHovered);
  void pressed(int gadgetID);
  // Buttons, picked-item name and groat counter for `mode`; in shop mode the stock-list title too.
  void updateShopButtons(int mode) const;
  // Leaving shop mode stores the purchases with the player.
  void leave();

  void Draw() const;
  // The picked item box, the shopkeeper and the speech (shop mode, under the GUI).
  void drawPanel(int mode) const;
  // The groat icon and the hovered potion's name (shop mode, over the GUI).
  void drawOverGui(int mode) const;
  void drawSelectedItem(int mode) const;

 private:
  float alpha() const;
  void pick(int id);
};

}  // namespace adventure
