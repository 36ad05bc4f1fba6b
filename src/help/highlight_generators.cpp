#include "help/highlight_generators.h"

#include <array>
#include <cmath>
#include <string>

#include "services/screens.h"
#include "help/help_views.h"
#include "platform/text.h"
#include "ui/gui.h"

namespace help {

namespace {

using ListPtr = std::shared_ptr<tHighlightList>;

int trunc(double v) { return platform::truncateToInt(v); }

std::shared_ptr<tHighlightCoords> box(int owner, int x, int y, int w, int h) {
  auto c = tHighlightCoords::Init(owner);
  c->x = x;
  c->y = y;
  c->w = w;
  c->h = h;
  return c;
}

// The rectangle of size W x H centred on (cx, cy).
std::shared_ptr<tHighlightCoords> centred(int owner, double cx, double cy, double w, double h) {
  return box(owner, trunc(cx - w * 0.5), trunc(cy - h * 0.5), trunc(w), trunc(h));
}

ListPtr newList() { return std::make_shared<tHighlightList>(); }

ListPtr fixed(int owner, std::initializer_list<std::array<int, 4>> rects) {
  ListPtr list = newList();
  for (const auto& r : rects) list->push_back(box(owner, r[0], r[1], r[2], r[3]));
  return list;
}

template <class View, class Screen>
const View* viewOf(const std::shared_ptr<Screen>& screen) {
  return dynamic_cast<const View*>(screen.get());
}

template <class T>
const T* cell(const std::vector<std::vector<T>>& grid, int column, int row) {
  if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= grid.size()) return nullptr;
  const auto& col = grid[static_cast<std::size_t>(column)];
  if (static_cast<std::size_t>(row) >= col.size()) return nullptr;
  return &col[static_cast<std::size_t>(row)];
}

float imgW(const platform::ImagePtr& img) { return static_cast<float>(platform::imageWidth(img)); }
float imgH(const platform::ImagePtr& img) { return static_cast<float>(platform::imageHeight(img)); }

constexpr std::array<int, 4> kCandle{689, 359, 92, 225};

// ---- match-three

const tMatchThreeHelpView* matchThree() { return viewOf<tMatchThreeHelpView>(app::runningScreens().runningLevel()); }

ListPtr m3_anymove(int owner) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  if (s.validMoves.empty()) return nullptr;
  const tCellMove& m =
      s.validMoves[static_cast<std::size_t>(platform::randomIntBetween(0, static_cast<int>(s.validMoves.size()) - 1))];
  const bool fromStart = m.startX < m.endX || m.startY < m.endY;
  const tMatchThreeTileView* t = fromStart ? cell(s.grid, m.startX, m.startY) : cell(s.grid, m.endX, m.endY);
  if (!t) return nullptr;
  const int x = trunc(t->targetX - 32 * s.xScale), y = trunc(t->targetY - 32 * s.yScale);
  ListPtr list = newList();
  if (m.startX == m.endX) list->push_back(box(owner, x, y, trunc(64 * s.xScale), trunc(128 * s.yScale)));
  else list->push_back(box(owner, x, y, trunc(128 * s.xScale), trunc(64 * s.yScale)));
  return list;
}

ListPtr m3_wholeboard(int owner) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  return fixed(owner, {{trunc(s.xPos - 32 * s.xScale), trunc(s.yPos - 32 * s.yScale), trunc(s.Width * 64 * s.xScale),
                        trunc(s.Height * 64 * s.yScale)}});
}

ListPtr m3_tileOfStatus(int owner, int status) {
  const auto* view = matchThree();
  if (!view) return nullptr;
  const tMatchThreeHelpState s = view->helpState();
  std::vector<tMatchThreeTileView> found;
  for (const auto& t : s.tileList)
    if (t.status == status) found.push_back(t);
  thinTo(found, 1);
  ListPtr list = newList();
  for (const auto& t : found)
    list->push_back(centred(owner, t.targetX, t.targetY, 64 * s.xScale * 0.8, 64 * s.yScale * 0.8));
  return list;
}

ListPtr m3_restart(int owner) {
  if (ui::gui().button.find(13, true)) return fixed(owner, {{731, 54, 46, 20}});
  return newList();
}

// ---- gears

ListPtr gears_firstlast(int owner) {
  const auto* view = viewOf<tGearsHelpView>(app::runningScreens().runningLevel());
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
  const auto* view = viewOf<tGearsHelpView>(app::runningScreens().runningLevel());
  if (!view) return nullptr;
  const tGearsHelpState s = view->helpState();
  std::vector<tSpindleView> empty;
  for (const auto& sp : s.spindles)
    if (sp.cog == -1) empty.push_back(sp);
  thinTo(empty, 3);
  const int size = trunc(platform::imageFrameWidth(s.imgSpindle) * s.scale);
  ListPtr list = newList();
  for (const auto& sp : empty) list->push_back(centred(owner, sp.x, sp.y, size, size));
  return list;
}

ListPtr gears_winAnimCandle(int owner) {
  const auto* view = viewOf<tGearsHelpView>(app::runningScreens().runningLevel());
  if (!view) return nullptr;
  const tScaledPicture w = view->helpState().winAnim;
  ListPtr list = newList();
  list->push_back(centred(owner, w.x, w.y, imgW(w.img) * w.scale * 0.5f, imgH(w.img) * w.scale * 0.8f));
  list->push_back(box(owner, kCandle[0], kCandle[1], kCandle[2], kCandle[3]));
  return list;
}

// ---- cut-scene

std::shared_ptr<ui::tGUIButton> sceneHintButton() { return ui::gui().button.find(207, true); }

ListPtr scene_inventory(int owner) {
  ListPtr list = fixed(owner, {{687, 31, 98, 51}, {687, 113, 98, 470}});
  if (auto b = sceneHintButton()) list->push_back(box(owner, trunc(b->x - 15), trunc(b->y - 15), 30, 24));
  return list;
}

ListPtr scene_hintButton(int owner) {
  auto b = sceneHintButton();
  if (!b) return nullptr;
  return fixed(owner, {{trunc(b->x - 15), trunc(b->y - 15), 30, 24}});
}

// ---- tubes

const tTubesHelpView* tubes() { return viewOf<tTubesHelpView>(app::runningScreens().runningLevel()); }

// Calls `f` with each piece of the bottom row that holds a flask, left to right.
template <class F>
void forEachFlask(const tTubesHelpState& s, F f) {
  for (int column = 0; column < s.gridWidth; ++column)
    if (const tTubePieceView* p = cell(s.grid, column, s.gridHeight - 1); p && p->flask) f(*p);
}

ListPtr tubes_flasksTubePieces(int owner) {
  const auto* view = tubes();
  if (!view) return nullptr;
  const tTubesHelpState s = view->helpState();
  ListPtr list = newList();
  forEachFlask(s, [&](const tTubePieceView& p) {
    const tFlaskView& f = *p.flask;
    list->push_back(box(owner, trunc(f.gaugeX - 64 * s.xScale * 1.5),
                        trunc(f.gaugeY - 32 * s.yScale * 1.5 + 145 * s.yScale), trunc(128 * s.xScale * 1.5),
                        trunc(64 * s.yScale * 1.5)));
  });
  std::vector<tTubePieceView> pieces;
  for (int column = 0; column < s.gridWidth; ++column)
    for (int row = 1; row < s.gridHeight; ++row)
      if (const tTubePieceView* p = cell(s.grid, column, row); p && p->piece >= 0 && p->piece <= 2)
        pieces.push_back(*p);
  thinTo(pieces, 3);
  for (const auto& p : pieces)
    list->push_back(centred(owner, p.x, p.y, imgW(s.imgTube) * s.xScale * 0.7, imgH(s.imgTube) * s.yScale * 0.7));
  return list;
}

ListPtr tubes_thermoscope(int owner) {
  const auto* view = tubes();
  if (!view) return nullptr;
  const tTubesHelpState s = view->helpState();
  return ListPtr(
      new tHighlightList{centred(owner, s.thermometerX, s.thermometerY, imgW(s.imgThermometer) * s.xScale * 0.75,
                                 imgH(s.imgThermometer) * s.yScale * 0.75)});
}

ListPtr tubes_timeCog(int owner) {
  const auto* view = tubes();
  if (!view) return nullptr;
  const tScaledPicture t = view->helpState().timeMultiplier;
  return ListPtr(
      new tHighlightList{centred(owner, t.x, t.y, imgW(t.img) * t.scale * 0.8f, imgH(t.img) * t.scale * 0.8f)});
}

ListPtr tubes_StartButton(int owner) { return fixed(owner, {{700, 451, 59, 16}}); }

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

// ---- world map

ListPtr map_star(int owner) {
  const auto* view = viewOf<tMapHelpView>(app::runningScreens().overviewMap);
  if (!view) return nullptr;
  const tMapHelpState s = view->helpState();
  const float w = imgW(s.imgStar), h = imgH(s.imgStar);
  ListPtr list = newList();
  for (const auto& star : s.stars)
    list->push_back(box(owner, trunc(star.x - w * 0.25), trunc(star.y - h * 0.5), trunc(w * 0.5), trunc(h * 0.5)));
  return list;
}

// ---- zodiac, curse progress

ListPtr progressBox(int owner, const tScaledPicture& p) {
  return ListPtr(
      new tHighlightList{centred(owner, p.x, p.y, imgW(p.img) * p.scale * 0.9f, imgH(p.img) * p.scale * 0.8f)});
}

ListPtr zodiac_progress(int owner) {
  const auto* view = viewOf<tZodiacHelpView>(app::runningScreens().runningLevel());
  if (!view) return nullptr;
  return progressBox(owner, view->helpState().progress);
}

ListPtr zodiac_start(int owner) {
  const auto* view = viewOf<tZodiacHelpView>(app::runningScreens().runningLevel());
  if (!view) return nullptr;
  const tZodiacHelpState s = view->helpState();
  const tPointView* tile = cell(s.gridarray, s.startX, s.startY);
  if (!tile || s.imgTiles.empty()) return newList();
  return ListPtr(new tHighlightList{
      centred(owner, tile->x, tile->y, imgW(s.imgTiles[0]) * s.xScale, imgH(s.imgTiles[0]) * s.yScale)});
}

// ---- pairs, jigsaw

ListPtr runes(int owner) {
  const auto* view = viewOf<tPairsHelpView>(app::runningScreens().runningLevel());
  if (!view) return nullptr;
  const tPairsHelpState s = view->helpState();
  std::vector<tRuneView> list = s.runes;
  thinTo(list, 3);
  ListPtr out = newList();
  for (const auto& r : list)
    out->push_back(centred(owner, r.x, r.y, imgW(s.imgGrave) * r.scale * 0.6f, imgH(s.imgGrave) * r.scale * 0.75f));
  return out;
}

ListPtr jigsaw_parchment(int owner) { return fixed(owner, {{625, 90, 154, 154}}); }

// ---- solitaire

const tSolitaireHelpView* solitaire() { return viewOf<tSolitaireHelpView>(app::runningScreens().runningLevel()); }

// The held peg at (fx, fy) can land on (tx, ty): the hole itself, or two holes away in a row or
// column over a peg onto an empty hole.
bool validHole(const tSolitaireHelpState& s, int fx, int fy, int tx, int ty) {
  if (fx == tx && fy == ty) return true;
  const bool rowJump = fy == ty && std::abs(fx - tx) == 2;
  const bool colJump = fx == tx && std::abs(fy - ty) == 2;
  if (!rowJump && !colJump) return false;
  const tSolitaireHoleView* between = cell(s.board, (fx + tx) / 2, (fy + ty) / 2);
  const tSolitaireHoleView* target = cell(s.board, tx, ty);
  return between && target && between->status == 1 && target->status == 2;
}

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
  if (!s.pegHeld) return list;
  const float w = imgW(s.imgPeg), h = imgH(s.imgPeg);
  for (int i = 0; i < s.boardWidth; ++i)
    for (int j = 0; j < s.boardHeight; ++j) {
      const auto* hole = cell(s.board, i, j);
      if (!hole || hole->dropRed != dropRed || !validHole(s, s.pegHeld->startX, s.pegHeld->startY, i, j)) continue;
      list->push_back(centred(owner, hole->actualX, hole->actualY, w * s.pegXScale, h * s.pegYScale));
    }
  return list;
}

ListPtr pegs_validMoves(int owner) { return pegs_byDropRed(owner, 255); }
ListPtr pegs_noMoves(int owner) { return pegs_byDropRed(owner, 200); }
ListPtr pegs_required(int owner) { return fixed(owner, {{683, 59, 93, 39}}); }

// ---- curse

ListPtr curse_gameAreaWands(int owner) {
  const auto* view = viewOf<tCurseHelpView>(app::runningScreens().runningLevel());
  if (!view) return nullptr;
  const tCurseHelpState s = view->helpState();
  // The play area starts below the header's "?" button (centred 60 units down), so the frame drawn
  // around it leaves the button clear.
  return fixed(owner,
               {{trunc(s.borderX + 30), trunc(s.borderY + 100), trunc(s.borderWidth - 60), trunc(s.borderHeight - 130)},
                {689, 69, 92, 19}});
}

ListPtr curse_progress(int owner) {
  const auto* view = viewOf<tCurseHelpView>(app::runningScreens().runningLevel());
  if (!view) return nullptr;
  return progressBox(owner, view->helpState().progress);
}

// ---- mirrors

const tMirrorsHelpView* mirrors() { return viewOf<tMirrorsHelpView>(app::runningScreens().runningLevel()); }

std::shared_ptr<tHighlightCoords> mirrorCell(int owner, const tMirrorsHelpState& s, const tMirrorTileView& t,
                                             double k) {
  return centred(owner, t.x, t.y, imgW(s.imgBack) * s.xScale * k, imgH(s.imgBack) * s.yScale * k);
}

std::vector<tMirrorTileView> tilesOfType(const tMirrorsHelpState& s, int type) {
  std::vector<tMirrorTileView> found;
  for (int i = 0; i < s.gridWidth; ++i)
    for (int j = 0; j < s.gridHeight; ++j)
      if (const auto* t = cell(s.gridarray, i, j); t && t->tileType == type) found.push_back(*t);
  return found;
}

ListPtr mirror_thinned(int owner, int type) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  std::vector<tMirrorTileView> found = tilesOfType(s, type);
  thinTo(found, 3);
  ListPtr list = newList();
  for (const auto& t : found) list->push_back(mirrorCell(owner, s, t, 0.8));
  return list;
}

ListPtr mirror_Mirrors(int owner) { return mirror_thinned(owner, MIRRORTILE_MIRROR); }
ListPtr mirror_Machines(int owner) { return mirror_thinned(owner, MIRRORTILE_MINE); }

ListPtr mirror_Teleporters(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  std::vector<tMirrorTileView> found = tilesOfType(s, MIRRORTILE_TELEPORTER);
  ListPtr list = newList();
  if (found.empty()) return list;
  list->push_back(mirrorCell(owner, s, found.front(), 1));
  // A teleporter without a partner inside the room frames itself only.
  if (const auto* partner = cell(s.gridarray, found.front().otherX, found.front().otherY))
    list->push_back(mirrorCell(owner, s, *partner, 1));
  return list;
}

ListPtr mirror_Prism(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  std::vector<tMirrorTileView> found = tilesOfType(s, MIRRORTILE_PRISM);
  ListPtr list = newList();
  if (found.empty()) return list;
  const int pick = platform::randomIntBetween(0, static_cast<int>(found.size()) - 1);
  list->push_back(mirrorCell(owner, s, found[static_cast<std::size_t>(pick)], 1));
  return list;
}

ListPtr mirror_FirstMachine(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  const tMirrorsHelpState s = view->helpState();
  ListPtr list = newList();
  for (const auto& end : s.laserEnds) {
    const auto* t = cell(s.gridarray, static_cast<int>(end.x), static_cast<int>(end.y));
    if (t && t->tileType == MIRRORTILE_MINE) {
      list->push_back(mirrorCell(owner, s, *t, 1));
      break;
    }
  }
  return list;
}

ListPtr amulet_Positions(int owner) {
  const auto* view = mirrors();
  if (!view) return nullptr;
  ListPtr list = newList();
  for (const auto& n : view->helpState().amuletNodes)
    list->push_back(box(owner, trunc(n.x - 40), trunc(n.y - 40), 80, 80));
  return list;
}

struct NamedGenerator {
  std::string_view name;
  ListPtr (*make)(int);
};

const std::array<NamedGenerator, 36> kGenerators{{
    {"m3_anymove", m3_anymove},
    {"m3_wholeboard", m3_wholeboard},
    {"m3_enchanted", [](int o) { return m3_tileOfStatus(o, 5); }},
    {"m3_doublechained", [](int o) { return m3_tileOfStatus(o, 4); }},
    {"m3_chained", [](int o) { return m3_tileOfStatus(o, 3); }},
    {"m3_potionshelf",
     [](int o) {
       return fixed(o, {{675, 22, 106, 151}});
     }},
    {"m3_groatChest",
     [](int o) {
       return fixed(o, {{661, 204, 120, 119}});
     }},
    {"candle", [](int o) { return fixed(o, {kCandle}); }},
    {"gears_firstlast", gears_firstlast},
    {"gears_threeSpindles", gears_threeSpindles},
    {"gears_winAnimCandle", gears_winAnimCandle},
    {"scene_inventory", scene_inventory},
    {"scene_hintButton", scene_hintButton},
    {"tubes_flasksTubePieces", tubes_flasksTubePieces},
    {"tubes_thermoscope", tubes_thermoscope},
    {"tubes_timeCog", tubes_timeCog},
    {"tubes_StartButton", tubes_StartButton},
    {"tubes_brokenFlask", tubes_brokenFlask},
    {"map_star", map_star},
    {"zodiac_progress", zodiac_progress},
    {"zodiac_start", zodiac_start},
    {"runes", runes},
    {"jigsaw_parchment", jigsaw_parchment},
    {"pegs_available", pegs_available},
    {"pegs_validMoves", pegs_validMoves},
    {"pegs_noMoves", pegs_noMoves},
    {"pegs_required", pegs_required},
    {"curse_gameAreaWands", curse_gameAreaWands},
    {"curse_progress", curse_progress},
    {"mirror_Mirrors", mirror_Mirrors},
    {"mirror_Machines", mirror_Machines},
    {"mirror_Teleporters", mirror_Teleporters},
    {"mirror_Prism", mirror_Prism},
    {"mirror_FirstMachine", mirror_FirstMachine},
    {"amulet_Positions", amulet_Positions},
    {"m3_restart", m3_restart},
}};

struct IdGenerator {
  int id;
  std::string_view name;
};

// Help event id -> generator.
const std::array<IdGenerator, 41> kHelpHighlightTable{{
    {1, "m3_anymove"},
    {18, "m3_anymove"},
    {2, "candle"},
    {422, "candle"},
    {442, "candle"},
    {3, "m3_potionshelf"},
    {90003, "m3_potionshelf"},
    {4, "m3_wholeboard"},
    {5, "m3_groatChest"},
    {6, "m3_chained"},
    {19, "m3_chained"},
    {7, "m3_doublechained"},
    {8, "m3_enchanted"},
    {17, "m3_restart"},
    {101, "map_star"},
    {401, "gears_firstlast"},
    {402, "gears_threeSpindles"},
    {403, "gears_winAnimCandle"},
    {410, "tubes_flasksTubePieces"},
    {411, "tubes_thermoscope"},
    {90411, "tubes_StartButton"},
    {412, "tubes_brokenFlask"},
    {413, "tubes_timeCog"},
    {420, "runes"},
    {430, "zodiac_start"},
    {434, "zodiac_progress"},
    {440, "jigsaw_parchment"},
    {450, "pegs_available"},
    {451, "pegs_validMoves"},
    {452, "pegs_noMoves"},
    {453, "pegs_required"},
    {460, "curse_gameAreaWands"},
    {461, "curse_progress"},
    {470, "mirror_Mirrors"},
    {471, "mirror_Machines"},
    {472, "mirror_Teleporters"},
    {473, "mirror_Prism"},
    {474, "mirror_FirstMachine"},
    {501, "amulet_Positions"},
    {1001, "scene_inventory"},
    {2017, "scene_hintButton"},
}};

}  // namespace

std::string_view highlightGeneratorName(int id) {
  for (const auto& entry : kHelpHighlightTable)
    if (entry.id == id) return entry.name;
  return "";
}

tHighlightGenerator highlightGeneratorNamed(std::string_view name) {
  for (const auto& g : kGenerators)
    if (g.name == name) return g.make;
  return {};
}

tHighlightGenerator highlightGeneratorFor(int id) {
  const std::string_view name = highlightGeneratorName(id);
  return name.empty() ? tHighlightGenerator{} : highlightGeneratorNamed(name);
}

}  // namespace help
