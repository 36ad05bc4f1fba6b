/*
 * Runs the part of a puzzle level screen that every kind shares. It sets up the parameters,
 * background, border, weather, sounds, music, candle timer and HUD page, and refuses a level whose
 * file fails the checks. It then runs the play loop, whose step stages and draw layers come in the
 * order the kind's row lists them. initialise runs setUpCommon and then the kind's buildLevel,
 * turning a tLevelFileError into loadError. Play either shows the error screen or plays until the
 * end state reaches END_DONE and the music has stopped. The end state moves END_PLAYING →
 * END_LEAVING → END_FADING → END_DONE through endOfGameChecker and parseGUI, and the frame shares
 * global objects: level parameters, candle timer, music handler and full-screen fader.
 */
#include "games/level_frame.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/game_modes.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "help/help_highlight.h"
#include "help/highlight_generators.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "level/info_scrolls.h"
#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "level/retry.h"
#include "level/screen_border.h"
#include "level/weather.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/input.h"
#include "ui/background_image.h"
#include "ui/bitmap_font.h"
#include "ui/text_cutter.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"
#include "platform/fatal.h"

namespace games {
namespace {

// Says on screen that the level cannot be played and why, until a click, a key or about five
// seconds have passed.
class tLevelErrorScreen : public app::tScreen {
 public:
  explicit tLevelErrorScreen(const std::string& problem) : lines_(ui::tTextCutter::chopText(problem, 640, 0.4f)) {}
  int Play() override {
    ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
    app::runScreenLoop(*this);
    return 0;
  }
  void updateLogic() override {
    ui::mousePointer().Update();
    ++steps_;
    // A left click or any key sets the count to its limit, so the loop ends at the next check;
    // otherwise it ends after 300 steps.
    if (platform::mouseHit(platform::MouseButton::Left) > 0 || platform::getChar() != 0) steps_ = kSteps;
  }
  void drawScreen() override {
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawColor(255, 235, 190);
    platform::setDrawAlpha(1);
    platform::setDrawScale(0.6f, 0.6f);
    ui::gothFont.text("This level cannot be played.", 400, 270, 1);
    platform::setDrawScale(0.4f, 0.4f);
    float y = 320;
    for (const ui::tTextLine& line : lines_) {
      ui::gothFont.text(line.txt, 400, y, 1);
      y += 24;
    }
    // Scale and colour are restored so that drawing after this screen does not inherit them.
    platform::setDrawScale(1, 1);
    platform::setDrawColor(255, 255, 255);
    ui::mousePointer().Draw(1.0f);
  }
  bool loopDone() const override { return steps_ >= kSteps; }

 private:
  static constexpr int kSteps = 300;
  std::vector<ui::tTextLine> lines_;
  int steps_ = 0;
};

// The draw state each of a kind's layers starts from: the default, at the frame's origin.
void startKindLayer() {
  // Only the origin is carried over, so a kind's layer never inherits blend, colour or scale left
  // by an earlier layer.
  platform::DrawState state;
  const platform::PointF origin = platform::getDrawOrigin();
  state.originX = origin.x;
  state.originY = origin.y;
  platform::setDrawState(state);
}

}  // namespace

// The order decides which message is reported: a missing file, then a level not in the table, then
// a problem found while parsing, then a missing candle key. An empty string means the level
// passed.
std::string checkCommonParameters(const level::tLevelParameters& p, const LevelKind& kind) {
  if (!p.fileFound) return "the level file is missing";
  if (p.general.levelName.empty()) return "the level is not in the level table";
  if (!p.problem.empty()) return p.problem;
  if (std::string missing = p.missingKey(kind.candle); !missing.empty()) return missing;
  // A play area may reach past the screen (FRAMEWIDTH defaults to 800 whatever FRAMEX is); each kind
  // refuses the pieces of its own that would lie where they cannot be reached.
  return {};
}

// Visibility and alpha are set together, so the button appears with no fade; a button already in
// that state is left alone.
void showAtOnce(ui::tGUIButton& button) {
  if (button.visible == 1) return;
  button.visible = 1;
  button.btnAlpha = 1;
}

void hideAtOnce(ui::tGUIButton& button) {
  if (button.visible == 0) return;
  button.visible = 0;
  button.btnAlpha = 0;
}

// The back button ends 50 left of the border's centre and the retry button starts 50 right of it.
// With centre 400 and a back button 100 wide at scale 1, back sits at x 250 and retry at x 450.
// Both stay hidden until a failure offers them.
void setHudStates(const LevelKind& kind, ui::tMenuPage& page) {
  const ui::tGUI& gui = ui::gui();
  const float centreX = gui.levelBorderCentreX ? gui.levelBorderCentreX() : 400.0f;
  if (const auto back = page.button(ui::GADGET_BACK_TO_MAP)) {
    back->x = centreX - 50 - back->width * back->scale;
    back->visible = 0;
  }
  if (const auto retry = page.button(ui::GADGET_RETRY)) {
    retry->x = centreX + 50;
    retry->visible = 0;
  }
  if (const auto help = page.button(kind.helpGadget)) help->enabled = 1;
  // The kind's own page states are applied last, so they can override the common ones.
  if (kind.pageStates) kind.pageStates(page);
}

// values_ starts as an empty parameter set, so it is never null before setUpCommon replaces it.
tLevelFrame::tLevelFrame(const LevelKind& levelKindRow)
    : kind(levelKindRow), values_(std::make_shared<level::tLevelParameters>()) {}

tLevelFrame::~tLevelFrame() = default;

int tLevelFrame::helpButtonEvent() const { return kind.helpEvent; }

void tLevelFrame::checkParameters(const level::tLevelParameters&) const {}

void tLevelFrame::Load(int) {}

level::tLevelFileError tLevelFrame::levelError(std::string_view problem) const {
  return values_->error(level::levelFileName(app::gameStats.levelNumber), problem);
}

// The message is stored in loadError, which makes Play show the error screen instead of playing.
void tLevelFrame::refuseLevel(const level::tLevelFileError& error) {
  // A kind's check of a value knows its key, not its line.
  loadError = values_->located(error).what();
  // Whether the error is a clash is kept alongside the message.
  loadClash = error.clash();
  platform::printError("Quillhaven: Glimmerlore: level %d cannot be played: %s.", app::gameStats.levelNumber,
                       loadError.c_str());
}

void tLevelFrame::setUpCommon() {
  const int levelNumber = app::gameStats.levelNumber;
  // Handlers from a previous level are cleared before any sound of this level is created.
  audio::tAudio::clearHandlerList();
  ui::loader().loaderStart();
  // A section read before the parameters is refused after their checks, whose messages say more
  // (a missing file, a level not in the table).
  std::exception_ptr earlyLoad;
  // An exception from an early Load is held and rethrown only after the common and kind checks. A
  // missing file therefore reports "the level file is missing", not a section error.
  if (kind.loadsBeforeParameters) {
    try {
      Load(levelNumber);
    } catch (...) {
      earlyLoad = std::current_exception();
    }
  }
  // The global level::levelParameters points at the same object as values_.
  values_ = level::tLevelParameters::Create(levelNumber);
  level::levelParameters = values_;
  const level::tLevelParameters& p = *values_;
  // The thrown tLevelFileError is caught in initialise and becomes loadError.
  if (std::string problem = checkCommonParameters(p, kind); !problem.empty()) throw levelError(problem);
  checkParameters(p);
  if (earlyLoad) std::rethrow_exception(earlyLoad);
  if (!kind.loadsBeforeParameters) Load(levelNumber);
  // The archives are read as the level is built; one that cannot be read sends the player back now.
  for (std::string_view archive :
       {std::string_view("fx/infoscroll.fx"), kind.effectArchives[0], kind.effectArchives[1]}) {
    if (archive.empty()) continue;
    if (std::string problem = particles::effectArchiveProblem(archive); !problem.empty())
      throw level::tLevelFileError("", 0, "", problem);
  }
  ui::loader().setProgress(10);

  FULLSCREENFADER = std::make_shared<ui::tFullScreenFader>();
  background =
      ui::tBackgroundImage::loadBKG(std::string(app::assetPrefix) + "graphics/backgrounds/" + p.general.backgroundfile);
  const auto& fader = background->fader;
  const level::tFrameParameters& f = p.gameFrame;
  border = tScreenBorder::Init(fader, 1, static_cast<float>(f.xOrigin), static_cast<float>(f.yOrigin),
                               static_cast<float>(f.Width), static_cast<float>(f.Height));
  // A weather kind gets the weather object from the level's weather bits, plus its own weather
  // sound bank with 4 channels.
  if (kind.weather) {
    weather = level::tWeather::init(p.general.weatherType, fader);
    weather->sound = audio::tAudio::init(audio::AREA_WEATHER, 4);
  }
  infoScroll = tInfoScrolls::Init(fader);
  sound = audio::tAudio::init(kind.bank.area, kind.soundChannels);
  audio::musicHandler = audio::tMusicHandler::Init(p.general.musicFile);
  ui::loader().setProgress(30);
  // A kind with pageInPlay shows its page in Play instead.
  if (!kind.pageInPlay) showHudPage();
  // The candle timer is created for the level's candle type, reset to its time, and given a
  // display on the kind's page.
  if (kind.candle) {
    level::candleTimer = level::tCandleTimer::Create(p.candleTimer.candleType, fader);
    level::candleTimer->reset(p.candleTimer.candleTime);
    timerDisplay = level::tTimerDisplay::Init(fader, kind.page);
  }
  ui::loader().setProgress(50);
}

// Only tLevelFileError is caught; any other exception propagates. The help system is set up only
// for a level that loaded.
void tLevelFrame::initialise() {
  try {
    setUpCommon();
    buildLevel();
  } catch (const level::tLevelFileError& error) {
    refuseLevel(error);
  }
  if (loadError.empty()) {
    help::helpSystem().setFader(helpFader());
    help::helpSystem().setStance(help::helpSystem().stanceClearOf(helpKeepClear()));
  }
  ui::loader().setProgress(100);
}

std::shared_ptr<ui::tScreenFader> tLevelFrame::helpFader() const { return background->fader; }

// A refused level is cleaned up, its error screen is shown, and LEVEL_NOT_LOADED is returned.
int tLevelFrame::Play() {
  if (!loadError.empty()) {
    cleanUp();
    tLevelErrorScreen(loadError).Play();
    return LEVEL_NOT_LOADED;
  }
  ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
  if (kind.pageInPlay) showHudPage();
  app::frameTimer().setTicks(0);
  background->fader->setFadeValue(1.0f);
  FULLSCREENFADER->fadeIn(0.02f);
  startPlay();
  // The snapshot of the level as the kind has set it up, start state and all.
  dataStore = makeStore();
  audio::musicHandler->start(0.01f, 1);
  if (kind.startEvent > 0) help::helpSystem().fireEvent(kind.startEvent, 0);
  // The mouse is flushed so that a click from the previous screen is not taken as a click in play.
  ui::gui().mouseFlush();
  app::runScreenLoop(*this);
  afterLoop();
  cleanUp();
  return levelStatus;
}

void tLevelFrame::showHudPage() {
  ui::tMenuPage& page = ui::gui().menupage.at(static_cast<std::size_t>(kind.page));
  setHudStates(kind, page);
  page.show(true, true, true, false);
}

// The loop waits for the music channel to be released as well, so the music fade finishes before
// the screen ends.
bool tLevelFrame::loopDone() const { return RETURN_TO_MAP >= END_DONE && !audio::musicHandler->channel; }

std::shared_ptr<ui::tScreenFader> tLevelFrame::highlightFader() const { return background->fader; }

bool tLevelFrame::runStep(const RowEntry<StepStage>& entry) {
  switch (entry.stage) {
    case StepStage::Pointer:
      ui::mousePointer().Update();
      break;
    case StepStage::Music:
      audio::musicHandler->Update();
      break;
    case StepStage::Pauser:
      ui::pauser().Update(levelStatus);
      break;
    case StepStage::Gui:
      ui::gui().update();
      break;
    case StepStage::WeatherSound:
      if (weather) weather->updateSound();
      break;
    case StepStage::PausedEnd:
      return !(ui::pauser().Paused);
    case StepStage::ParseGui:
      parseGUI();
      break;
    case StepStage::ScreenFader:
      FULLSCREENFADER->update();
      break;
    case StepStage::BackgroundFader:
      background->fader->update();
      break;
    case StepStage::Candle:
      if (kind.candle) level::candleTimer->Update();
      break;
    case StepStage::TimerDisplay:
      if (timerDisplay) timerDisplay->Update();
      break;
    case StepStage::Weather:
      if (weather) weather->Update();
      break;
    case StepStage::Scroll:
      infoScroll->Update();
      break;
    case StepStage::Kind:
      updateKind(entry.kindStage);
      break;
    case StepStage::LevelDone:
      // The level-done check runs only while playing, so a level that has ended is not ended
      // again.
      if (levelStatus == app::LEVEL_PLAYING) isLevelDone();
      break;
    case StepStage::EndOfGame:
      endOfGameChecker();
      break;
    case StepStage::Help:
      help::helpSystem().Update();
      break;
  }
  return true;
}

void tLevelFrame::updateLogic() {
  stepStarting();
  for (const RowEntry<StepStage>& stage : kind.step) {
    if (!runStep(stage)) break;
  }
  stepDone();
}

void tLevelFrame::runDraw(const RowEntry<DrawStage>& layer, bool paused) {
  switch (layer.stage) {
    case DrawStage::Background:
      background->draw();
      break;
    case DrawStage::Weather:
      if (weather) weather->Draw(true, true);
      break;
    case DrawStage::Kind:
      startKindLayer();
      drawKind(layer.kindStage);
      break;
    case DrawStage::KindUnpaused:
      // Kind layers marked unpaused are skipped while the pauser is paused.
      if (paused) break;
      startKindLayer();
      drawKind(layer.kindStage);
      break;
    case DrawStage::Border:
      border->draw();
      break;
    case DrawStage::Candle:
      if (kind.candle) level::candleTimer->Draw();
      break;
    case DrawStage::Hud:
      ui::gui().Draw(background->fader->alpha, ui::PAGE_PAUSED);
      break;
    case DrawStage::TimerDisplay:
      if (timerDisplay) timerDisplay->Draw();
      break;
    case DrawStage::HelpBoxes:
      help::helpSystem().highlight->Draw(highlightFader());
      break;
    case DrawStage::HelpBubble:
      help::helpSystem().Draw();
      break;
    case DrawStage::Scroll:
      infoScroll->Draw();
      break;
    case DrawStage::PauseBackdrop:
      ui::pauser().drawBackground();
      break;
    case DrawStage::Page:
      ui::gui().Draw(background->fader->alpha, kind.page);
      break;
    case DrawStage::WindowBox:
      if (ui::gui().maximize) ui::gui().maximize->draw();
      break;
    case DrawStage::ScreenFader:
      FULLSCREENFADER->Draw();
      break;
    case DrawStage::Pointer:
      ui::mousePointer().Draw(1.0f);
      break;
  }
}

void tLevelFrame::drawScreen() {
  // Paused is read once, so every layer of a frame agrees on it.
  const bool paused = ui::pauser().Paused;
  frameStarting();
  for (const RowEntry<DrawStage>& layer : kind.draw) runDraw(layer, paused);
  frameDone();
}

// The kind's own words for the failure reason come first; otherwise the shared scroll message for
// a failed level is used.
std::string_view failureWords(const LevelKind& kind, int reason) {
  for (const FailureWords& f : kind.failures)
    if (f.reason == reason) return f.words;
  return scrollMessage(app::LEVEL_FAILED, reason);
}

void tLevelFrame::levelComplete() { endLevel(app::LEVEL_COMPLETE, 1); }

void tLevelFrame::levelFailed(int reason) { endLevel(app::LEVEL_FAILED, reason); }

void tLevelFrame::endLevel(std::uint8_t outcome, int reason) {
  levelStatus = outcome;
  if (kind.candle && level::candleTimer->burning) {
    level::candleTimer->extinguish();
    level::candleTimer->levelStatus = levelStatus;
  }
  audio::musicHandler->stop(0.005f);
  help::helpSystem().endPlay();
  infoScroll->add(outcome, 0.05f, 3, 5, static_cast<float>(border->centreX), static_cast<float>(border->centreY), 0.75f,
                  outcome == app::LEVEL_FAILED ? failedTextScale : 0.7f,
                  outcome == app::LEVEL_FAILED ? failureWords(kind, reason) : scrollMessage(outcome, reason));
  onLevelEnded();
}

// No scroll appears and the music is not stopped here; endOfGameChecker stops the music once the
// level is being left.
void tLevelFrame::abortGame() {
  levelStatus = app::LEVEL_ABORTED;
  if (kind.candle && level::candleTimer) level::candleTimer->extinguish();
  onLevelEnded();
}

void tLevelFrame::endOfGameChecker() {
  if (levelStatus != app::LEVEL_PLAYING) {
    // A failed level offers Retry and Back to Map only once its scroll is fully shown, and only
    // once.
    if (levelStatus == app::LEVEL_FAILED && infoScroll->scroll && infoScroll->scroll->alpha >= 1.0f &&
        retryAbortVisible == 0) {
      showRetryAbort();
    }
    if (levelStatus == app::LEVEL_ABORTED && RETURN_TO_MAP == END_PLAYING) RETURN_TO_MAP = END_LEAVING;
    const auto& stinger = infoScroll->stinger;
    // After the stinger has played, a level that did not fail leaves when the jingle ends, or
    // earlier on a click if it was completed. A failed level waits for a button.
    if (stinger && stinger->soundPlayed == 1 && RETURN_TO_MAP == END_PLAYING) {
      const bool jinglePlaying = stinger->isPlaying();
      if (!jinglePlaying && levelStatus != app::LEVEL_FAILED) {
        RETURN_TO_MAP = END_LEAVING;
      } else if (ui::gui().leftClicked() && levelStatus == app::LEVEL_COMPLETE) {
        RETURN_TO_MAP = END_LEAVING;
      }
    }
  }
  if (RETURN_TO_MAP == END_LEAVING) {
    // Leaving fades the whole screen out at 0.02 per step.
    FULLSCREENFADER->fadeOut(0.02f);
    if (levelStatus == app::LEVEL_ABORTED) audio::musicHandler->stop(0.005f);
    // A failed level left by Back to Map still has its scroll up and the music already fading.
    RETURN_TO_MAP = END_FADING;
  }
  // Once the full-screen fader reaches 1, the stinger is stopped (except for an aborted level) and
  // the end is done.
  if (RETURN_TO_MAP == END_FADING && FULLSCREENFADER->alpha >= 1.0f) {
    if (levelStatus != app::LEVEL_ABORTED) infoScroll->stopStinger();
    RETURN_TO_MAP = END_DONE;
  }
}

void tLevelFrame::parseGUI() {
  if (!ui::gui().leftClicked()) return;
  const auto& button = ui::gui().parser.hoverButton;
  // A hidden button may still be under the pointer while it fades; it does nothing.
  if (!button || button->enabled != 1 || button->visible != 1) return;
  // The click sound plays for any enabled, visible gadget under the pointer, but only buttons act.
  ui::gui().playSound(ui::GuiSound::Click, 1, 1);
  if (ui::gui().parser.hoverGadgetType != ui::GadgetKind::Button) return;
  const int id = button->gadgetID;
  if (id == kind.helpGadget) {
    const int event = helpButtonEvent();
    // The help event fires only while playing and only for an event number above 0.
    if (levelStatus == app::LEVEL_PLAYING && event > 0) help::helpSystem().fireEvent(event, 1);
  } else if (id == ui::GADGET_RETRY && retryAbortVisible == 1) {
    retry();
  } else if (id == ui::GADGET_BACK_TO_MAP && retryAbortVisible == 1 && RETURN_TO_MAP == END_PLAYING) {
    RETURN_TO_MAP = END_LEAVING;
  }
}

// Help is disabled while Retry and Back to Map are offered; hideRetryAbort reverses each step.
void tLevelFrame::showRetryAbort() {
  retryAbortVisible = 1;
  ui::gui().button.show(ui::GADGET_BACK_TO_MAP, false);
  ui::gui().button.show(ui::GADGET_RETRY, false);
  ui::gui().button.disable(kind.helpGadget);
}

void tLevelFrame::hideRetryAbort() {
  ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
  retryAbortVisible = 0;
  ui::gui().button.hide(ui::GADGET_BACK_TO_MAP, false);
  ui::gui().button.hide(ui::GADGET_RETRY, false);
  ui::gui().button.enable(kind.helpGadget);
}

void tLevelFrame::retry() {
  // The store's reset comes first, so the common steps below act on the restored level.
  if (dataStore) dataStore->Reset();
  // The common steps; a store may already have done some of them, and each is safe to repeat. A
  // time-trial retry keeps the music playing and saves nothing.
  const bool timeTrial = app::globals().gameMode == app::GAMEMODE_CASUAL;
  if (!timeTrial) audio::musicHandler->start(0.01f, 1);
  infoScroll->stopStinger();
  if (kind.candle) level::candleTimer->reset(values_->candleTimer.candleTime);
  if (infoScroll->scroll) infoScroll->scroll->displayDuration = -1;
  // A saved game is marked and saved only when there is a current player and the mode is not the
  // casual one.
  if (app::currentPlayer && !timeTrial) {
    app::currentPlayer->hasSavedGame = 1;
    app::playerProfiles().savePlayer(*app::currentPlayer);
  }
  // The status and end state go back to playing before help resumes.
  levelStatus = app::LEVEL_PLAYING;
  RETURN_TO_MAP = END_PLAYING;
  help::helpSystem().resumePlay();
  refreshHitLayers();
  // The mouse is flushed so that the Retry click is not taken as a click in play.
  ui::gui().mouseFlush();
  hideRetryAbort();
}

// cleanUp runs on both paths of Play. It kills the level's bank and the weather along with the
// weather's own bank.
void tLevelFrame::cleanUp() {
  if (sound) sound->kill();
  if (weather) {
    weather->kill();
    if (weather->sound) weather->sound->kill();
  }
}

// The named effect is copied into the manager at x, y. The function returns quietly if the
// library, the manager, the effect or its copy is missing, and sizeX is applied only when above 0.
void startLibraryEffect(const std::shared_ptr<particles::tlEffectsLibrary>& library,
                        const std::shared_ptr<particles::tlParticleManager>& manager, const char* name, float x,
                        float y, float sizeX) {
  if (!library || !manager) return;
  const std::shared_ptr<particles::tlEffect> source = library->GetEffect(name);
  if (!source) return;
  auto effect = particles::CopyEffect(source, manager.get(), 0);
  if (!effect) return;
  effect->SetPosition(x, y);
  if (sizeX > 0) effect->SetSizex(sizeX);
  manager->addeffect(effect);
}

}  // namespace games
