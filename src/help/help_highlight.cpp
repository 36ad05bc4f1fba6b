/*
 * Frames rectangles tied to help events with a pulsing glow. createHighlight swaps in a
 * generator's boxes for an event, each owned by a nonzero event id. removeHighlights marks one
 * owner's boxes to fade out. Update advances the shared pulse and every box's fade, dropping boxes
 * that have faded away. Draw frames each box in eight stretched pieces, and draws nothing while
 * paused.
 */
#include "help/help_highlight.h"

#include <algorithm>
#include <string>

#include "services/globals.h"
#include "help/highlight_generators.h"
#include "level/pauser.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/fatal.h"
#include "platform/maths.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"

namespace help {

std::shared_ptr<tHighlightCoords> tHighlightCoords::Init(int owner) {
  auto c = std::make_shared<tHighlightCoords>();
  c->owner = owner;
  return c;
}

// Corners sit wholly outside the rectangle: for x=10, y=20, w=100, h=50, e=16 the top-left corner
// covers (-6, 4, 16, 16) and the top edge covers (10, 4, 100, 16).
std::vector<tFramePiece> highlightFramePieces(float x, float y, float w, float h, float e) {
  return {
      {0, x - e, y - e, e, e}, {2, x + w, y - e, e, e}, {5, x - e, y + h, e, e}, {7, x + w, y + h, e, e},
      {1, x, y - e, w, e},     {6, x, y + h, w, e},     {3, x - e, y, e, h},     {4, x + w, y, e, h},
  };
}

tHelpHighlight::tHelpHighlight() { loadGraphics(); }

void tHelpHighlight::loadGraphics() {
  img = platform::loadImageStrip(std::string(app::assetPrefix) + "help/graphics/highlight.png", 64, 64, 0, 8,
                                 platform::ImageFlags::Filtered);
}

// cos runs from -1 to 1, so the pulse stays within 0.5..1. At 0 ms it is 1, at 360 ms it is 0.5,
// and it repeats every 720 ms.
float tHelpHighlight::pulseAt(int milliseconds) {
  return static_cast<float>((platform::cosDegrees(milliseconds * 0.5) + 1) * 0.25 + 0.5);
}

int tHelpHighlight::createHighlight(int id) {
  tHighlightGenerator generator = highlightGeneratorFor(id);
  // Without a generator the earlier list stays in place.
  if (generator) List = generator(id);
  if (List) {
    for (const auto& box : *List)
      if (!box || box->owner == 0) platform::fatalError("Invalid owner!");
  }
  return 0;
}

void tHelpHighlight::removeHighlights(int id) {
  if (!List) return;
  for (const auto& box : *List)
    if (box->owner == id) box->fadeDir = 2;
}

void tHelpHighlight::Update() {
  alpha = pulseAt(platform::millisecondsSinceStart());
  if (!List) return;
  tHighlightList& list = *List;
  // The index only advances when nothing was erased, because erase shifts the next box into slot
  // i.
  for (std::size_t i = 0; i < list.size();) {
    tHighlightCoords& box = *list[i];
    if (box.fadeDir == 1) {
      box.alpha += 0.1f;
      if (box.alpha > 1) {
        box.alpha = 1;
        box.fadeDir = 0;
      }
    } else if (box.fadeDir == 2) {
      // A box told to go before it showed at all goes at once.
      if (box.alpha > 0) box.alpha -= 0.1f;
      if (box.alpha <= 0) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    ++i;
  }
}

void tHelpHighlight::Draw(const ui::tScreenFader* fader) const {
  // A pulse of 0.5..1 gives scales of 0.3..0.35, so corners are 19.2..22.4 units.
  const float s = 0.25f + alpha * 0.1f;
  const float e = 64 * s;
  const float fa = fader ? fader->alpha : 1.0f;
  // Under the pause page the boxes wait: what they frame is hidden there.
  if (!List || ui::pauser().Paused) return;
  const platform::DrawStateScope drawState;
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawScale(1, 1);
  platform::setImageHandle(img, 0, 0);
  for (const auto& box : *List) {
    // Each box's opacity is the pulse times the screen fade times the box's own fade.
    platform::setDrawAlpha(alpha * fa * box->alpha);
    ui::beginHolder("a help box", {}, fa * box->alpha);
    for (const tFramePiece& p : highlightFramePieces(static_cast<float>(box->x), static_cast<float>(box->y),
                                                     static_cast<float>(box->w), static_cast<float>(box->h), e))
      ui::drawStretchedPiece(img, p.x, p.y, p.w, p.h, p.frame);
    ui::endHolder();
  }
}

}  // namespace help
