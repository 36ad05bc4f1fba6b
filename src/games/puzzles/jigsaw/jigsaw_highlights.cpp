// The help highlights of the picture puzzle, by the names the help events use.
#include <span>

#include "games/puzzles/jigsaw/jigsaw_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

ListPtr jigsaw_parchment(int owner) { return fixed(owner, {{625, 90, 154, 154}}); }

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> jigsawHighlights() {
  using namespace help;
  static const NamedHighlight kTable[] = {{"jigsaw_parchment", jigsaw_parchment}};
  return kTable;
}

}  // namespace games
