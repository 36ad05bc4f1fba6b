#pragma once
#include <optional>
#include <vector>

#include "help/help_views.h"
#include "platform/image.h"

// What the help highlights read of the tubes level: its controller derives from the view and gives a
// snapshot when a help event fires (positions in virtual screen units, grids [column][row]).
namespace help {

struct tFlaskView {
  bool isBroken = false;
  float gaugeX = 0, gaugeY = 0;
};
struct tTubePieceView {
  int piece = 0;
  double x = 0, y = 0;
  std::optional<tFlaskView> flask;
};
struct tTubesHelpState {
  double xScale = 1, yScale = 1;
  int gridWidth = 0, gridHeight = 0;
  std::vector<std::vector<tTubePieceView>> grid;  // the flasks in the bottom row
  platform::ImagePtr imgTube, imgFlask;
  tScaledPicture timeMultiplier;
  float thermometerX = 0, thermometerY = 0;
  platform::ImagePtr imgThermometer;
};
class tTubesHelpView {
 public:
  virtual ~tTubesHelpView() = default;
  virtual tTubesHelpState helpState() const = 0;
};

}  // namespace help
