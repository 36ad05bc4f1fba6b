/*
 * Help event ids resolve to highlight generators in two steps: an id maps to a generator name, and
 * a name maps to a maker. Each step checks a fixed table first (the events and generators of no
 * level kind) and then the maps that level kinds fill when they register. Registering the same
 * pairing again is ignored, but a clash throws. The shared generators frame fixed HUD rectangles,
 * the cut-scene GUI's button 207, or the stars the world map reports. clearOfTheBubble lets
 * generators avoid boxes hidden under the bubble.
 */
#include "help/highlight_generators.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>

#include "help/help_events.h"
#include "help/highlight_boxes.h"
#include "help/help_system.h"
#include "ui/gui.h"

namespace help {

namespace {

ListPtr candle(int owner) { return fixed(owner, {kCandleBox}); }

// ---- cut-scene

std::shared_ptr<ui::tGUIButton> sceneHintButton() { return ui::gui().button.find(207, true); }

// The two inventory panels are always framed; the hint button's box is added only when the GUI has
// button 207.
ListPtr scene_inventory(int owner) {
  ListPtr list = fixed(owner, {{687, 31, 98, 51}, {687, 113, 98, 470}});
  // The box is 30 by 24, with its top-left corner 15 left of and 15 above the button's position: a
  // button at (700, 500) gives (685, 485, 30, 24).
  if (auto b = sceneHintButton()) list->push_back(box(owner, trunc(b->x - 15), trunc(b->y - 15), 30, 24));
  return list;
}

ListPtr scene_hintButton(int owner) {
  auto b = sceneHintButton();
  // Returns null rather than an empty list; both show no box.
  if (!b) return nullptr;
  return fixed(owner, {{trunc(b->x - 15), trunc(b->y - 15), 30, 24}});
}

// ---- world map

ListPtr map_star(int owner) {
  // Gives null when no overview map is running or it does not offer tMapHelpView.
  const auto* view = viewOf<tMapHelpView>(app::runningScreens().overviewMap);
  if (!view) return nullptr;
  const tMapHelpState s = view->helpState();
  const float w = imgW(s.imgStar), h = imgH(s.imgStar);
  ListPtr list = newList();
  // Each star's box is half the star image in each direction, centred on star.x with its bottom at
  // star.y: a 40x40 star at (100, 200) gives (90, 180, 20, 20).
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

// A function-local static is built on first use, so registrations made during start-up do not
// depend on static initialisation order; std::less<> lets find take a string_view directly.
std::map<std::string, NamedHighlight::Make, std::less<>>& registered() {
  static std::map<std::string, NamedHighlight::Make, std::less<>> generators;
  return generators;
}

struct IdGenerator {
  int id;
  std::string_view name;
};

// Help event id -> generator, for the events of no level kind; the kinds register theirs.
const std::array<IdGenerator, 3> kHelpHighlightTable{{
    {HELP_MAP_WELCOME, "map_star"},
    {HELP_SCENE_INTRO, "scene_inventory"},
    {HELP_SCENE_HINT, "scene_hintButton"},
}};

// The stored names are views and are not copied, so their text must outlive this map.
std::map<int, std::string_view>& registeredEvents() {
  static std::map<int, std::string_view> events;
  return events;
}

// A generator's maker by name: a shared one or a registered one; none for an unknown name.
NamedHighlight::Make makerNamed(std::string_view name) {
  for (const auto& g : kSharedGenerators)
    if (g.name == name) return g.make;
  const auto& kinds = registered();
  const auto found = kinds.find(name);
  return found == kinds.end() ? nullptr : found->second;
}

}  // namespace

void registerHighlightGenerators(std::span<const NamedHighlight> generators) {
  for (const NamedHighlight& g : generators) {
    // A shared name counts as taken, so a kind cannot take over a shared generator's name.
    const NamedHighlight::Make known = makerNamed(g.name);
    if (known == g.make) continue;  // the same generator registered again
    if (known)
      throw std::invalid_argument("a help highlight generator is already named \"" + std::string(g.name) + "\"");
    registered()[std::string(g.name)] = g.make;
  }
}

void registerHighlightEvent(int id, std::string_view generator) {
  // Ids in the fixed table count as taken, so they cannot be re-pointed.
  const std::string_view known = highlightGeneratorName(id);
  // An empty generator name for an unregistered id matches the empty result and stores nothing.
  if (known == generator) return;  // the same event registered again
  if (!known.empty()) {
    throw std::invalid_argument("help event " + std::to_string(id) + " already frames \"" + std::string(known) +
                                "\"; \"" + std::string(generator) + "\" needs an event of its own");
  }
  registeredEvents()[id] = generator;
}

std::string_view highlightGeneratorName(int id) {
  for (const auto& entry : kHelpHighlightTable)
    if (entry.id == id) return entry.name;
  const auto& events = registeredEvents();
  const auto found = events.find(id);
  return found == events.end() ? std::string_view() : found->second;
}

tHighlightGenerator highlightGeneratorNamed(std::string_view name) {
  if (const NamedHighlight::Make make = makerNamed(name)) return make;
  return {};
}

tHighlightGenerator highlightGeneratorFor(int id) {
  const std::string_view name = highlightGeneratorName(id);
  // An id whose name has no maker also gives an empty function.
  return name.empty() ? tHighlightGenerator{} : highlightGeneratorNamed(name);
}

bool clearOfTheBubble(double x, double y, double w, double h) {
  // With no help system installed there is no bubble, so every box counts as clear.
  if (!helpSystem.installed()) return true;
  const tHelpRect b = helpSystem().neededBubble();
  constexpr double kFrame = 16;
  // The box must be at least 16 units from the bubble on some side. For a bubble starting at x
  // 100, a box at x 60 that is 20 wide reaches 96, so it is clear.
  return x + w + kFrame <= b.x || b.x + b.w <= x - kFrame || y + h + kFrame <= b.y || b.y + b.h <= y - kFrame;
}

}  // namespace help
