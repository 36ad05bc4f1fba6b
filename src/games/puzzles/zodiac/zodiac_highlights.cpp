// The help highlights of the zodiac level, by the names the help events use.
#include <span>

#include "games/puzzles/zodiac/zodiac_help.h"
#include "games/puzzles/zodiac/zodiac_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

// Gives no list when no zodiac level is running; otherwise a box round the gauge picture of the
// view's snapshot.
ListPtr zodiac_progress(int owner) {
  const auto* view = runningLevelView<tZodiacHelpView>();
  if (!view) return nullptr;
  return progressBox(owner, view->helpState().progress);
}

ListPtr zodiac_start(int owner) {
  const auto* view = runningLevelView<tZodiacHelpView>();
  if (!view) return nullptr;
  const tZodiacHelpState s = view->helpState();
  const tPointView* tile = cell(s.gridarray, s.startX, s.startY);
  // An empty list rather than none when the start cell is outside the grid or no sign picture is
  // loaded.
  if (!tile || s.imgTiles.empty()) return newList();
  // The box is one sign picture scaled by the board's scale and centred on the start cell.
  return ListPtr(new tHighlightList{
      centred(owner, tile->x, tile->y, imgW(s.imgTiles[0]) * s.xScale, imgH(s.imgTiles[0]) * s.yScale)});
}

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> zodiacHighlights() {
  using namespace help;
  // The names match kZodiacHelpBoxes, which ties events 430 and 434 to these boxes.
  static const NamedHighlight kTable[] = {{"zodiac_progress", zodiac_progress}, {"zodiac_start", zodiac_start}};
  return kTable;
}

}  // namespace games
