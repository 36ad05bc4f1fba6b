/*
 * Test hooks around the real match-three screen. WatchedMatchThree counts logic steps and calls
 * onStep after each one, records the player's groats after the loop, and turns solver actions and
 * button ids into pointer input. WatchedFactory returns its one shared level for Level screen
 * requests and null for others, so an onStep set before play runs inside the game's own loop.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "services/player.h"
#include "services/screens.h"
#include "games/level_run_test_support.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/solver_driver.h"
#include "ui/gui.h"

namespace games {

// The real match-three screen, watched after each logic step.
class WatchedMatchThree : public tMatchThree {
 public:
  std::function<void(WatchedMatchThree&)> onStep;
  // This stays -1 unless afterLoop runs with a current player.
  std::int64_t playerGroatsAtEnd = -1;
  int steps = 0;

  void stepDone() override {
    ++steps;
    if (onStep) onStep(*this);
  }
  void afterLoop() override {
    tMatchThree::afterLoop();
    if (app::currentPlayer) playerGroatsAtEnd = app::currentPlayer->groats;
  }

  // Gives the pointer the solver's actions for this step.
  void drive(matchthree::tSolverDriver& driver) { matchthree::injectPointerActions(driver.next(board)); }
  void clickButton(int id) {
    const auto b = ui::gui().button.find(id);
    ASSERT_TRUE(b) << id;
    // The click lands at the button's horizontal centre (width times scale, halved) on its top
    // edge.
    clicks.click(b->x + b->width * b->scale / 2, b->y);
  }
  testing_support::PointerClicks clicks;
};

class WatchedFactory : public app::ScreenFactory {
 public:
  std::shared_ptr<WatchedMatchThree> level = std::make_shared<WatchedMatchThree>();
  std::shared_ptr<app::tScreen> create(const app::ScreenRequest& request) override {
    return request.kind == app::ScreenKind::Level ? level : nullptr;
  }
};

}  // namespace games
