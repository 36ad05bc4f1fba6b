#include "help/highlight_generators.h"

#include <array>
#include <map>
#include <string>

#include "help/highlight_boxes.h"
#include "ui/gui.h"

namespace help {

namespace {

ListPtr candle(int owner) { return fixed(owner, {kCandleBox}); }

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

// The generators of no level kind; the kinds register theirs.
const std::array<NamedHighlight, 4> kSharedGenerators{{
    {"candle", candle},
    {"scene_inventory", scene_inventory},
    {"scene_hintButton", scene_hintButton},
    {"map_star", map_star},
}};

std::map<std::string, NamedHighlight::Make, std::less<>>& registered() {
  static std::map<std::string, NamedHighlight::Make, std::less<>> generators;
  return generators;
}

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

void registerHighlightGenerators(std::span<const NamedHighlight> generators) {
  for (const NamedHighlight& g : generators) registered()[std::string(g.name)] = g.make;
}

std::string_view highlightGeneratorName(int id) {
  for (const auto& entry : kHelpHighlightTable)
    if (entry.id == id) return entry.name;
  return "";
}

tHighlightGenerator highlightGeneratorNamed(std::string_view name) {
  for (const auto& g : kSharedGenerators)
    if (g.name == name) return g.make;
  const auto& kinds = registered();
  if (const auto found = kinds.find(name); found != kinds.end() && found->second) return found->second;
  return {};
}

tHighlightGenerator highlightGeneratorFor(int id) {
  const std::string_view name = highlightGeneratorName(id);
  return name.empty() ? tHighlightGenerator{} : highlightGeneratorNamed(name);
}

}  // namespace help
