#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "help/help_system.h"
#include "platform/display.h"
#include "platform/hit_test.h"

namespace help::testing_support {

// The boxes the faerie covers on the running screen: her picture, and the bubble of the message on
// show (none while no message is up).
inline std::vector<tHelpRect> faerieBoxes() {
  std::vector<tHelpRect> boxes;
  boxes.push_back(faerieBox(helpSystem().stance()));
  if (!helpSystem().currentHelp.empty()) {
    const tHelpText& m = *helpSystem().currentHelp.front();
    boxes.push_back(bubbleBox(helpSystem().stance(), m.text.size(), m.Width));
  }
  return boxes;
}

// The tags of the hit shapes in `layers` (cells, cards, potions) that the faerie's boxes touch.
inline std::set<platform::HitTag> tagsUnderFaerie(std::uint32_t layers) {
  const platform::DrawState saved = platform::getDrawState();
  platform::setDrawScale(1, 1);  // probes are scaled by the draw scale
  std::set<platform::HitTag> tags;
  for (const tHelpRect& r : faerieBoxes())
    for (platform::HitTag tag : platform::hitTestRect(r.x, r.y, r.w, r.h, layers, 0)) tags.insert(tag);
  platform::setDrawState(saved);
  return tags;
}

}  // namespace help::testing_support
