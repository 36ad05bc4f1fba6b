// The time-trial part of the match-three level: the five best times on the HUD, struck off as the
// stopwatch passes them, the Restart button and the award.
#include <algorithm>
#include <climits>

#include "services/globals.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "games/matchthree/match_three.h"
#include "help/help_system.h"
#include "level/best_times.h"
#include "level/casual_timer.h"
#include "level/info_scrolls.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {

void tMatchThree::getCasualTimes() {
  // A place with no stored time can never be passed and shows no text.
  level::tHighScore empty;
  empty.time = INT_MAX;
  casualAwardTime.fill(empty);
  if (!timeTrial() || !app::currentPlayer) return;
  const std::vector<level::tHighScore>* rows =
      level::highScoreHandler().list(app::currentPlayer->lastCasualLevelPlayed);
  if (!rows) return;
  for (std::size_t i = 0; i < std::min<std::size_t>(rows->size(), casualAwardTime.size()); ++i)
    casualAwardTime[i] = (*rows)[i];
}

void tMatchThree::getCasualTextboxes() {
  if (!timeTrial()) return;
  for (std::size_t i = 0; i < casualTimeTextbox.size(); ++i) {
    casualTimeTextbox[i] = ui::gui().textbox.find(HUD_BEST_TIME_FIRST + static_cast<int>(i), true);
    if (casualTimeTextbox[i]) casualTimeTextbox[i]->text = casualAwardTime[i].displayTime;
  }
}

void tMatchThree::updateCasualTimeDisplays() {
  if (!timeTrial() || !bestTimeIcons || !level::casualTimer) return;
  const std::int64_t seconds = level::casualTimer->timeElapsed / 10;
  for (std::size_t i = 0; i < casualAwardTime.size(); ++i) {
    if (seconds < casualAwardTime[i].time || bestTimeIcons->isActive[i] == 0) continue;
    if (i == 0) {
      ui::gui().button.show(ui::GADGET_RESTART, false);
      startEffect(particleManager, "restart", 755, 65, 0);
      playSound("sndCasualRestart", 1, 1);
      help::helpSystem().fireEvent(HELP_M3_TT_BEST_LOST, 0);
    }
    playSound("sndAwardLost", 1, 1);
    if (casualTimeTextbox[i]) casualTimeTextbox[i]->enabled = 0;
    bestTimeIcons->isActive[i] = 0;
    bestTimeIcons->checkStar();
  }
}

void tMatchThree::giveAward() {
  if (!timeTrial()) return;
  ui::gui().button.hide(ui::GADGET_RESTART, true);
  // Only a time the stopwatch really measured can earn an award.
  if (!level::casualTimer || level::casualTimer->timeIsValid != 1 || !app::currentPlayer) return;
  const int award = level::highScoreHandler().hasPlayerGotNewReward(level::casualTimer->timeElapsed,
                                                                    app::currentPlayer->lastCasualLevelPlayed);
  if (award >= 1 && award <= 3) infoScroll->setAward(award);
}

void tMatchThree::playSound(const char* field, float volume, float rate) {
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(field), volume, rate);
}

}  // namespace games
