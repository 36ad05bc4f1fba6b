// The help highlights of the rune pairs level, by the names the help events use.
#include <span>

#include "games/puzzles/pairs/pairs_help.h"
#include "games/puzzles/pairs/pairs_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

ListPtr runes(int owner) {
  const auto* view = runningLevelView<tPairsHelpView>();
  if (!view) return nullptr;
  const tPairsHelpState s = view->helpState();
  std::vector<tRuneView> list = s.runes;
  thinTo(list, 3);
  ListPtr out = newList();
  for (const auto& r : list)
    out->push_back(centred(owner, r.x, r.y, imgW(s.imgGrave) * r.scale * 0.6f, imgH(s.imgGrave) * r.scale * 0.75f));
  return out;
}

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> pairsHighlights() {
  using namespace help;
  static const NamedHighlight kTable[] = {{"runes", runes}};
  return kTable;
}

}  // namespace games
