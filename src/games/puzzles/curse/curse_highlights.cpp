// The help highlights of the curse level, by the names the help events use.
#include <span>

#include "games/puzzles/curse/curse_help.h"
#include "games/puzzles/curse/curse_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

ListPtr curse_gameAreaWands(int owner) {
  const auto* view = runningLevelView<tCurseHelpView>();
  if (!view) return nullptr;
  const tCurseHelpState s = view->helpState();
  // The play area starts below the header's "?" button (centred 60 units down) and ends above the
  // faerie's corner, so the frame drawn around it leaves the button, her and her bubble clear.
  return fixed(owner,
               {{trunc(s.borderX + 30), trunc(s.borderY + 100), trunc(s.borderWidth - 60), trunc(s.borderHeight - 210)},
                {689, 69, 92, 19}});
}

ListPtr curse_progress(int owner) {
  const auto* view = runningLevelView<tCurseHelpView>();
  if (!view) return nullptr;
  return progressBox(owner, view->helpState().progress);
}

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> curseHighlights() {
  using namespace help;
  static const NamedHighlight kTable[] = {{"curse_gameAreaWands", curse_gameAreaWands},
                                          {"curse_progress", curse_progress}};
  return kTable;
}

}  // namespace games
