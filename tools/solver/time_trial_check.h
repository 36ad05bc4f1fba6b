#pragma once
// qh-solve's check of a time-trial win: the time the stopwatch measured must earn the award its place
// in the level's best-time table gives (gold, silver, bronze for places 1 to 3), and after the run
// the table saved in the data folder must hold the player's name and that time at that place.
#include <cstdint>
#include <memory>
#include <string>

#include "services/globals.h"
#include "services/screens.h"
#include "level/best_times.h"
#include "services/user_files.h"
#include "level/casual_timer.h"
#include "level/info_scrolls.h"
#include "run_checks.h"

class TimeTrialCheck {
 public:
  TimeTrialCheck(int level, std::string player) : level_(level), player_(std::move(player)) {}

  // Called after every presented frame: once the level is won, notes the place the measured time
  // earns (before the run enters it) and the award the level-end scroll shows.
  void onFrame() {
    const std::shared_ptr<app::tLevelScreen>& screen = app::runningScreens().runningLevel();
    if (!screen || screen->levelStatus != app::LEVEL_COMPLETE || !level::casualTimer) return;
    if (tenths_ < 0) {
      tenths_ = level::casualTimer->timeElapsed;
      timeValid_ = level::casualTimer->timeIsValid == 1;
      place_ = level::highScoreHandler().checkTime(static_cast<int>(tenths_ / 10), level_);
      const int before = level::highScoreHandler().getPositionInList(player_, level_);
      expectedAward_ = (before == -1 || place_ <= before) && place_ >= 1 && place_ <= 3 ? place_ : -1;
      cache_ = level::highScoreHandler().levelCache;
      tablePath_ = level::highScoreHandler().filePath;
    }
    const auto& scroll = screen->infoScroll;
    if (scroll && scroll->casualRewardItem) award_ = scroll->casualRewardItem->awardType;
  }

  // After the run: empty when the win was measured, awarded and entered as it should be, else what
  // went wrong.
  std::string fault() const {
    if (tenths_ < 0) return "the level was never seen won";
    if (!timeValid_ || tenths_ <= 0) return "the stopwatch did not measure the win";
    if (award_ != expectedAward_)
      return "award " + std::to_string(award_) + " for place " + std::to_string(place_) + ", expected " +
             std::to_string(expectedAward_);
    app::UserFiles files;
    const auto saved = level::tHighScoreHandler::Init(cache_, tablePath_, files);
    return solver::bestTimeEntryFault(*saved, level_, player_, place_, tenths_);
  }
  int place() const { return place_; }
  int award() const { return award_; }

 private:
  int level_;
  std::string player_;
  std::int64_t tenths_ = -1;
  bool timeValid_ = false;
  int place_ = -1, expectedAward_ = -1, award_ = -1;
  std::shared_ptr<level::tCasualLevelCache> cache_;
  std::string tablePath_;
};
