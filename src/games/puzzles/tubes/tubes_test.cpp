// The tubes level played through the game's real start-up and screens on the harness, with the
// pointer steered by the solver or by the test.
#include "games/puzzles/tubes/tubes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "games/level_run_test_support.h"
#include "games/puzzles/tubes/tube_solver.h"
#include "level/info_scrolls.h"
#include "ui/bitmap_font.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace tubes {
namespace {

class WatchedTubes : public games::testing_support::WatchedLevel<tTubes, WatchedTubes> {
 public:
  bool stepWatched() const { return dataStore != nullptr; }  // set up
  void clickPiece(const tTubePiece& p) { clicks.click(static_cast<float>(p.x), static_cast<float>(p.y)); }
};

using TubesFactory = games::testing_support::OneLevelFactory<WatchedTubes>;

std::vector<int> rotations(const tTubeWorld& w) {
  std::vector<int> r;
  for (const tTubePiece& p : w.grid.cells) r.push_back(p.targetRotation);
  return r;
}

std::vector<int> poolKeys(const tTubeWorld& w) {
  std::vector<int> keys;
  for (const tBlobPool& b : w.grid.blobList) keys.push_back(b.rnum * 1000 + b.r);
  return keys;
}

bool hitAnywhere(const tTubeWorld& w) {
  for (const tTubePiece& p : w.grid.cells) {
    if (!platform::hitTestRect(static_cast<float>(p.x), static_cast<float>(p.y), 2, 2, games::LAYER_PLAY, 0).empty())
      return true;
  }
  return !platform::hitTestRect(static_cast<float>(w.timeMultiplier.x) + 32, static_cast<float>(w.timeMultiplier.y), 2,
                                2, games::LAYER_TIMECOG, 0)
              .empty();
}

class TubesLevel : public games::testing_support::LevelRunTest {
 protected:
  TubesFactory factory;
};

TEST_F(TubesLevel, SolverWinsByPointerInTimedAndRelaxedPlay) {
  for (const bool relaxed : {false, true}) {
    SCOPED_TRACE(relaxed ? "relaxed" : "timed");
    factory.level = std::make_shared<WatchedTubes>();
    tTubeSolverDriver driver;
    bool litBeforeStart = false;
    bool startShown = false;
    factory.level->onStep = [&](WatchedTubes& m) {
      const auto start = ui::gui().button.find(ui::GADGET_TUBES_START);
      startShown = startShown || (start && start->visible == 1);
      // In relaxed play, turning pieces never lights the burner; only Start does.
      if (relaxed && start && start->visible == 1) litBeforeStart = litBeforeStart || m.world.tubeFlame.isLit == 1;
      games::injectPointerActions(driver.next(m));
    };
    EXPECT_EQ(play(factory, 6, 6000, relaxed), app::LEVEL_COMPLETE);
    const tTubeWorld& w = factory.level->world;
    EXPECT_GT(driver.movesPlayed(), 3);
    EXPECT_TRUE(w.flasksFullEnough());
    EXPECT_EQ(w.timeMultiplier.runSpeed, 2);
    EXPECT_EQ(startShown, relaxed);
    EXPECT_FALSE(litBeforeStart);
  }
}

TEST_F(TubesLevel, AFailedLevelOffersTryAgainWhichRestoresTheStart) {
  std::vector<int> startRotations, startPool, afterRotations, afterPool;
  float startTemperature = 0, afterTemperature = -1;
  int failedWith = -1;
  float failTextScale = 0;
  bool retried = false, checked = false, litAfter = true, clickableAfterAbort = true;
  int turnsOfFirstPiece = 0;
  factory.level->onStep = [&](WatchedTubes& m) {
    m.clicks.release();
    tTubeWorld& w = m.world;
    if (startRotations.empty()) {
      startRotations = rotations(w);
      startPool = poolKeys(w);
      startTemperature = w.thermometer.temperature;
    }
    if (!retried && m.levelStatus == app::LEVEL_PLAYING) {
      // The first turnable piece, clicked twice in a row: the second click comes while it turns.
      for (const tTubePiece& p : w.grid.cells) {
        if (!p.turnable() || p.gridY == 0) continue;
        if (m.steps == 5 || m.steps == 7) m.clickPiece(p);
        if (m.steps == 30) turnsOfFirstPiece = ((p.targetRotation - startRotations[&p - &w.grid.cells[0]]) + 360) % 360;
        break;
      }
      return;
    }
    if (!retried && m.levelStatus == app::LEVEL_FAILED) {
      failedWith = m.infoScroll->scroll ? 1 : 0;
      if (m.infoScroll->scroll) failTextScale = m.infoScroll->scroll->fontScale;
      if (m.retryAbortVisible == 1) {
        m.clickButton(ui::GADGET_RETRY);
        retried = true;
      }
      return;
    }
    if (checked && m.levelStatus == app::LEVEL_ABORTED) {
      clickableAfterAbort = hitAnywhere(w);
      return;
    }
    if (retried && !checked && m.levelStatus == app::LEVEL_PLAYING && m.retryAbortVisible == 0) {
      afterRotations = rotations(w);
      afterPool = poolKeys(w);
      afterTemperature = w.thermometer.temperature;
      litAfter = w.tubeFlame.isLit == 1;
      checked = true;
      m.abortGame();  // the pause screen's Exit Game
    }
  };
  EXPECT_EQ(play(factory, 6, 12000), app::LEVEL_ABORTED);
  const WatchedTubes& m = *factory.level;
  EXPECT_EQ(turnsOfFirstPiece, 90);  // the second click found it turning and turned nothing
  EXPECT_EQ(failedWith, 1);
  EXPECT_FLOAT_EQ(failTextScale, 0.6f);  // the tubes write their failure smaller than the common 0.7
  ASSERT_TRUE(checked);
  EXPECT_EQ(afterRotations, startRotations);
  EXPECT_EQ(afterPool, startPool);
  EXPECT_EQ(afterTemperature, startTemperature);
  EXPECT_FALSE(litAfter);
  EXPECT_EQ(m.world.timeMultiplier.runSpeed, 1);
  EXPECT_EQ(m.world.flasksBroken, 0);
  EXPECT_EQ(m.mouse.lastClickTime, -1);
  EXPECT_FALSE(clickableAfterAbort);  // an aborted level leaves nothing clickable, the cog included
}

}  // namespace
}  // namespace tubes

namespace tubes {
namespace {

// The time cog's "x1" / "x2" is written in a face with lining figures: its "1" stands as tall as a
// capital and its "x" is a small letter, so the label cannot read as the Roman "XI".
TEST_F(TubesLevel, TheTimeCogsLabelReadsAsTimesOneNotARomanEleven) {
  const auto inkRows = [](const ui::BitmapFont& font, char c) {
    const platform::ImagePtr g = font.glyphImage(static_cast<unsigned char>(c));
    if (!g) return 0;
    const platform::Pixmap& p = g->framePixels(0);
    int top = p.height(), bottom = -1;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if ((p.pixel(x, y) >> 24) >= 128) top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom - top + 1;
  };
  bool looked = false;
  factory.level->onStep = [&](WatchedTubes& t) {
    looked = true;
    const ui::BitmapFont& font = tTubeTimeCog::labelFont();
    const int capital = inkRows(font, 'X');
    ASSERT_GT(capital, 0);
    EXPECT_GE(inkRows(font, '1'), capital * 9 / 10);
    EXPECT_GE(inkRows(font, '2'), capital * 9 / 10);
    EXPECT_LE(inkRows(font, 'x'), capital * 8 / 10);
    t.abortGame();
  };
  EXPECT_EQ(play(factory, 6, 300), app::LEVEL_ABORTED);
  EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace tubes
