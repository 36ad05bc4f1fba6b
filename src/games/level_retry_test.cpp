// Every level kind lost and tried again, through the game's real start-up and screens: its first
// level of the level table, played a little by its solver, is failed for each reason it fails with
// (its row's own, and running out of time when it has a candle); the scroll shows that reason's
// words; Try Again puts back the start the kind set up (at set-up and as play started), from which
// its solver wins the level. A kind whose store snapshots the level before the kind's start fails
// again at once, and a failure whose scroll has no words fails, naming the kind and the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "level/info_scrolls.h"
#include "level/level_types.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "services/screens.h"
#include "ui/drawn_record.h"
#include "ui/gui.h"

namespace games {
namespace {

// The kinds with levels of their own.
std::vector<const LevelKind*> playedKinds() {
  std::vector<const LevelKind*> kinds;
  for (const LevelKind* kind : kLevelKinds)
    if (!kind->keyword.empty() && kind->level) kinds.push_back(kind);
  return kinds;
}

int firstLevelOf(std::string_view keyword) {
  level::tLevelTypes table;
  table.addLines(platform::readTextLines(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin")
                     .value_or(std::vector<std::string>{}));
  int first = 0;
  for (const auto& [name, info] : table.List)
    if (info.levelType == keyword && (first == 0 || info.id < first)) first = info.id;
  return first;
}

// Whether the last frame drew `words`.
bool frameDrew(const std::string& words) {
  const auto& texts = ui::lastDrawnFrame().texts;
  return std::any_of(texts.begin(), texts.end(), [&](const ui::tDrawnText& t) { return t.text == words; });
}

class LevelTryAgain : public testing_support::LevelRunTest, public ::testing::WithParamInterface<const LevelKind*> {
 protected:
  void SetUp() override {
    LevelRunTest::SetUp();
    ui::recordDrawing(true);
  }
  void TearDown() override {
    ui::recordDrawing(false);
    LevelRunTest::TearDown();
  }
};

TEST_P(LevelTryAgain, LostForEachReasonTriedAgainFromItsStartAndWon) {
  const LevelKind& kind = *GetParam();
  const std::string name(kind.controller);
  const int number = firstLevelOf(kind.keyword);
  ASSERT_GT(number, 0) << name << ": no level of " << kind.keyword << " in the level table";
  const std::unique_ptr<tLevelSolver> solver = makeLevelSolver(kind.keyword);
  ASSERT_TRUE(solver) << name << ": its row names no solver";
  std::vector<int> reasons;
  for (const FailureWords& f : kind.failures) reasons.push_back(f.reason);
  if (kind.candle) reasons.push_back(FAIL_OUT_OF_TIME);
  if (reasons.empty()) reasons.push_back(1);

  // Played a little (the solver's first moves) before each loss.
  constexpr int kPlayedBeforeLoss = 90;
  enum class Phase { Playing, Lost, Retried, Winning };
  Phase phase = Phase::Playing;
  std::size_t next = 0;
  int played = 0, retried = 0;
  bool pressed = false;
  std::vector<std::string> faults;
  app::GameScreenFactory factory;
  onFrame = [&](int) {
    if (pressed) platform::injectMouseButton(platform::MouseButton::Left, false);
    pressed = false;
    const auto level = std::dynamic_pointer_cast<tLevelFrame>(app::runningScreens().runningLevel());
    // Its own play: not a stage played before it (the mirror level's lock).
    if (!level || level->activeStage()) {
      solver->onFrame();
      return;
    }
    const bool failed = level->levelStatus == app::LEVEL_FAILED;
    if (phase == Phase::Playing && level->levelStatus == app::LEVEL_PLAYING) {
      if (++played < kPlayedBeforeLoss) {
        solver->onFrame();
        return;
      }
      level->levelFailed(reasons[next]);
      phase = Phase::Lost;
    } else if ((phase == Phase::Lost || phase == Phase::Winning || phase == Phase::Retried) && failed &&
               level->retryAbortVisible == 1) {
      // The scroll has shown whole: its words, the reason's own for the loss the test caused.
      const std::string words = level->infoScroll->scroll ? level->infoScroll->scroll->txt : "";
      if (phase != Phase::Lost) {
        faults.push_back("failed by itself after Try Again " + std::to_string(retried) +
                         (words.empty() ? ", its scroll without words" : " (\"" + words + "\")"));
        level->abortGame();
        return;
      }
      const std::string expected(failureWords(kind, reasons[next]));
      if (expected.empty() || words != expected || !frameDrew(words))
        faults.push_back("failed for reason " + std::to_string(reasons[next]) + ", the scroll drew \"" + words + "\"" +
                         (expected.empty() ? ": its row's failures give that reason no words" : ""));
      const auto retry = ui::gui().button.find(ui::GADGET_RETRY);
      if (!retry) {
        faults.push_back("no Try Again");
        level->abortGame();
        return;
      }
      platform::injectMouseMove(retry->x + retry->width * retry->scale / 2, retry->y);
      platform::injectMouseButton(platform::MouseButton::Left, true);
      pressed = true;
      ++retried;
      phase = Phase::Retried;
    } else if (phase == Phase::Retried && level->levelStatus == app::LEVEL_PLAYING && level->retryAbortVisible == 0) {
      played = 0;
      phase = ++next < reasons.size() ? Phase::Playing : Phase::Winning;
    } else if (phase == Phase::Winning && level->levelStatus == app::LEVEL_PLAYING) {
      solver->onFrame();
    }
  };
  const std::optional<int> outcome = play(factory, number, 40000);
  for (const std::string& f : faults) ADD_FAILURE() << name << " (level " << number << "): " << f;
  EXPECT_EQ(retried, static_cast<int>(reasons.size())) << name << ": lost and tried again";
  EXPECT_EQ(outcome, app::LEVEL_COMPLETE) << name << ": not won by its solver after Try Again";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LevelTryAgain, ::testing::ValuesIn(playedKinds()),
                         [](const ::testing::TestParamInfo<const LevelKind*>& info) {
                           return std::string(info.param->controller);
                         });

}  // namespace
}  // namespace games
