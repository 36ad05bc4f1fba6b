#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "adventure/map_data.h"
#include "adventure/map_stars.h"
#include "app/screens.h"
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
  std::shared_ptr<ui::tScreenFader> mapFader;
  std::shared_ptr<ui::tFullScreenFader> FULLSCREENFADER;
  std::shared_ptr<tScreenBorder> border;
  std::shared_ptr<level::tWeather> weather;
  std::shared_ptr<audio::tAudio> sound;
  tVisibility visibility;
  tVortexes vortex;
  tLevelCoords levelCoords;
  std::shared_ptr<tShop> shop;  // the spell shop of the current level
  int MODE = 0;
  int level = 1;  // the player's current level, checked against the level count

  void initialise() override;
  int Play() override;
  void updateLogic() override;
  void drawScreen() override;
  bool loopDone() const override;
  void cleanUp() override;

  void setMode(int mode);
  void refreshCollisionLayer() const;
  void mouseCheck();
  void endOfGameChecker();
  void drawMap() const;
  void bufferMapImages() const;
  // The hit tag under the pointer on the map's layer, or -1.
  int hoveredNode() const;
};

}  // namespace adventure
