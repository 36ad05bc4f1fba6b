#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "level/best_times.h"
#include "platform/image.h"

namespace ui {
class tGUITextBox;
}

namespace games {

// Two counter-rotating stars on the current player's own place among the five best times.
class tBestTimeMarkerStar {
 public:
  platform::ImagePtr imgStar;
  float scale = 1;
  int Position = 0;
  bool visible = false;
  int x = 0;
  int y = 0;  // both 0: the player holds no place
  float starAngle[2] = {0, 0};
  float starSpeed[2] = {0.3f, -0.1f};

  // `times` are the level's five best, fastest first; `player` the current player's name.
  static tBestTimeMarkerStar Init(int x, int y, int spacing, const std::array<level::tHighScore, 5>& times,
                                  std::string_view player, bool pictures);
  void getXY(int x, int y, int spacing, const std::array<level::tHighScore, 5>& times, std::string_view player);
  void Update();
  void Draw(float alpha) const;
};

// The ladder of five rank icons beside the time-trial level's best times: a place's icon turns
// grey once the running time has passed it.
class tBestTimeIcons {
 public:
  platform::ImagePtr img;
  tBestTimeMarkerStar marker;
  int xPos = 725;
  int yPos = 436;
  int ySpacing = 26;
  float scale = 0.7f;
  std::array<std::uint8_t, 5> isActive{1, 1, 1, 1, 1};

  static std::unique_ptr<tBestTimeIcons> Init(const std::array<level::tHighScore, 5>& times, std::string_view player,
                                              bool pictures);
  // Every place active again, the five text boxes enabled again and the marker shown.
  void Reset(const std::array<std::shared_ptr<ui::tGUITextBox>, 5>& boxes);
  void checkStar();
  void Update();
  void Draw() const;
};

}  // namespace games
