/*
 * Picks where to cast and plays those casts through the pointer. chooseCast scores each drifting
 * blob by how many drifting blobs will be near its position a few steps ahead. tCurseSolver calls
 * it on frames where the level is playing, no reaction is running and a charge is left. It moves
 * and presses the pointer on one frame and keeps the release in script_ for the next one. It
 * counts casts from drops in the charge count.
 */
#include "games/puzzles/curse/curse_solver.h"

#include <algorithm>

#include "services/screens.h"
#include "games/puzzles/curse/curse_blobs.h"
#include "games/puzzles/curse/curse_game.h"
#include "level/screen_border.h"

namespace games {

namespace {

// Positions are projected as x + xSpeed × 4, so the point fits where the blobs will be when the
// click lands.
constexpr float kLead = 4;    // steps between the choice and the click
// Compared squared: 90 × 90 = 8100.
constexpr float kReach = 90;  // blobs this close to a cast are counted as caught
// Keeps the point 4 units inside each edge, so it lies strictly inside the area; e.g. right = 644
// caps x at 640.
constexpr float kMargin = 4;

}  // namespace

// Ties keep the earlier blob, because only a strictly larger count replaces best. An unclamped
// blob counts itself, since its own distance is zero.
bool chooseCast(const tCurseBlobs& blobs, const tCastArea& area, float& x, float& y) {
  int best = -1;
  for (const tCurseBlob& b : blobs.List) {
    if (b.Status != BLOB_DRIFTING) continue;
    const float px = std::clamp(b.x + b.xSpeed * kLead, area.left + kMargin, area.right - kMargin);
    const float py = std::clamp(b.y + b.ySpeed * kLead, area.top + kMargin, area.bottom - kMargin);
    int near = 0;
    for (const tCurseBlob& o : blobs.List) {
      const float dx = o.x + o.xSpeed * kLead - px, dy = o.y + o.ySpeed * kLead - py;
      if (o.Status == BLOB_DRIFTING && dx * dx + dy * dy < kReach * kReach) ++near;
    }
    if (near > best) {
      best = near;
      x = px;
      y = py;
    }
  }
  // best stays -1 with no drifting blobs, and 0 when every clamped point is out of reach; either
  // case returns false and no cast is made.
  return best > 0;
}

namespace {

class tCurseSolver : public tLevelSolver {
 public:
  void onFrame() override {
    const auto screen = std::dynamic_pointer_cast<tCurseGame>(app::runningScreens().runningLevel());
    if (!screen || !screen->blobs || !screen->spellsRemaining || !screen->border) return;
    // A release waiting from the last frame is sent on its own frame, and no new cast is chosen
    // until the next one.
    if (!script_.empty()) {
      injectPointerActions(script_);
      script_.clear();
      return;
    }
    const int charges = screen->spellsRemaining->numWands;
    // Only a drop in charges counts, so clicks that cast nothing (e.g. on the border) are not
    // counted; lastCharges_ starts at 0, so the first reading of 3 adds nothing.
    if (charges < lastCharges_) casts_ += lastCharges_ - charges;  // clicks that cast
    lastCharges_ = charges;
    const tCurseBlobs& blobs = *screen->blobs;
    if (!screen->playing() || blobs.reactionRunning() || screen->spellsRemaining->numWands < 1) return;
    const auto& b = *screen->border;
    // The area is the border minus 16 units at the sides and bottom and 64 at the top.
    const tCastArea area{b.xOrigin + 16, b.yOrigin + 64, b.xOrigin + b.Width - 16, b.yOrigin + b.Height - 16};
    float x = 0, y = 0;
    if (!chooseCast(blobs, area, x, y)) return;
    injectPointerActions({{tPointerAction::Kind::Move, x, y}, {tPointerAction::Kind::Down, x, y}});
    script_ = {{tPointerAction::Kind::Up, x, y}};
  }
  int movesPlayed() const override { return casts_; }

 private:
  std::vector<tPointerAction> script_;
  int casts_ = 0;
  int lastCharges_ = 0;
};

}  // namespace

std::unique_ptr<tLevelSolver> makeCurseSolver() { return std::make_unique<tCurseSolver>(); }

}  // namespace games
