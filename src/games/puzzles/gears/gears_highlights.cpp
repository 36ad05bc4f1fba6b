// The help highlights of the gears level, by the names the help events use.
#include <span>

#include "games/puzzles/gears/gears_help.h"
#include "games/puzzles/gears/gears_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

// Boxes the first and last spindles, each a square as wide as its cog picture times scale
// (truncated). A missing or out-of-range kind is skipped, so the list holds 0 to 2 boxes. Null
// when no running level offers the view.
ListPtr gears_firstlast(int owner) {
  const auto* view = runningLevelView<tGearsHelpView>();
  if (!view) return nullptr;
  const tGearsHelpState s = view->helpState();
  ListPtr list = newList();
  for (const auto& cog : {s.firstCog, s.lastCog}) {
    if (!cog || cog->cog < 0 || static_cast<std::size_t>(cog->cog) >= s.imgCog.size()) continue;
    const int size = trunc(platform::imageFrameWidth(s.imgCog[static_cast<std::size_t>(cog->cog)]) * s.scale);
    list->push_back(centred(owner, cog->x, cog->y, size, size));
  }
  return list;
}

ListPtr gears_threeSpindles(int owner) {
  const auto* view = runningLevelView<tGearsHelpView>();
  if (!view) return nullptr;
  const tGearsHelpState s = view->helpState();
  std::vector<tSpindleView> empty;
  for (const auto& sp : s.spindles)
    if (sp.cog == -1) empty.push_back(sp);
  // thinTo with 3 chooses which empty spindles (cog -1) get boxes; each box is a square the width
  // of the spindle picture times scale.
  thinTo(empty, 3);
  const int size = trunc(platform::imageFrameWidth(s.imgSpindle) * s.scale);
  ListPtr list = newList();
  for (const auto& sp : empty) list->push_back(centred(owner, sp.x, sp.y, size, size));
  return list;
}

ListPtr gears_winAnimCandle(int owner) {
  const auto* view = runningLevelView<tGearsHelpView>();
  if (!view) return nullptr;
  const tScaledPicture w = view->helpState().winAnim;
  ListPtr list = newList();
  // Half the win picture's scaled width and 0.8 of its height, centred on it, plus the fixed
  // candle box.
  list->push_back(centred(owner, w.x, w.y, imgW(w.img) * w.scale * 0.5f, imgH(w.img) * w.scale * 0.8f));
  list->push_back(box(owner, kCandleBox[0], kCandleBox[1], kCandleBox[2], kCandleBox[3]));
  return list;
}

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> gearsHighlights() {
  using namespace help;
  // Maps the names the help events use to these box builders.
  static const NamedHighlight kTable[] = {{"gears_firstlast", gears_firstlast},
                                          {"gears_threeSpindles", gears_threeSpindles},
                                          {"gears_winAnimCandle", gears_winAnimCandle}};
  return kTable;
}

}  // namespace games
