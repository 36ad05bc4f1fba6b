#include "level/pauser.h"

#include <algorithm>
#include <string>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/screens.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "platform/display.h"
#include "platform/events.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"

namespace ui {

tPauseMusic::tPauseMusic() { music = platform::loadMusicBank(std::string(app::assetPrefix) + "music/pause.ogg"); }

void tPauseMusic::start() {
  if (channel && channel->isPlaying()) return;
  channel = platform::cueMusic(music, true);
  if (!channel) return;
  channel->setVolume(volume);
  platform::resumeSoundChannel(channel);
}

void tPauseMusic::Stop() {
  if (!channel) return;
  channel->stop();
  channel.reset();
}

void tPauseMusic::Update() {
  if (!channel || !channel->isPlaying()) return;
  const float master = audio::musicHandler
                           ? audio::musicHandler->masterVolume()
                           : std::clamp(static_cast<float>(app::gameStats.sound.musicVolume) / 10.0f, 0.0f, 1.0f);
  channel->setVolume(volume * master);
}

tPauser::tPauser() {
  bkgImage = platform::loadImage(std::string(app::assetPrefix) + "graphics/backgrounds/paused.png",
                                 platform::ImageFlags::Default);
  // Stretched over the screen from its corner, whatever the automatic centring switch says.
  platform::setImageHandle(bkgImage, 0, 0);
}

void tPauser::pause() {
  Paused = 1;
  app::globals().paused = true;
  if (audio::musicHandler) audio::musicHandler->setPause(1);
  audio::tAudio::pauseSounds();
  pauseMusic.start();

  roottimer_tickHolder = app::frameTimer().ticks();
  candle_.reset();
  casual_.reset();
  // The candle and the stopwatch are the running level's only while a level runs: on the map, in
  // the trophy room or a cut-scene the globals still hold the last level's, which stay untouched.
  if (app::runningScreens().runningLevel()) {
    if (level::candleTimer) {
      candle_ = level::candleTimer;
      candletimer_tickholder = level::candleTimer->Timer.ticks();
    }
    if (level::casualTimer) {
      casual_ = level::casualTimer;
      casualtimer_tickholder = level::casualTimer->timer.ticks();
    }
  }

  if (tMenuPage* page = gui().page(PAGE_PAUSED)) page->show(false, true, false, true);
  cachedMouseState = mousePointer().Status;
  cachedMouseEffects = mousePointer().wandEffects;
  mousePointer().SetStatus(POINTER_ARROW, 1);
}

namespace {

// Resets the running screen's clock and shows its HUD page again; the first set global wins.
void resumeRunningScreen() {
  app::RunningScreens& s = app::runningScreens();
  auto reshow = [](app::tScreen& screen, int pageId) {
    // No step runs for the time spent paused: the clock restarts from now, the step running now
    // (the one that continues) counting as now's step, and steps still due in this pass (a stall
    // just before "Continue") are dropped. So the next pass runs one step, not a catch-up.
    screen.timing.resetTiming();
    screen.timing.advanceStep();
    screen.timing.SU = std::min(screen.timing.SU, screen.timing.SUticks);
    if (tMenuPage* page = gui().page(pageId)) page->show(true, false, false, true);
  };
  if (auto stage = s.playedStage()) return reshow(*stage, stage->hudPage());
  if (s.overviewMap) return reshow(*s.overviewMap, PAGE_MAP);
  if (s.trophyRoom) return reshow(*s.trophyRoom, PAGE_TIMETRIAL);
  if (s.cutScene) return reshow(*s.cutScene, PAGE_CUTSCENE);
}

}  // namespace

void tPauser::unpause() {
  platform::postEvent(platform::EventId::WindowActivate);
  platform::postEvent(platform::EventId::AppResume);
  Paused = 0;
  app::globals().paused = false;
  pauseMusic.Stop();
  audio::tAudio::resumeSounds();
  if (audio::musicHandler) audio::musicHandler->setPause(0);
  resumeRunningScreen();
  candle_.reset();
  casual_.reset();
  mousePointer().SetStatus(cachedMouseState, cachedMouseEffects);
}

void tPauser::Update(int levelStatus) {
  if (levelStatus == 0 && Paused == 1) {
    app::frameTimer().setTicks(roottimer_tickHolder);
    // Only the clocks the pause froze, and only while they still belong to the running level.
    if (auto candle = candle_.lock(); candle && candle == level::candleTimer) {
      candle->Timer.setTicks(candletimer_tickholder);
    }
    if (auto casual = casual_.lock(); casual && casual == level::casualTimer) {
      casual->timer.setTicks(casualtimer_tickholder);
    }
  }
  if (Paused == 1 && gui().leftClicked()) parseGUI();
  const platform::EventId event = platform::currentEvent();
  if (event == platform::EventId::AppSuspend && getLevelStatus() == 0) {
    if (Paused == 0) pause();
    if (pauseMusic.channel && pauseMusic.channel->isPlaying()) pauseMusic.channel->pause();
  }
  if (event == platform::EventId::AppResume) {
    if (pauseMusic.channel && !pauseMusic.channel->isPlaying()) platform::resumeSoundChannel(pauseMusic.channel);
  }
  pauseMusic.Update();
}

void tPauser::drawBackground() const {
  if (Paused != 1) return;
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(1);
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::drawImageRect(bkgImage, 0, 0, 800, 600, 0);
}

void tPauser::parseGUI() {
  const tGUIParser& p = gui().parser;
  if (p.hoverSlider && p.hoverSlider->enabled) gui().playSound(GuiSound::Click, 1, 1);
  if (p.hoverButton && p.hoverButton->enabled) gui().playSound(GuiSound::Click, 1, 1);
  if (p.hoverCheckbox && p.hoverCheckbox->enabled) gui().playSound(GuiSound::Click, 1, 1);
  if (p.hoverGadgetType == ui::GadgetKind::Button && p.hoverButton) {
    const int id = p.hoverButton->gadgetID;
    if (id == GADGET_PAUSE_EXIT) {
      abortStage();
      unpause();
    } else if (id == GADGET_PAUSE_CONTINUE) {
      unpause();
    }
  } else if (p.hoverGadgetType == ui::GadgetKind::Slider && p.hoverSlider) {
    const int id = p.hoverSlider->gadgetID;
    if (id == GADGET_PAUSE_EFFECTS_VOLUME) {
      app::gameStats.sound.effectsVolume = gui().slider.getValue(id);
      gui().textbox.setText(647, volumeText(app::gameStats.sound.effectsVolume));
    } else if (id == GADGET_PAUSE_MUSIC_VOLUME) {
      app::gameStats.sound.musicVolume = gui().slider.getValue(id);
      gui().textbox.setText(649, volumeText(app::gameStats.sound.musicVolume));
    }
  }
}

int tPauser::getLevelStatus() {
  const app::RunningScreens& s = app::runningScreens();
  if (s.overviewMap) return s.overviewMap->nodeClicked > -1 ? 1 : 0;
  if (s.trophyRoom) return s.trophyRoom->nodeClicked > -1 || s.trophyRoom->RETURN_TO_FRONTEND > 0 ? 1 : 0;
  if (auto stage = s.playedStage()) return stage->levelStatus;
  if (s.cutScene) return s.cutScene->levelStatus;
  return 0;
}

void tPauser::abortStage() {
  const app::RunningScreens& s = app::runningScreens();
  if (s.overviewMap && s.overviewMap->RETURN_TO_FRONTEND == 0) s.overviewMap->RETURN_TO_FRONTEND = 1;
  if (s.trophyRoom && s.trophyRoom->RETURN_TO_FRONTEND == 0) s.trophyRoom->RETURN_TO_FRONTEND = 1;
  if (auto stage = s.playedStage()) stage->abortGame();
  if (s.cutScene) s.cutScene->abortGame();
}

}  // namespace ui
