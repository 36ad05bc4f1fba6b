/*
 * Runs the title menu. initialise loads the background, candle, border and music, and opens the
 * page picked by openingPage. Play runs the screen loop, which ends through loopDone, and turns
 * whichever of startingGame, exitingToOS or replayingEndSequence was set into the returned game
 * mode. While the window has focus, each left click goes through parseGUI to onButton, onSlider or
 * onCheckBox, which switch pages, edit gameStats or set a leaving flag. The window-close and
 * full-screen callbacks capture this and are detached by cleanUp, which runs both after the loop
 * and in the destructor.
 */
#include "app/title_screen.h"

#include <algorithm>
#include <cctype>

#include "services/game_stats.h"
#include "services/player_profiles.h"
#include "services/globals.h"
#include "app/main_sequence.h"
#include "services/notices.h"
#include "services/player.h"
#include "app/wallpaper.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "level/best_times.h"
#include "level/candle_timer.h"
#include "level/screen_border.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/display_modes.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "ui/name_entry.h"

namespace ui {
namespace {

// Gadget ids of the texts filled in here: the two delete-player lines, and the header and body of
// the message page.
constexpr int GADGET_DELETE_QUESTION = 621;
constexpr int GADGET_DELETE_WARNING = 622;
constexpr int GADGET_WALLPAPER_HEADER = 781;
constexpr int GADGET_WALLPAPER_MESSAGE = 782;
constexpr const char* kWallpaperHeader = "Change Desktop Background";

// The pages of the title screen; any other input page is not one it can open on.
bool isTitlePage(int page) {
  switch (page) {
    case PAGE_ADVENTUREMODE:
    case PAGE_TITLE:
    case PAGE_QUIT:
    case PAGE_OPTIONS:
    case PAGE_NEWPLAYER:
    case PAGE_CHOOSEPLAYER:
    case PAGE_DELETEPLAYER:
    case PAGE_PLAYADVENTURE:
    case PAGE_RESTARTADVENTURE:
    case PAGE_CREDITS:
    case PAGE_GAMEMODE:
    case PAGE_EXTRAS:
    case PAGE_WALLPAPERSET:
      return true;
    default:
      return false;
  }
}

// Pages that act on the signed-in player.
bool needsPlayer(int page) {
  switch (page) {
    case PAGE_ADVENTUREMODE:
    case PAGE_TITLE:
    case PAGE_PLAYADVENTURE:
    case PAGE_RESTARTADVENTURE:
    case PAGE_GAMEMODE:
    case PAGE_EXTRAS:
    case PAGE_WALLPAPERSET:
      return true;
    default:
      return false;
  }
}

std::size_t profileCount() { return app::playerProfiles().list.size(); }

// The page the screen opens on: the settings' choice at the first start, the title page after
// play, else the GUI's current page; without a signed-in player one that makes or chooses one.
int openingPage(int lastOutcome) {
  // The page set by the settings is used once and then cleared, so later visits to the title
  // screen do not reopen it.
  std::optional<int>& first = app::globals().firstMenuPage;
  if (first) {
    gui().CURRENTPAGE = *first;
    first.reset();
  }
  // An aborted level overrides even that first page, and a page that is not a title page falls
  // back to the title page.
  if (lastOutcome == app::LEVEL_ABORTED || !isTitlePage(gui().CURRENTPAGE)) gui().CURRENTPAGE = PAGE_TITLE;
  if (!app::currentPlayer && needsPlayer(gui().CURRENTPAGE)) {
    // For example, with nobody signed in, PAGE_EXTRAS and no saved profiles, the screen opens on
    // PAGE_NEWPLAYER.
    gui().CURRENTPAGE = profileCount() > 0 ? PAGE_CHOOSEPLAYER : PAGE_NEWPLAYER;
  }
  return gui().CURRENTPAGE;
}

// Returns the first header on the page with this gadget id, or null when the page or header is
// missing, so callers check before writing.
std::shared_ptr<tGUIHeader> headerOn(int page, int id) {
  tMenuPage* p = gui().page(page);
  if (!p) return nullptr;
  for (auto& h : p->list.headers) {
    if (h->gadgetID == id) return h;
  }
  return nullptr;
}

}  // namespace

// The outcome is only stored here; openingPage reads it during initialise.
tFrontEnd::tFrontEnd(int lastOutcome) : lastOutcome_(lastOutcome) {}

// Detaches the callbacks that capture this, so the GUI cannot call into a destroyed screen.
tFrontEnd::~tFrontEnd() { cleanUp(); }

// Only the time trial can still be missing: the adventure's world map is always built.
std::string tFrontEnd::notYetText(int) { return "The time trial is not part of this version of the game yet."; }

void tFrontEnd::initialise() {
  app::globals().gameMode = app::GAMEMODE_ADVENTURE;
  gui().resetGUIPages();
  audio::tAudio::clearHandlerList();
  loader().loaderStart();

  // The background comes first because the candle timer and the border are built on its fader.
  background = tBackgroundImage::loadBKG(std::string(app::assetPrefix) + "graphics/backgrounds/title.jpg",
                                         platform::ImageFlags::Default);
  loader().setProgress(10);

  gui().visiblePages.clear();
  displayModes().filterResList();
  displayModes().findResInList();
  // Records the display mode actually in use; OK on the options page and dropping unconfirmed
  // options both compare or restore against it.
  isFullScreen = platform::displayDepth() > 0 ? 1 : 0;
  // Both callbacks capture this and stay set until cleanUp.
  gui().onOptionsFullScreen = [this](std::uint8_t full) { isFullScreen = full; };
  gui().onWindowClose = [this] { quitGame(); };
  const int first = openingPage(lastOutcome_);
  loader().setProgress(25);
  if (tMenuPage* page = gui().page(first)) page->show(true, true, false, false);

  level::candleTimer = level::tCandleTimer::Create(level::CANDLE_TITLE, background->fader);
  level::candleTimer->reset(30);
  level::candleTimer->light(1);
  // Must follow Create, since it overrides the new timer's position and smoke.
  hackCandleTimer();
  loader().setProgress(75);

  border = tScreenBorder::Init(background->fader, 2, 0, 0, 800, 600);
  audio::musicHandler = audio::tMusicHandler::Init("arcadia.ogg");
  app::frameTimer().setTicks(0);
  loader().drawMouse = 1;
  loader().setProgress(100);
}

// Places the title candle at a fixed screen position with zero maxHeight and smaller smoke. It
// dereferences candleTimer, so it needs Create to have run first.
void tFrontEnd::hackCandleTimer() {
  level::tCandleTimer& candle = *level::candleTimer;
  candle.x = 684;
  candle.y = 154;
  candle.maxHeight = 0;
  candle.candleSmoke.emitterScale = 0.2f;
}

int tFrontEnd::Play() {
  mousePointer().SetStatus(POINTER_ARROW, 1);
  timing.resetTiming();
  // Fades in; leave runs the same fade with its ends swapped.
  background->fader->fade(0.02f, -0.5f, 1);
  audio::musicHandler->start(0.01f, 1);
  gui().mouseFlush();
  app::runScreenLoop(*this, frameOps);
  cleanUp();
  // startingGame is tested first, so it wins if more than one flag is set. Exiting also shows the
  // system pointer again, and any other end of the loop counts as replaying the ending.
  if (startingGame == 1) {
    app::playerProfiles().saveSettings();
    result_ = selectedMode;
  } else if (exitingToOS == 1) {
    app::playerProfiles().saveSettings();
    platform::showPointer();
    result_ = app::GAMEMODE_EXIT;
  } else {
    result_ = app::REPLAY_ENDING;
  }
  // The chosen mode is also stored globally, so the code that runs next sees it.
  app::globals().gameMode = result_;
  return result_;
}

void tFrontEnd::cleanUp() {
  gui().onOptionsFullScreen = nullptr;
  gui().onWindowClose = nullptr;
}

void tFrontEnd::updateLogic() {
  updateFocus();
  mousePointer().Update();
  audio::musicHandler->Update();
  // Focus, pointer and music update every frame. Fading, clicks and notices stop while the window
  // is in the background.
  if (hasFocus != 1) return;
  level::candleTimer->Update();
  background->fader->update();
  gui().update();
  checkMouse();
  showWaitingNotice();
}

void tFrontEnd::drawScreen() {
  background->draw();
  level::candleTimer->Draw();
  gui().Draw(background->fader->alpha, 0);
  border->draw();
  if (gui().maximize) gui().maximize->draw();
  mousePointer().Draw(1);
}

// The loop ends only once a leaving flag is set, the picture has faded to zero, no GUI sound is
// still playing (the start sound finishes) and the music channel is gone.
bool tFrontEnd::loopDone() const {
  const bool leaving = startingGame == 1 || exitingToOS == 1 || replayingEndSequence == 1;
  return leaving && background->fader->alpha <= 0 && !(gui().sound && gui().sound->anySoundsPlaying()) &&
         !audio::musicHandler->channel;
}

void tFrontEnd::checkMouse() {
  // Clicks are ignored once a game start has begun.
  if (gui().leftClicked() && startingGame == 0) parseGUI();
}

// Suspending drops focus and pauses the music, unless the screen is already leaving. Resuming or
// activating restores both and restarts timing after the pause.
void tFrontEnd::updateFocus() {
  const platform::EventId event = platform::currentEvent();
  if (hasFocus == 1) {
    // A screen on its way out keeps fading whatever the focus does.
    const bool leaving = startingGame == 1 || exitingToOS == 1 || replayingEndSequence == 1;
    if (!leaving && event == platform::EventId::AppSuspend) {
      hasFocus = 0;
      audio::musicHandler->setPause(1);
    }
  } else if (event == platform::EventId::AppResume || event == platform::EventId::WindowActivate) {
    hasFocus = 1;
    audio::musicHandler->setPause(0);
    timing.resetTiming();
  }
}

// Shared exit for starting, quitting and replaying: the optional start sound, the fade-out and the
// music stop. loopDone waits for all three to finish.
void tFrontEnd::leave(bool startSound) {
  gui().refreshCollisionLayer(false);
  if (startSound) gui().playSound(GuiSound::StartGame, 1, platform::randomFloatBetween(1, 1.2f));
  background->fader->fade(0.02f, 1, -0.5f);
  audio::musicHandler->stop(0.01f);
}

// Resets the signed-in player's profile before leaving; callers set selectedMode first.
void tFrontEnd::startNewGame() {
  startingGame = 1;
  if (app::currentPlayer) app::playerProfiles().resetPlayer(*app::currentPlayer);
  leave(true);
}

void tFrontEnd::showPage(int id) {
  if (tMenuPage* page = gui().page(id)) page->show(true, true, true, false);
}

void tFrontEnd::setMessageHeader(const std::string& text) {
  if (auto header = headerOn(PAGE_WALLPAPERSET, GADGET_WALLPAPER_HEADER)) header->text = text;
}

void tFrontEnd::showMessage(const std::string& header, const std::string& text, int returnPage) {
  // Typing stops while the message shows, so Enter cannot make a player behind it.
  if (gui().KEYHANDLER_NEWPLAYER) gui().KEYHANDLER_NEWPLAYER->setState(0);
  setMessageHeader(header);
  // Stored so the message's OK button returns to this page.
  messageReturnPage_ = returnPage;
  showPage(PAGE_WALLPAPERSET);
  gui().textbox.setText(GADGET_WALLPAPER_MESSAGE, text);
}

// Shows at most one queued notice per frame, and none while a message is already open, so a
// message is never replaced before it is dismissed. OK returns to the page that was open.
void tFrontEnd::showWaitingNotice() {
  const bool leaving = startingGame == 1 || exitingToOS == 1 || replayingEndSequence == 1;
  if (leaving || gui().CURRENTPAGE == PAGE_WALLPAPERSET) return;
  if (std::optional<app::tNotice> notice = app::takeNotice())
    showMessage(notice->header, notice->text, gui().CURRENTPAGE);
}

// Puts back the values snapshotted when the options page opened. Full screen returns to the mode
// in use, because the snapshot does not hold it. With no snapshot, nothing changes, so repeated
// calls do no harm.
void tFrontEnd::dropUnconfirmedOptions() {
  if (!optionsOnEntry_) return;
  app::gameStats.sound.effectsVolume = optionsOnEntry_->effectsVolume;
  app::gameStats.sound.musicVolume = optionsOnEntry_->musicVolume;
  app::gameStats.general.showIntro = optionsOnEntry_->showIntro;
  app::gameStats.display.fullScreen = isFullScreen;  // the mode in use
  optionsOnEntry_.reset();
}

// Ignored while leaving, so a second close request saves nothing twice. Unconfirmed options are
// dropped before the settings are saved, so they are never written.
void tFrontEnd::quitGame() {
  const bool leaving = startingGame == 1 || exitingToOS == 1 || replayingEndSequence == 1;
  if (leaving) return;
  dropUnconfirmedOptions();
  app::playerProfiles().saveSettings();
  if (app::currentPlayer) app::playerProfiles().savePlayer(*app::currentPlayer);
  leave(false);
  exitingToOS = 1;
}

// Without a player it opens the choose- or new-player page instead. The adventure is always
// allowed; other modes need no modeAvailable hook or its approval, else a not-yet message returns
// to the title page.
bool tFrontEnd::canStart(int mode) {
  if (!app::currentPlayer) {
    showPage(!app::playerProfiles().list.empty() ? PAGE_CHOOSEPLAYER : PAGE_NEWPLAYER);
    return false;
  }
  if (mode == app::GAMEMODE_ADVENTURE || !modeAvailable || modeAvailable(mode)) return true;
  showMessage(kNotYetHeader, notYetText(mode), PAGE_TITLE);
  return false;
}

// slot is a visible row; with playerListPtr 4 and slot 2 this gives list[6]. Rows past the end
// give null.
const app::tCachedPlayer* tFrontEnd::listedPlayer(int slot) const {
  const auto& list = app::playerProfiles().list;
  const int index = gui().playerListPtr + slot;
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

// The list shows six rows. With 10 profiles, p 3 and delta +2: p becomes 5 and is clamped to 4; up
// is enabled and down is disabled, since 9 > 9 fails. With fewer than six profiles, c-6 is
// negative and the next line clamps p to 0.
void tFrontEnd::scrollPlayers(int delta) {
  const int c = static_cast<int>(profileCount());
  int& p = gui().playerListPtr;
  p += delta;
  if (delta > 0 && p > c - 6) p = c - 6;
  if (p < 0) p = 0;
  if (p > 0) {
    gui().button.enable(GADGET_PLAYERS_UP);
  } else {
    gui().button.disable(GADGET_PLAYERS_UP);
  }
  if (c - 1 > p + 5) {
    gui().button.enable(GADGET_PLAYERS_DOWN);
  } else {
    gui().button.disable(GADGET_PLAYERS_DOWN);
  }
  gui().refreshPlayerNames();
}

// Any enabled hovered widget clicks. Only the hovered kind is then dispatched, and a button only
// when it is enabled.
void tFrontEnd::parseGUI() {
  const tGUIParser& p = gui().parser;
  if (p.hoverSlider && p.hoverSlider->enabled == 1) gui().playSound(GuiSound::Click, 1, 1);
  if (p.hoverButton && p.hoverButton->enabled == 1) gui().playSound(GuiSound::Click, 1, 1);
  if (p.hoverCheckbox && p.hoverCheckbox->enabled == 1) gui().playSound(GuiSound::Click, 1, 1);
  switch (p.hoverGadgetType) {
    case GadgetKind::Button:
      if (p.hoverButton && p.hoverButton->enabled == 1) onButton(p.hoverButton->gadgetID);
      break;
    case GadgetKind::Slider:
      if (p.hoverSlider) onSlider(*p.hoverSlider);
      break;
    case GadgetKind::CheckBox:
      if (p.hoverCheckbox) onCheckBox(p.hoverCheckbox);
      break;
    default:
      break;
  }
}

void tFrontEnd::onButton(int id) {
  // Position of id in a list of button ids, or -1 when it is absent.
  const auto slotOf = [id](const auto& ids) -> int {
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
  };
  // The options page is left only through its OK, or else (Esc, then a button of another page)
  // its changes are dropped.
  if (id != GADGET_OPTIONS_OK && gui().CURRENTPAGE != PAGE_OPTIONS) dropUnconfirmedOptions();
  // The choose-player page's buttons share ids with other pages' widgets, so they count only there.
  if (gui().CURRENTPAGE == PAGE_CHOOSEPLAYER) {
    if (const int k = slotOf(app::playerButtonIds); k >= 0) {
      const app::tCachedPlayer* entry = listedPlayer(k);
      if (!entry) return;
      // A copy is kept, because the load below may change the list it came from.
      changeToPlayer = *entry;
      if (app::playerProfiles().loadCurrentPlayer(changeToPlayer->name, changeToPlayer->filename)) {
        showPage(PAGE_TITLE);
      } else {
        // The save file could not be read: nobody new is signed in, and the notice says why.
        gui().playSound(GuiSound::Error, 1, 1);
      }
      return;
    }
    if (const int k = slotOf(app::playerDeleteButtonIds); k >= 0) {
      const app::tCachedPlayer* entry = listedPlayer(k);
      if (!entry) return;
      playerToDelete = *entry;
      gui().textbox.setText(GADGET_DELETE_QUESTION, "Do you really want to delete player '" + entry->name + "'?");
      gui().textbox.setText(GADGET_DELETE_WARNING,
                            "(Warning: All saved data for '" + entry->name + "' will be permanently deleted!)");
      showPage(PAGE_DELETEPLAYER);
      return;
    }
  }
  switch (id) {
    case GADGET_NOT_YOU:
      // The last-used player record is overwritten and saved, and the list is shown from its top.
      gui().playerListPtr = 0;
      app::gameStats.lastPlayerUsed.name = "|";
      app::gameStats.lastPlayerUsed.filename = "|";
      app::playerProfiles().saveSettings();
      showPage(PAGE_CHOOSEPLAYER);
      break;
    case GADGET_PLAY:
      showPage(PAGE_GAMEMODE);
      break;
    case GADGET_OPTIONS:
      // This snapshot is what dropUnconfirmedOptions restores if the page is left without OK.
      optionsOnEntry_ = OptionsOnEntry{app::gameStats.sound.effectsVolume, app::gameStats.sound.musicVolume,
                                       app::gameStats.general.showIntro};
      showPage(PAGE_OPTIONS);
      break;
    case GADGET_CREDITS:
      showPage(PAGE_CREDITS);
      break;
    case GADGET_EXTRAS:
      showPage(PAGE_EXTRAS);
      break;
    case GADGET_EXIT:
      showPage(PAGE_QUIT);
      break;
    case GADGET_QUIT_YES:
      quitGame();
      break;
    case GADGET_QUIT_NO:
      showPage(PAGE_TITLE);
      break;
    case GADGET_OPTIONS_OK: {
      // The snapshot is cleared first so the new values stay. The graphics mode changes only when
      // the chosen full-screen setting differs from the mode in use.
      optionsOnEntry_.reset();
      app::gameStats.sound.effectsVolume = gui().slider.getValue(GADGET_EFFECTS_VOLUME);
      app::gameStats.sound.musicVolume = gui().slider.getValue(GADGET_MUSIC_VOLUME);
      if (app::gameStats.display.fullScreen != isFullScreen) {
        changeGraphicsMode();
        isFullScreen = app::gameStats.display.fullScreen;
      }
      app::playerProfiles().saveSettings();
      showPage(PAGE_TITLE);
      break;
    }
    case GADGET_NEWPLAYER_OK:
      if (gui().KEYHANDLER_NEWPLAYER) submitNewPlayerName(gui(), gui().KEYHANDLER_NEWPLAYER->txt);
      break;
    case GADGET_NEWPLAYER_CANCEL:
      // Typing stops with the page, so Enter elsewhere cannot make a player.
      if (gui().KEYHANDLER_NEWPLAYER) gui().KEYHANDLER_NEWPLAYER->setState(0);
      showPage(PAGE_CHOOSEPLAYER);
      break;
    case GADGET_PLAYERS_UP:
      scrollPlayers(-1);
      break;
    case GADGET_PLAYERS_DOWN:
      scrollPlayers(1);
      break;
    case GADGET_CREATE_PLAYER:
      showPage(PAGE_NEWPLAYER);
      break;
    case GADGET_DELETE_YES:
      // Set only by a delete button on the choose-player page. It is cleared afterwards, so a
      // later confirmation with no choice deletes nothing.
      if (playerToDelete) {
        app::playerProfiles().deletePlayer(playerToDelete->name, playerToDelete->filename);
      }
      playerToDelete.reset();
      showPage(PAGE_CHOOSEPLAYER);
      break;
    case GADGET_DELETE_NO:
      showPage(PAGE_CHOOSEPLAYER);
      break;
    case GADGET_CONTINUE_ADVENTURE:
      if (!canStart(app::GAMEMODE_ADVENTURE)) break;
      selectedMode = app::GAMEMODE_ADVENTURE;
      startingGame = 1;
      leave(true);
      break;
    case GADGET_NEW_ADVENTURE:
      // A player with a saved game is asked to confirm the restart first.
      showPage(app::currentPlayer && app::currentPlayer->hasSavedGame == 1 ? PAGE_RESTARTADVENTURE
                                                                           : PAGE_ADVENTUREMODE);
      break;
    case GADGET_ADVENTURE_CANCEL:
      showPage(PAGE_GAMEMODE);
      break;
    case GADGET_RESTART_YES:
      showPage(PAGE_ADVENTUREMODE);
      break;
    case GADGET_RESTART_NO:
      showPage(PAGE_PLAYADVENTURE);
      break;
    case GADGET_TIMED_MODE:
    case GADGET_RELAXED_MODE:
      // Checked before the player's adventure is reset.
      if (!canStart(app::GAMEMODE_ADVENTURE)) break;
      // canStart returned true only with a signed-in player, so this dereference follows from it.
      app::currentPlayer->isTimed = id == GADGET_TIMED_MODE ? 1 : 0;
      selectedMode = app::GAMEMODE_ADVENTURE;
      startNewGame();
      break;
    case GADGET_ADVENTUREMODE_CANCEL:
      showPage(PAGE_GAMEMODE);
      break;
    case GADGET_MODE_TIMETRIAL:
      // The time trial checks GAMEMODE_CASUAL, so modeAvailable can turn it into the not-yet
      // message.
      if (!canStart(app::GAMEMODE_CASUAL)) break;
      selectedMode = app::GAMEMODE_CASUAL;
      startingGame = 1;
      leave(true);
      break;
    case GADGET_MODE_ADVENTURE:
      selectedMode = app::GAMEMODE_ADVENTURE;
      showPage(PAGE_PLAYADVENTURE);
      break;
    case GADGET_GAMEMODE_CANCEL:
      showPage(PAGE_TITLE);
      break;
    case GADGET_CREDITS_OK:
      showPage(PAGE_TITLE);
      break;
    case GADGET_SET_WALLPAPER_1:
    case GADGET_SET_WALLPAPER_2:
    case GADGET_SET_WALLPAPER_3:
    case GADGET_SET_WALLPAPER_4:
      setMessageHeader(kWallpaperHeader);
      messageReturnPage_ = PAGE_EXTRAS;  // the wallpaper code shows the page
      // Integer division by two: gadgets at offsets 0 and 1 from GADGET_SET_WALLPAPER_1 give 1,
      // and offsets 2 and 3 give 2.
      app::tWallpaper::Set(1 + (id - GADGET_SET_WALLPAPER_1) / 2);
      break;
    case GADGET_REPLAY_ENDING:
      replayingEndSequence = 1;
      leave(false);
      break;
    case GADGET_EXTRAS_BACK:
      showPage(PAGE_TITLE);
      break;
    case GADGET_WALLPAPER_OK:
      showPage(messageReturnPage_);
      break;
    default:
      break;
  }
}

// The options and pause sliders of each kind write the same setting, live. The options snapshot
// restores it if the options page is left without OK.
void tFrontEnd::onSlider(const tGUISlider& slider) {
  const int id = slider.gadgetID;
  if (id == GADGET_EFFECTS_VOLUME || id == GADGET_PAUSE_EFFECTS_VOLUME) {
    app::gameStats.sound.effectsVolume = slider.value;
    gui().textbox.setText(642, volumeText(slider.value));
    gui().textbox.setText(647, volumeText(slider.value));
  } else if (id == GADGET_MUSIC_VOLUME || id == GADGET_PAUSE_MUSIC_VOLUME) {
    app::gameStats.sound.musicVolume = slider.value;
    gui().textbox.setText(644, volumeText(slider.value));
    gui().textbox.setText(649, volumeText(slider.value));
  }
}

// Only two boxes are handled; each is toggled and its new state copied. Full screen is only stored
// here and applied on OK.
void tFrontEnd::onCheckBox(const std::shared_ptr<tGUICheckBox>& box) {
  if (box->gadgetID == GADGET_SHOW_INTRO) {
    tGUICheckBoxes::toggle(box);
    app::gameStats.general.showIntro = box->state;
  } else if (box->gadgetID == GADGET_FULLSCREEN) {
    tGUICheckBoxes::toggle(box);
    app::gameStats.display.fullScreen = box->state;
  }
}

// Connects the profile service's best-time hooks to the high-score code.
void connectPlayerBestTimes(app::tPlayerProfiles& profiles) {
  profiles.services.removePlayerFromHighScores = [](const std::string& name) {
    level::highScoreHandler().removePlayerFromHighScores(name);
  };
  profiles.services.isDefaultBestTimeName = [](const std::string& loweredName) {
    // Names are loaded lazily the first time, when the first entry is still empty.
    if (level::highScoreNames.front().empty()) level::tHighScore::getNames();
    return std::any_of(level::highScoreNames.begin(), level::highScoreNames.end(), [&](const std::string& rival) {
      // Each rival is trimmed and lowered here, but the argument is compared as given, so callers
      // pass it already lowered.
      return platform::lowerText(platform::trimText(rival)) == loweredName;
    });
  };
}

}  // namespace ui
