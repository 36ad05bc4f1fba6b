#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "adventure/map_data.h"
#include "adventure/map_speech.h"
#include "adventure/map_stars.h"
#include "services/globals.h"
#include "services/screens.h"
#include "platform/image.h"

class tScreenBorder;
namespace audio {
class tAudio;
}
namespace level {
class tWeather;
}
namespace ui {
class tScreenFader;
class tFullScreenFader;
}  // namespace ui

namespace adventure {

class tShop;

inline constexpr int MAPMODE_MAP = 1;
inline constexpr int MAPMODE_INVENTORY = 2;
inline constexpr int MAPMODE_SHOP = 3;

// The world map between levels: the map baked for the player's progress, the star on the current
// level's node, vortexes under the pointer, and the inventory. Play returns the clicked level
// (also written to gameStats.levelNumber), or RESULT_BACK when the player left through the pause
// screen.
class tOverviewMap : public app::tLevelSelectScreen {
 public:
  platform::ImagePtr imgBackground;  // 108 tiles of 128 x 128
  platform::ImagePtr imgDarken;
  platform::ImagePtr imgStarMapCollider;  // the hit shape of nodes and stars, handle (32, 54)
  platform::ImagePtr avatarInventory;     // the inventory's keeper, handle (128, 256)
  std::shared_ptr<ui::tScreenFader> mapFader;
  std::shared_ptr<ui::tFullScreenFader> FULLSCREENFADER;
  std::shared_ptr<tScreenBorder> border;
  std::shared_ptr<level::tWeather> weather;
  std::shared_ptr<audio::tAudio> sound;
  tVisibility visibility;
  tVortexes vortex;
  tLevelCoords levelCoords;
  tMapSpeech speech;
  tMapSparkles sparkles;
  std::shared_ptr<tShop> shop;  // the spell shop of the current level
  int MODE = 0;
  int itemIDLastLookedAt = -1;        // the held item last clicked, -1 none
  int mouseOverItem = -1;             // id of the held item under the pointer in inventory mode, -1 none
  int clearNewInventoryItemsAt = -1;  // frame-timer tick at which new items are announced, -1 none
  int level = 1;                      // the player's current level, checked against the level count
  // Where the map's data files and pictures are read: the pack (tests point it elsewhere).
  std::string root = std::string(app::assetPrefix);
  // Why the map cannot be played (a refused map file, no map picture, no node for the level), empty
  // when it can.
  std::string unusable;

  void initialise() override;
  int Play() override;
  void updateLogic() override;
  void drawScreen() override;
  bool loopDone() const override;
  void cleanUp() override;

  void setMode(int mode);
  bool anyItemsNew() const;
  // Once the announcement is due: clears the held items' new marks, sparkles each and sounds once.
  void clearNewItems();
  // The sparkle on each cell holding `id`: the new-item highlight, or the select sparkle and sound.
  void doItemParticle(int id, bool isNew);
  void killItemParticles() const;
  // "" silences the keeper; other text is spoken in the bubble with the speech sound.
  void setSpeech(const std::string& text);
  // In the satchel the owl and the faerie share the bottom-left corner: while the owl speaks the
  // faerie is away (her message dropped from sight, nothing of her drawn); a message of hers
  // silences the owl.
  bool keeperHasTheCorner() const;
  void updateMouseHover();
  void playSound(const char* name) const;
  void refreshCollisionLayer() const;
  void mouseCheck();
  void endOfGameChecker();
  void drawMap() const;
  void bufferMapImages() const;
  // The hit tag under the pointer on the map's layer, or -1.
  int hoveredNode() const;
};

}  // namespace adventure
