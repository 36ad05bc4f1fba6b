#include "help_boxes.h"

#include <algorithm>
#include <cstdio>

#include "help/help_system.h"
#include "help/highlight_generators.h"
#include "ui/drawn_record.h"

namespace testing_support {
namespace {

// Drawn at all: a box frames what a screen fading in draws as well.
constexpr float kDrawnAtAll = 0.01f;

bool isFaeriesOwn(const std::string& holder) {
  return holder == "a help box" || holder.rfind("help message", 0) == 0 || holder == "the pointer's label";
}

// Every box the last frame drew in sight but the faerie's own: its holders' pictures, its panels
// and its texts.
std::vector<ui::tBox> thingsInSight() {
  const ui::tDrawnFrame& drawn = ui::lastDrawnFrame();
  std::vector<ui::tBox> things;
  for (const ui::tDrawnHolder& h : drawn.holders) {
    if (h.alpha < kDrawnAtAll || isFaeriesOwn(h.name)) continue;
    for (const ui::tDrawnPiece& p : h.pieces)
      if (const ui::tBox b = ui::drawnPiece(p); !b.empty()) things.push_back(b);
  }
  for (const ui::tDrawnPanel& p : drawn.panels)
    if (p.alpha >= kDrawnAtAll && !p.plate && !p.box.empty()) things.push_back(p.box);
  for (const ui::tDrawnText& t : drawn.texts) {
    if (t.alpha < kDrawnAtAll || t.box.empty()) continue;
    if (t.holder >= 0 && static_cast<std::size_t>(t.holder) < drawn.holders.size() &&
        isFaeriesOwn(drawn.holders[static_cast<std::size_t>(t.holder)].name))
      continue;
    things.push_back(t.box);
  }
  return things;
}

// The share of the box's area that the things cover, sampled every two units.
float shareCovered(const help::tHighlightCoords& box, const std::vector<ui::tBox>& things) {
  int inside = 0, covered = 0;
  for (float y = static_cast<float>(box.y) + 1; y < static_cast<float>(box.y + box.h); y += 2)
    for (float x = static_cast<float>(box.x) + 1; x < static_cast<float>(box.x + box.w); x += 2) {
      ++inside;
      if (std::any_of(things.begin(), things.end(),
                      [&](const ui::tBox& t) { return x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1; }))
        ++covered;
    }
  return inside == 0 ? 0 : static_cast<float>(covered) / static_cast<float>(inside);
}

// Whether the things lying mostly inside the box (three quarters of their area or more) together fill a
// twentieth of it: a peg, a gem or a gauge framed close, or blobs spread over a play area, which
// cover less of their box than a fifth.
bool holdsThings(const help::tHighlightCoords& box, const std::vector<ui::tBox>& things) {
  const float x0 = static_cast<float>(box.x), y0 = static_cast<float>(box.y);
  const float x1 = x0 + static_cast<float>(box.w), y1 = y0 + static_cast<float>(box.h);
  float held = 0;
  for (const ui::tBox& t : things) {
    const float w = std::min(x1, t.x1) - std::max(x0, t.x0), h = std::min(y1, t.y1) - std::max(y0, t.y0);
    const float own = (t.x1 - t.x0) * (t.y1 - t.y0);
    if (w > 0 && h > 0 && w * h >= 0.75f * own) held += own;
  }
  return held >= (x1 - x0) * (y1 - y0) / 20;
}

}  // namespace

std::vector<HelpBoxFault> helpBoxFaults() {
  std::vector<HelpBoxFault> faults;
  help::tHelpSystem& system = help::helpSystem();
  if (!system.highlight) return faults;
  const std::vector<ui::tBox> things = thingsInSight();
  // Only the first message of the queue shows.
  if (!system.currentHelp.empty()) {
    const auto& m = system.currentHelp.front();
    if (m->alpha < 1 || m->fadeDir == 2) return faults;
    const std::string_view generator = help::highlightGeneratorName(m->id);
    if (generator.empty()) return faults;
    const std::string words = m->rawText.size() > 48 ? m->rawText.substr(0, 45) + "..." : m->rawText;
    const std::string message =
        "message " + std::to_string(m->id) + " (" + std::string(generator) + ") \"" + words + "\"";
    int boxes = 0;
    if (system.highlight->List)
      for (const auto& box : *system.highlight->List) {
        if (!box || box->owner != m->id) continue;
        ++boxes;
        if (box->alpha < kDrawnAtAll) continue;
        const float share = shareCovered(*box, things);
        if (share >= kFramedShare || holdsThings(*box, things)) continue;
        char where[96], detail[64];
        std::snprintf(where, sizeof where, ": box (%d, %d, %d, %d) over nothing drawn", box->x, box->y, box->w, box->h);
        std::snprintf(detail, sizeof detail, " (%.0f%% covered)", share * 100);
        faults.push_back({message + where, detail, m->id});
      }
    if (boxes == 0) faults.push_back({message + ": frames nothing", "", m->id});
  }
  return faults;
}

}  // namespace testing_support
