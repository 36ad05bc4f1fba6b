// The help highlights of the peg solitaire level, by the names the help events use.
#include <cmath>
#include <span>

#include "games/puzzles/solitaire/solitaire_help.h"
#include "games/puzzles/solitaire/solitaire_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

// Gives the running level's view only when that level implements the solitaire help interface. The
// highlights below return a null list when this gives nothing.
const tSolitaireHelpView* solitaire() { return runningLevelView<tSolitaireHelpView>(); }

// The held peg at (fx, fy) can land on (tx, ty): the hole itself, or two holes away in a row or
// column over a peg onto an empty hole.
bool validHole(const tSolitaireHelpState& s, int fx, int fy, int tx, int ty) {
  // The held peg's own hole counts as a landing spot. This matches the dropRed 200 mark that the
  // view puts on that hole.
  if (fx == tx && fy == ty) return true;
  const bool rowJump = fy == ty && std::abs(fx - tx) == 2;
  const bool colJump = fx == tx && std::abs(fy - ty) == 2;
  if (!rowJump && !colJump) return false;
  // For a two-hole jump the midpoint is the jumped hole: from (3,1) to (1,1) it is (2,1). cell
  // gives null off the grid, so both pointers are checked before status is read.
  const tSolitaireHoleView* between = cell(s.board, (fx + tx) / 2, (fy + ty) / 2);
  const tSolitaireHoleView* target = cell(s.board, tx, ty);
  return between && target && between->status == 1 && target->status == 2;
}

// Builds two kinds of box: a full peg-sized box on the start cell of each valid move, then a
// half-sized box on every empty hole. Each box is the peg image size times the board's peg scales.
ListPtr pegs_available(int owner) {
  const auto* view = solitaire();
  if (!view) return nullptr;
  const tSolitaireHelpState s = view->helpState();
  const float w = imgW(s.imgPeg), h = imgH(s.imgPeg);
  ListPtr list = newList();
  for (const auto& m : s.validMoveList)
    if (const auto* hole = cell(s.board, m.startX, m.startY))
      list->push_back(centred(owner, hole->actualX, hole->actualY, w * s.pegXScale, h * s.pegYScale));
  for (int i = 0; i < s.boardWidth; ++i)
    for (int j = 0; j < s.boardHeight; ++j)
      if (const auto* hole = cell(s.board, i, j); hole && hole->status == 2)
        list->push_back(centred(owner, hole->actualX, hole->actualY, w * s.pegXScale * 0.5f, h * s.pegYScale * 0.5f));
  return list;
}

ListPtr pegs_byDropRed(int owner, int dropRed) {
  const auto* view = solitaire();
  if (!view) return nullptr;
  const tSolitaireHelpState s = view->helpState();
  ListPtr list = newList();
  // With no held peg this gives an empty list rather than null.
  if (!s.pegHeld) return list;
  const float w = imgW(s.imgPeg), h = imgH(s.imgPeg);
  for (int i = 0; i < s.boardWidth; ++i)
    for (int j = 0; j < s.boardHeight; ++j) {
      const auto* hole = cell(s.board, i, j);
      // A hole must carry the requested dropRed mark and also pass validHole from the held peg's
      // cell. A marked hole the peg cannot reach gets no box.
      if (!hole || hole->dropRed != dropRed || !validHole(s, s.pegHeld->startX, s.pegHeld->startY, i, j)) continue;
      list->push_back(centred(owner, hole->actualX, hole->actualY, w * s.pegXScale, h * s.pegYScale));
    }
  return list;
}

// 255 marks the holes the held peg can jump to.
ListPtr pegs_validMoves(int owner) { return pegs_byDropRed(owner, 255); }
// 200 marks the held peg's own hole, which validHole always accepts when it is marked.
ListPtr pegs_noMoves(int owner) { return pegs_byDropRed(owner, 200); }
// A fixed box in virtual screen units that does not depend on the board.
ListPtr pegs_required(int owner) { return fixed(owner, {{683, 59, 93, 39}}); }

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> solitaireHighlights() {
  using namespace help;
  // These names are the ones kSolitaireHelpBoxes refers to. Being static, the table outlives the
  // returned span.
  static const NamedHighlight kTable[] = {{"pegs_available", pegs_available},
                                          {"pegs_validMoves", pegs_validMoves},
                                          {"pegs_noMoves", pegs_noMoves},
                                          {"pegs_required", pegs_required}};
  return kTable;
}

}  // namespace games
