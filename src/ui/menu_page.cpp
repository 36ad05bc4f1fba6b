/*
 * Opens and closes menu pages and HUDs and puts their widgets in the state the game is in. show()
 * hides the other listed pages, marks this page as the input page, starts its fade, adds it to the
 * GUI's visiblePages once, resets its widgets through setInitialStates() and then refreshes the
 * hit layers. hide() clears the visible and enabled flags and fades the page out.
 * setInitialStates() picks the page by id and reads the current player, the game stats and the
 * running screens. It hands the choose-player and time-trial cases to helpers.
 */
#include "ui/menu_page.h"

#include <algorithm>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace ui {

// The visible check comes after the hiding, so with hideOthers a page already on screen is hidden
// and then shown again. It gets a fresh fade and, if asked, freshly reset widgets.
void tMenuPage::show(bool hideOthers, bool resetStates, bool playSound, bool instant) {
  tGUI& g = *gui_;
  if (hideOthers) {
    // The loop walks a copy of the list, so the list it iterates is not the one cleared below.
    const std::vector<tMenuPage*> listed = g.visiblePages;
    for (tMenuPage* p : listed) p->hide();
    // With instant, the hidden pages are dropped from the list at once instead of staying listed
    // while they fade out; this page is listed again below.
    if (instant) g.visiblePages.clear();
  }
  if (visible == 1) return;
  visible = 1;
  enabled = 1;
  // Only menu pages (ids 100 and up) play the sound, never a level HUD. Each change draws its own
  // pitch (0.75 to 1.1) and volume (0.6 to 1.0).
  if (playSound && pageID >= 100) {
    const float rate = platform::randomFloatBetween(0.75f, 1.1f);
    const float volume = platform::randomFloatBetween(0.6f, 1.0f);
    g.playSound(GuiSound::ChangePage, volume, rate);
  }
  if (instant) {
    fader.fade(1, 0, 1);
  } else {
    // Starting at -1 with the 0.05 step that hide() also uses gives this page 20 steps below zero,
    // as many as an opaque page needs to fade from 1 to 0.
    fader.fade(0.05f, -1, 1);
  }
  g.CURRENTPAGE = pageID;
  if (std::find(g.visiblePages.begin(), g.visiblePages.end(), this) == g.visiblePages.end()) {
    g.visiblePages.push_back(this);
  }
  // States are set before the hit layers are refreshed, so widgets that setInitialStates shows or
  // hides are registered as they end up.
  if (resetStates) setInitialStates(pageID);
  g.refreshCollisionLayer(true);
  // The maximize gadget, when there is one, has its own layer refreshed as well.
  if (g.maximize) g.maximize->refreshCollisionLayer();
}

// A linear scan that returns the first match in list order, or nullptr when no button has the id.
std::shared_ptr<tGUIButton> tMenuPage::button(int id) const {
  for (const auto& b : list.buttons) {
    if (b->gadgetID == id) return b;
  }
  return nullptr;
}

std::shared_ptr<tGUITextBox> tMenuPage::textbox(int id) const {
  for (const auto& t : list.textboxes) {
    if (t->gadgetID == id) return t;
  }
  return nullptr;
}

// A page that is not visible is left untouched, so a second hide() does nothing.
void tMenuPage::hide() {
  if (visible != 1) return;
  visible = 0;
  enabled = 0;
  // Buttons and check boxes turn invisible at once. The fade starts from the fader's current
  // alpha, so a page hidden halfway through its fade-in does not jump.
  for (auto& b : list.buttons) b->alpha = 0;
  for (auto& c : list.checkboxes) c->alpha = 0;
  fader.fade(0.05f, fader.alpha, 0);
}

namespace {

// Gives an empty name when there is no current player, so the welcome line and the warning still
// build.
std::string playerName() { return app::currentPlayer ? app::currentPlayer->name : std::string(); }

std::string savedGameWarning() {
  return "(Warning: If you start a new adventure, saved progress for '" + playerName() + "' will be lost!)";
}

void setChoosePlayerStates(tGUI& g) {
  // "|" is the settings' own "no last player", which a settings file stores and reads back.
  app::gameStats.lastPlayerUsed.name = std::string("|");
  app::gameStats.lastPlayerUsed.filename = std::string("|");
  const int n = static_cast<int>(app::playerProfiles().list.size());
  // Clamps the scroll offset so the six slots show real profiles. With 8 profiles the offset stays
  // within 0 to 2; with fewer than 6 it is forced to 0.
  if (g.playerListPtr > n - 6) g.playerListPtr = n - 6;
  if (g.playerListPtr < 0) g.playerListPtr = 0;
  if (g.playerListPtr == 0) {
    g.button.disable(GADGET_PLAYERS_UP);
  } else {
    g.button.enable(GADGET_PLAYERS_UP);
  }
  // Down is enabled only while a profile lies below the six slots. With 8 profiles, offset 0 gives
  // 5 < 7 (enabled) and offset 2 gives 7 < 7 (disabled).
  if (g.playerListPtr + 5 < n - 1) {
    g.button.enable(GADGET_PLAYERS_DOWN);
  } else {
    g.button.disable(GADGET_PLAYERS_DOWN);
  }
  g.refreshPlayerNames();
}

void setTimeTrialStates(tGUI& g) {
  auto room = app::runningScreens().trophyRoom;
  const int level = room ? room->selectedLevel : -1;
  // A level below zero covers both a missing trophy room and no level picked. The title, play
  // button and award are hidden, and the title is cleared.
  if (level < 0) {
    g.textbox.setText(730, "");
    g.textbox.hide(730);
    g.button.hide(733, true);
    g.textbox.hide(731);
    return;
  }
  const std::string n = platform::stringFromInt(level);
  g.textbox.setText(730, "Level  " + n + " - Best Times");
  g.textbox.show(730);
  g.button.show(733, true);
  g.button.setText(733, "Play Level " + n);
  int position = 0;
  // With no player, or a level past the player's list, the position stays 0 and no award shows.
  if (app::currentPlayer && level < static_cast<int>(app::currentPlayer->casualHighScorePosition.size())) {
    position = app::currentPlayer->casualHighScorePosition[static_cast<std::size_t>(level)];
  }
  static constexpr const char* kAwards[] = {"Gold Award!", "Silver Award!", "Bronze Award!"};
  // Places 1 to 3 index the awards from 0, so place 2 shows the second entry; any other place
  // hides the box.
  if (position >= 1 && position <= 3) {
    g.textbox.show(731);
    g.textbox.setText(731, kAwards[position - 1]);
  } else {
    g.textbox.hide(731);
  }
}

}  // namespace

void tMenuPage::setInitialStates(int id) {
  tGUI& g = *gui_;
  switch (id) {
    case PAGE_TITLE:
      g.header.setText(GADGET_WELCOME, "Welcome back, " + playerName() + ".");
      if (auto extras = g.button.find(GADGET_EXTRAS)) {
        // The extras button is visible only when a current player exists and their canGetExtras
        // flag is 1.
        extras->visible = app::currentPlayer && app::currentPlayer->canGetExtras == 1 ? 1 : 0;
      }
      break;
    case PAGE_CHOOSEPLAYER:
      setChoosePlayerStates(g);
      break;
    case PAGE_PLAYADVENTURE:
      // Continue (632) is enabled and the loss warning shown only when the player has a saved
      // game; otherwise the warning is cleared.
      if (app::currentPlayer && app::currentPlayer->hasSavedGame == 1) {
        g.button.enable(632);
        g.textbox.setText(631, savedGameWarning());
      } else {
        g.button.disable(632);
        g.textbox.setText(631, "");
      }
      break;
    case PAGE_RESTARTADVENTURE:
      g.textbox.setText(681, savedGameWarning());
      break;
    case PAGE_NEWPLAYER:
      if (g.KEYHANDLER_NEWPLAYER) g.KEYHANDLER_NEWPLAYER->setState(1);
      g.textbox.hide(GADGET_NAME_MESSAGE);
      break;
    case PAGE_OPTIONS: {
      // Any value other than 1 counts as windowed. The same 0 or 1 goes to the check box and to
      // the optional full-screen callback.
      const std::uint8_t full = app::gameStats.display.fullScreen == 1 ? 1 : 0;
      g.checkBox.forceState(GADGET_FULLSCREEN, full);
      if (g.onOptionsFullScreen) g.onOptionsFullScreen(full);
      g.checkBox.forceState(GADGET_SHOW_INTRO, app::gameStats.general.showIntro == 1 ? 1 : 0);
      g.slider.setValue(GADGET_EFFECTS_VOLUME, app::gameStats.sound.effectsVolume);
      g.slider.setValue(GADGET_MUSIC_VOLUME, app::gameStats.sound.musicVolume);
      g.textbox.setText(642, volumeText(app::gameStats.sound.effectsVolume));
      g.textbox.setText(644, volumeText(app::gameStats.sound.musicVolume));
      break;
    }
    case PAGE_PAUSED:
      g.slider.setValue(GADGET_PAUSE_EFFECTS_VOLUME, app::gameStats.sound.effectsVolume);
      g.slider.setValue(GADGET_PAUSE_MUSIC_VOLUME, app::gameStats.sound.musicVolume);
      g.textbox.setText(647, volumeText(app::gameStats.sound.effectsVolume));
      g.textbox.setText(649, volumeText(app::gameStats.sound.musicVolume));
      break;
    case PAGE_TIMETRIAL:
      setTimeTrialStates(g);
      break;
    case PAGE_CUTSCENE: {
      auto scene = app::runningScreens().cutScene;
      // With no cut scene running, the verbs and the satchel caption are shown; a scene hides them
      // only when its hideInventory flag is nonzero.
      const bool show = !scene || scene->hideInventory == 0;
      for (int b : {203, 202, 204, 205, 207}) {
        if (show) {
          g.button.show(b, true);
        } else {
          g.button.hide(b, true);
        }
      }
      if (show) {
        g.textbox.show(201);
      } else {
        g.textbox.hide(201);
      }
      break;
    }
    case PAGE_INTRO:
      g.checkBox.forceState(GADGET_INTRO_ALWAYS, app::gameStats.general.showIntro == 1 ? 1 : 0);
      break;
    default:  // a level's HUD page: the level sets its states as it shows the page
      break;
  }
}

}  // namespace ui
