#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/player_profiles.h"
#include "services/screen.h"
#include "ui/background_image.h"

class tScreenBorder;

namespace ui {

class tGUISlider;
class tGUICheckBox;

// The title screen: the home of every menu outside a level (players chosen, made and deleted, the
// options, the credits, the extras with the desktop backgrounds, the choice of game mode and of the
// adventure's start, and leaving the game). Play returns the chosen mode: 1 time trial, 2 adventure,
// 16384 replay the ending, or 0 when the player confirmed leaving the game (the settings and the
// current player are saved by then). The result is also stored in app::globals().gameMode.
class tFrontEnd : public app::tScreen {
 public:
  // `lastOutcome` 10 (play came back from a level, the map or the trophy room) opens on the title
  // page; any other value on the GUI's current page.
  explicit tFrontEnd(int lastOutcome = 0);
  ~tFrontEnd() override;
  tFrontEnd(const tFrontEnd&) = delete;
  tFrontEnd& operator=(const tFrontEnd&) = delete;

  int xPos = 400;  // not used
  int yPos = 400;
  std::shared_ptr<tBackgroundImage> background;  // its fader carries the alpha of the whole screen
  std::optional<app::tCachedPlayer> playerToDelete;
  std::optional<app::tCachedPlayer> changeToPlayer;
  std::uint8_t startingGame = 0;
  std::uint8_t exitingToOS = 0;
  std::uint8_t replayingEndSequence = 0;
  std::shared_ptr<tScreenBorder> border;
  int selectedMode = 0;  // 1 time trial, 2 adventure
  std::uint8_t hasFocus = 1;
  std::uint8_t isFullScreen = 0;  // the display mode in use, as the options page last showed it

  // Whether the screens of a game mode (1 time trial, 2 adventure) exist in this build; a mode that
  // cannot start is answered with a message instead. Unset: every mode can start.
  std::function<bool(int mode)> modeAvailable;
  // How Play's loop clears and presents its frames (the display by default; tests watch frames).
  app::FrameOps frameOps = app::displayFrameOps();

  // Loads the screen behind the loading screen and opens the page it starts on.
  void initialise() override;
  int Play() override;
  void updateLogic() override;
  void drawScreen() override;
  // After a frame: a leaving state is set, the screen has faded out, the GUI's sounds and the
  // music have ended.
  bool loopDone() const override;
  void cleanUp() override;

  // Places the decorative candle.
  void hackCandleTimer();
  // A click of this step goes to parseGUI, unless a game start is under way.
  void checkMouse();
  // Focus lost (not while leaving) stops the screen and pauses the music; focus back resumes both.
  void updateFocus();
  // A fresh adventure for the current player, then the leaving sequence with the start sound.
  void startNewGame();
  // Every menu action for the widget under the pointer.
  void parseGUI();

  // Confirmed leaving: unconfirmed options dropped, the settings and the current player saved, then
  // the leaving sequence. The quit page's "Yes" and the window's close request.
  void quitGame();

  // The texts of page 126 when a mode cannot start yet.
  static constexpr const char* kNotYetHeader = "Coming Soon";
  static std::string notYetText(int mode);

 private:
  void leave(bool startSound);
  void showPage(int id);
  void onButton(int id);
  void onSlider(const tGUISlider& slider);
  void onCheckBox(const std::shared_ptr<tGUICheckBox>& box);
  void scrollPlayers(int delta);
  // False (and the "not yet" message shown) when the mode cannot start.
  bool canStart(int mode);
  void setMessageHeader(const std::string& text);
  // Shows page 126 with a header and a text; its OK goes back to `returnPage`.
  void showMessage(const std::string& header, const std::string& text, int returnPage);
  // A notice waiting for the player (app::tellPlayer) is shown on page 126 over the current page.
  void showWaitingNotice();
  // Options shown on page 102 and left other than by its OK go back to what they were.
  void dropUnconfirmedOptions();
  const app::tCachedPlayer* listedPlayer(int slot) const;

  // The volumes and intro setting as the options page found them, while it is open unconfirmed.
  struct OptionsOnEntry {
    int effectsVolume;
    int musicVolume;
    std::uint8_t showIntro;
  };
  std::optional<OptionsOnEntry> optionsOnEntry_;
  int lastOutcome_ = 0;
  int messageReturnPage_ = 125;  // where page 126's OK goes
  int result_ = 0;
};

// Makes the profile store's name check and player deletion reach the best-time tables.
void connectPlayerBestTimes(app::tPlayerProfiles& profiles);

}  // namespace ui
