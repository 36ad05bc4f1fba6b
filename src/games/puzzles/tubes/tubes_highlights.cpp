// The help highlights of the tubes level, by the names the help events use.
#include <span>

#include "games/puzzles/tubes/tubes_help.h"
#include "games/puzzles/tubes/tubes_row.h"
#include "help/highlight_boxes.h"
#include "platform/random.h"

namespace help {
namespace {

// Every highlight below that reads the level's state returns no list when this gives no view, so
// its help event then draws no box.
const tTubesHelpView* tubes() { return runningLevelView<tTubesHelpView>(); }

// Calls `f` with each piece of the bottom row that holds a flask, left to right.
template <class F>
void forEachFlask(const tTubesHelpState& s, F f) {
  // Only the bottom row (gridHeight - 1) is read. A cell that comes back null, or that has no
  // flask, is skipped.
  for (int column = 0; column < s.gridWidth; ++column)
    if (const tTubePieceView* p = cell(s.grid, column, s.gridHeight - 1); p && p->flask) f(*p);
}

// Builds one box per flask gauge, then adds boxes for tube pieces from every row but the top one.
ListPtr tubes_flasksTubePieces(int owner) {
  const auto* view = tubes();
  if (!view) return nullptr;
  const tTubesHelpState s = view->helpState();
  ListPtr list = newList();
  forEachFlask(s, [&](const tTubePieceView& p) {
    const tFlaskView& f = *p.flask;
    // Each box is a 128 x 64 area scaled by 1.5, centred on the gauge and moved down 145 scaled
    // units. At xScale 1, a gauge at x 400 gives a box from 304 that is 192 wide.
    list->push_back(box(owner, trunc(f.gaugeX - 64 * s.xScale * 1.5),
                        trunc(f.gaugeY - 32 * s.yScale * 1.5 + 145 * s.yScale), trunc(128 * s.xScale * 1.5),
                        trunc(64 * s.yScale * 1.5)));
  });
  std::vector<tTubePieceView> pieces;
  // Row 0 is left out, and only pieces whose kind number lies from 0 to 2 are collected.
  for (int column = 0; column < s.gridWidth; ++column)
    for (int row = 1; row < s.gridHeight; ++row)
      if (const tTubePieceView* p = cell(s.grid, column, row); p && p->piece >= 0 && p->piece <= 2)
        pieces.push_back(*p);
  thinTo(pieces, 3);
  // Each kept piece is boxed at 0.7 of the tube image's scaled size, centred on the piece.
  for (const auto& p : pieces)
    list->push_back(centred(owner, p.x, p.y, imgW(s.imgTube) * s.xScale * 0.7, imgH(s.imgTube) * s.yScale * 0.7));
  return list;
}

// A single box at 0.75 of the thermometer image's scaled size.
ListPtr tubes_thermoscope(int owner) {
  const auto* view = tubes();
  if (!view) return nullptr;
  const tTubesHelpState s = view->helpState();
  return ListPtr(
      new tHighlightList{centred(owner, s.thermometerX, s.thermometerY, imgW(s.imgThermometer) * s.xScale * 0.75,
                                 imgH(s.imgThermometer) * s.yScale * 0.75)});
}

// The cog is sized by its own picture scale, not by the grid's xScale and yScale.
ListPtr tubes_timeCog(int owner) {
  const auto* view = tubes();
  if (!view) return nullptr;
  const tScaledPicture t = view->helpState().timeMultiplier;
  return ListPtr(
      new tHighlightList{centred(owner, t.x, t.y, imgW(t.img) * t.scale * 0.8f, imgH(t.img) * t.scale * 0.8f)});
}

// A fixed screen rectangle that needs no view, so it is returned even when no tubes level runs.
ListPtr tubes_StartButton(int owner) { return fixed(owner, {{700, 451, 59, 16}}); }

// Gives an empty list, not null, when the level runs and no flask is broken. Each broken flask's
// box is moved 12 units below its piece.
ListPtr tubes_brokenFlask(int owner) {
  const auto* view = tubes();
  if (!view) return nullptr;
  const tTubesHelpState s = view->helpState();
  ListPtr list = newList();
  forEachFlask(s, [&](const tTubePieceView& p) {
    if (p.flask->isBroken)
      list->push_back(centred(owner, p.x, p.y + 12, imgW(s.imgFlask) * s.xScale, imgH(s.imgFlask) * s.yScale));
  });
  return list;
}

}  // namespace
}  // namespace help

namespace games {

std::span<const help::NamedHighlight> tubesHighlights() {
  using namespace help;
  // These names are the ones kTubesHelpBoxes pairs with the help events, so a renamed entry leaves
  // its event without boxes.
  static const NamedHighlight kTable[] = {{"tubes_flasksTubePieces", tubes_flasksTubePieces},
                                          {"tubes_thermoscope", tubes_thermoscope},
                                          {"tubes_timeCog", tubes_timeCog},
                                          {"tubes_StartButton", tubes_StartButton},
                                          {"tubes_brokenFlask", tubes_brokenFlask}};
  return kTable;
}

}  // namespace games
