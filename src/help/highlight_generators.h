#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "help/help_highlight.h"
#include "platform/random.h"

namespace help {

// A highlight generator: the boxes (owned by `owner`) framing what a help event speaks about, read
// from the running screen. Nothing (an empty pointer) or an empty list both show no box. Generators
// change no game state, but those that choose at random draw from the game's generator.
using tHighlightGenerator = std::function<std::shared_ptr<tHighlightList>(int owner)>;

// A generator by the name the help events use ("m3_anymove").
struct NamedHighlight {
  using Make = std::shared_ptr<tHighlightList> (*)(int owner);
  std::string_view name;
  Make make = nullptr;
};

// Adds generators by name: each level kind's, which its row lists (registered at start-up). The same
// generator again adds nothing; another under a name already taken throws std::invalid_argument.
void registerHighlightGenerators(std::span<const NamedHighlight> generators);
// Names the generator of a help event: each level kind's events with boxes, which its row lists. The
// name must outlive the program (a literal). The same name again adds nothing; another name for an
// event that has one throws std::invalid_argument naming both.
void registerHighlightEvent(int id, std::string_view generator);

// The generator of a help event id, or an empty function for an id without boxes.
tHighlightGenerator highlightGeneratorFor(int id);
// The generator's name ("m3_anymove"), or "" for an id without boxes.
std::string_view highlightGeneratorName(int id);
// A generator by name, or an empty function.
tHighlightGenerator highlightGeneratorNamed(std::string_view name);

// Whether a box, with the frame drawn round it, stays clear of the bubble the faerie's messages need
// where she stands (her translucent bubble lies over the lower cells of some boards): generators
// that choose what to frame choose from those where there are any.
bool clearOfTheBubble(double x, double y, double w, double h);

// Removes entries at random (the game's generator) until `keep` remain; the survivors keep their order.
template <class T>
void thinTo(std::vector<T>& list, std::size_t keep) {
  while (list.size() > keep) {
    const int index = platform::randomIntBetween(0, static_cast<int>(list.size()) - 1);
    list.erase(list.begin() + index);
  }
}

}  // namespace help
