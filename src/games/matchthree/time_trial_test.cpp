// Time-trial play of the match-three level on the harness: the stopwatch, the best times struck off,
// Restart, the award and the time entered in the best-time table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "games/matchthree/match_three_test_support.h"
#include "audio/music_handler.h"
#include "level/best_times.h"
#include "services/user_files.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "level/info_scrolls.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

class TimeTrial : public testing_support::LevelRunTest {
 protected:
  WatchedFactory factory;
  app::UserFiles files_;

  // The best-time tables as the run left them in the data folder.
  std::shared_ptr<level::tHighScoreHandler> savedTables() {
    std::vector<std::string> lines;
    std::ifstream list(std::string(QH_SOURCE_DIR) + "/content/data/miscdata/casual.bin");
    for (std::string line; std::getline(list, line);) lines.push_back(line);
    return level::tHighScoreHandler::Init(std::make_shared<level::tCasualLevelCache>(lines),
                                          root_.str() + "/Orvellan/Quillhaven/hiscores.bin", files_);
  }
  // Clicks the scroll once, after its stinger sound has played. It returns true only on the step
  // that clicked.
  static bool leaveScroll(WatchedMatchThree& m, bool& leaving) {
    if (leaving || !m.infoScroll->stinger || m.infoScroll->stinger->soundPlayed != 1) return false;
    m.clicks.click(300, 300);
    leaving = true;
    return true;
  }
};

TEST_F(TimeTrial, SolverWinsOnTheStopwatchAndTheTimeTakesItsPlaceWithTheAward) {
  casualLevel = 1;
  matchthree::tSolverDriver driver;
  int expectedPlace = -1, award = -2;
  std::int64_t tenths = -1;
  bool leaving = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    // Every step checks that the level runs as a time trial.
    ASSERT_TRUE(m.timeTrial());
    if (m.levelStatus == app::LEVEL_PLAYING) {
      // While the level is being played the solver driver makes the moves; nothing else happens in
      // those steps.
      m.drive(driver);
      return;
    }
    // The first step after play ends captures the time and the award, while the scroll is still
    // up.
    if (tenths < 0) {
      tenths = level::casualTimer->timeElapsed;
      EXPECT_EQ(level::casualTimer->timeIsValid, 1);
      EXPECT_EQ(level::casualTimer->isRunning, 0);
      // The clock counts tenths while the table takes whole seconds, so 1234 tenths is checked as
      // 123 seconds.
      expectedPlace = level::highScoreHandler().checkTime(static_cast<int>(tenths / 10), 1);
      // -3 marks that no reward item exists, kept apart from an award type of -1.
      award = m.infoScroll->casualRewardItem ? m.infoScroll->casualRewardItem->awardType : -3;
    }
    leaveScroll(m, leaving);
  };
  EXPECT_EQ(play(factory, 1, 30000), app::LEVEL_COMPLETE);
  ASSERT_GT(tenths, 0);
  ASSERT_GE(expectedPlace, 1);
  // The top three places earn the award of the same number; lower places expect an award type of
  // -1.
  EXPECT_EQ(award, expectedPlace <= 3 ? expectedPlace : -1);
  const auto tables = savedTables();
  // The saved table keeps only five places, so a lower place must not appear in it.
  EXPECT_EQ(tables->getPositionInList("Tester", 1), expectedPlace <= 5 ? expectedPlace : -1);
  std::printf("time-trial level 1 won in %lld tenths, place %d\n", static_cast<long long>(tenths), expectedPlace);
}

TEST_F(TimeTrial, PassedTimesAreStruckOffAndRestartGivesThemBack) {
  casualLevel = 1;
  int stage = 0;
  int restartStep = -1;
  // The three snapshots are taken just short of the best time, past four best times just before
  // Restart, and a few steps after Restart.
  std::vector<int> activeAfter[3];
  std::vector<int> enabledAfter[3];
  bool restartShown = false, restartHiddenAfter = false, clockStoppedAfter = false;
  auto snapshot = [](WatchedMatchThree& m, std::vector<int>& active, std::vector<int>& enabled) {
    for (int i = 0; i < 5; ++i) {
      active.push_back(m.bestTimeIcons->isActive[static_cast<std::size_t>(i)]);
      enabled.push_back(m.casualTimeTextbox[static_cast<std::size_t>(i)]->enabled);
    }
  };
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (m.steps < 20) return;
    const auto& times = m.casualAwardTime;
    if (stage == 0) {
      // Award times are in seconds and the clock is in tenths, hence the factor 10; minus 1 is one
      // tenth short.
      level::casualTimer->timeElapsed = times[0].time * 10 - 1;  // a tenth short of the best time
      stage = 1;
    } else if (stage == 1) {
      snapshot(m, activeAfter[0], enabledAfter[0]);
      level::casualTimer->timeElapsed = times[0].time * 10;  // equal does not beat it
      stage = 2;
    } else if (stage == 2) {
      const auto button = ui::gui().button.find(ui::GADGET_RESTART, true);
      restartShown = button && button->visible == 1;
      // Half a second past the fourth best time, so the first four are struck off and only the
      // fifth stays active.
      level::casualTimer->timeElapsed = times[3].time * 10 + 5;
      stage = 3;
    } else if (stage == 3 && ui::gui().button.find(ui::GADGET_RESTART, true)->btnAlpha >= 1) {
      snapshot(m, activeAfter[1], enabledAfter[1]);
      m.clickButton(ui::GADGET_RESTART);
      restartStep = m.steps;
      stage = 4;
    } else if (stage == 4 && m.steps > restartStep + 2) {
      snapshot(m, activeAfter[2], enabledAfter[2]);
      const auto button = ui::gui().button.find(ui::GADGET_RESTART, true);
      restartHiddenAfter = !button || button->visible == 0;
      // Restart must leave the clock stopped and at zero.
      clockStoppedAfter = level::casualTimer->isRunning == 0 && level::casualTimer->timeElapsed == 0;
      m.abortGame();
      stage = 5;
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  ASSERT_EQ(stage, 5);
  EXPECT_EQ(activeAfter[0], (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(enabledAfter[0], (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_TRUE(restartShown);
  EXPECT_EQ(activeAfter[1], (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(enabledAfter[1], (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(activeAfter[2], (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(enabledAfter[2], (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_TRUE(restartHiddenAfter);
  EXPECT_TRUE(clockStoppedAfter);
}

// Try Again after running out of time deals a new board but leaves the music as the failure left it
// (fading out, not started again from silence).
TEST_F(TimeTrial, TryAgainDoesNotRestartTheMusic) {
  casualLevel = 1;
  int retryStep = -1;
  std::uint8_t fadingAfter = audio::FADE_IN;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    // Emptying the candle at step 20 makes the level fail on time and offer Try Again.
    if (m.steps == 20) level::candleTimer->timeRemaining = 0;
    if (retryStep < 0 && m.retryAbortVisible == 1) {
      m.clickButton(ui::GADGET_RETRY);
      retryStep = m.steps;
    } else if (retryStep >= 0 && m.steps == retryStep + 2) {
      // The music state is read two steps after Try Again; anything but a fade-in passes.
      fadingAfter = audio::musicHandler->fading;
      m.abortGame();
    }
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_ABORTED);
  ASSERT_GE(retryStep, 0);
  EXPECT_NE(fadingAfter, audio::FADE_IN);
}

TEST_F(TimeTrial, AWinWithoutTheClockRunningEarnsNoAwardAndNoPlace) {
  casualLevel = 1;
  int award = -2;
  bool leaving = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (m.steps == 20 && m.levelStatus == app::LEVEL_PLAYING) {
      ASSERT_EQ(level::casualTimer->isRunning, 0);  // no board click yet
      // Clearing all blocks wins the level without any board click, so the stopwatch never starts.
      m.board.remainingTiles = 0;
    } else if (m.levelStatus == app::LEVEL_COMPLETE && award == -2) {
      award = m.infoScroll->casualRewardItem ? m.infoScroll->casualRewardItem->awardType : -3;
    }
    if (m.levelStatus != app::LEVEL_PLAYING) leaveScroll(m, leaving);
  };
  EXPECT_EQ(play(factory, 1, 3000), app::LEVEL_COMPLETE);
  // Without a running clock there is no award, and no place in the saved table.
  EXPECT_EQ(award, -1);
  EXPECT_EQ(savedTables()->getPositionInList("Tester", 1), -1);
}

}  // namespace
}  // namespace games
