#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/screens.h"
#include "games/level_kind.h"
#include "help/help_system.h"

namespace audio {
class tAudio;
}
namespace level {
class tLevelFileError;
class tLevelParameters;
class tWeather;
class tTimerDisplay;
}  // namespace level
namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
}  // namespace particles
namespace ui {
class tBackgroundImage;
class tFullScreenFader;
class tGUIButton;
class tMenuPage;
class tScreenFader;
}  // namespace ui

namespace games {

// Play's result when the level file could not be used: not an outcome of play, so the screen
// sequence goes back to the screen that started the level and nothing of the player changes.
inline constexpr int LEVEL_NOT_LOADED = -2;

// Hit-layer bits of the play areas (the GUI keeps its own layers).
inline constexpr std::uint32_t LAYER_PLAY = 1;
inline constexpr std::uint32_t LAYER_LASER = 64;
inline constexpr std::uint32_t LAYER_TIMECOG = 128;
inline constexpr std::uint32_t LAYER_AMULETS = 256;
inline constexpr std::uint32_t LAYER_INVENTORY = 0x4000;
inline constexpr std::uint32_t LAYER_CHARACTERS = 0x8000;
inline constexpr std::uint32_t LAYER_HOTSPOTS = 0x10000;
inline constexpr std::uint32_t LAYER_SHOP = 0x20000;

// Starts a copy of `library`'s effect `name` at (x, y) in `manager`, with an x-size factor when
// `sizeX` is above 0. Nothing when either is none or the library has no such effect.
void startLibraryEffect(const std::shared_ptr<particles::tlEffectsLibrary>& library,
                        const std::shared_ptr<particles::tlParticleManager>& manager, const char* name, float x,
                        float y, float sizeX);

// The failure reasons every kind may fail with (a kind's own are in its row's `failures`).
inline constexpr int FAIL_OUT_OF_TIME = 2;
inline constexpr int FAIL_NO_MOVES = 3;

// The words of the level-end scroll when a level of `kind` fails for `reason`: the kind's own, else
// those of a reason every kind may fail with; "" for a reason with neither.
std::string_view failureWords(const LevelKind& kind, int reason);

// End states of RETURN_TO_MAP.
inline constexpr int END_PLAYING = 0;
inline constexpr int END_LEAVING = 1;
inline constexpr int END_FADING = 2;
inline constexpr int END_DONE = 3;

// The level screen frame every level controller is built on: the common set-up behind the loading
// screen, the start of play, the fixed-step loop (app::runScreenLoop), the level-end states with
// the scroll, the retry and back-to-map buttons, retry through the retry store, abort from the
// pause screen and clean-up. One logic step and one frame run the stages of the kind's row (in the
// kind's folder) in order; a controller supplies only its own stages, through the hooks below.
//
// Play returns levelStatus (1 won, 2 failed, 10 aborted) once RETURN_TO_MAP is 3 and the music has
// stopped, or LEVEL_NOT_LOADED when initialise found the level file unusable (the reason, naming the
// file, is in loadError and was written once to the standard error stream).
class tLevelFrame : public app::tLevelScreen {
 public:
  explicit tLevelFrame(const LevelKind& kind);
  ~tLevelFrame() override;

  const LevelKind& kind;
  int RETURN_TO_MAP = END_PLAYING;
  std::shared_ptr<ui::tBackgroundImage> background;
  std::shared_ptr<level::tWeather> weather;
  std::shared_ptr<audio::tAudio> sound;
  std::shared_ptr<level::tTimerDisplay> timerDisplay;
  std::shared_ptr<ui::tFullScreenFader> FULLSCREENFADER;
  std::uint8_t retryAbortVisible = 0;
  int xPos = 0;
  int yPos = 0;
  std::string loadError;  // "file: line N: message"; empty unless the level file could not be used
  int loadClash = -1;     // the declared clash that refused the level (level::tClash::id), -1 for none

  void initialise() override;
  int Play() override;
  void updateLogic() final;
  void drawScreen() final;
  bool loopDone() const override;
  void cleanUp() override;
  void abortGame() override;
  int hudPage() const override { return kind.page; }
  // The level's values, read from its file by set-up, before which they are the defaults. The level
  // owns them; level::levelParameters shares them with the services that frame, light and sound it.
  level::tLevelParameters& values() const { return *values_; }

  // The kind's win and loss test, run by the logic step while levelStatus is 0.
  virtual void isLevelDone() {}
  virtual void levelComplete();
  virtual void levelFailed(int reason);
  virtual void endOfGameChecker();
  // HUD clicks of this step: only a visible, enabled button under the pointer counts, and Try
  // Again / Back to Map only while they are shown.
  virtual void parseGUI();
  void showRetryAbort();
  void hideRetryAbort();
  // The retry store's Reset (the kind's start state), then the common steps.
  virtual void retry();

  // The help event of the "?" button (kind.helpEvent unless the kind decides); 0 fires nothing.
  virtual int helpButtonEvent() const;

  // Sets the HUD page's states (setHudStates) and shows it, the others hidden.
  void showHudPage();

 protected:
  // Text scale of the "level failed" scroll; some kinds write it smaller.
  float failedTextScale = 0.7f;
  // Hooks, in the order they run. The set-up hooks refuse the level by throwing
  // level::tLevelFileError (levelError makes one about the level file's values); set-up then stops,
  // and Play returns LEVEL_NOT_LOADED.
  // After the level parameters are read: the kind's checks of its values (frame checks come
  // first); throws the error about the key at fault (levelError) when the level cannot be played.
  virtual void checkParameters(const level::tLevelParameters& parameters) const;
  // Reads the kind's section of the level file.
  virtual void Load(int levelNumber);
  // The kind's set-up after the common objects exist (board, pictures, effects).
  virtual void buildLevel() {}
  // The kind's part of Play before the loop: its start state, where set-up has not set it.
  virtual void startPlay() {}
  // The kind's retry store, made from the level once startPlay has set it up (the store takes its
  // snapshot then); none for a kind without one.
  virtual std::shared_ptr<tStore> makeStore() { return nullptr; }
  // One of the kind's own stages of a step, or of its layers of a frame: the value of the kind's
  // enum that the row names at that place. Each layer starts from the default draw state (alpha
  // blending, opaque, untinted, unrotated, unscaled), whatever the layer before it left, at the
  // frame's origin (a screen shake set in one layer moves the layers after it).
  virtual void updateKind(int /*stage*/) {}
  virtual void drawKind(int /*layer*/) {}
  // Around each logic step (whether or not it ends at the pause) and each frame; tests and
  // benchmarks watch the loop through them.
  virtual void stepStarting() {}
  virtual void stepDone() {}
  virtual void frameStarting() {}
  virtual void frameDone() {}
  // The fader the help highlight boxes are drawn with (the background's).
  virtual std::shared_ptr<ui::tScreenFader> highlightFader() const;
  // The kind's own steps on winning, failing and aborting (board locks, hit layers).
  virtual void onLevelEnded() {}
  // Rebuilds the kind's hit layers (after a retry).
  virtual void refreshHitLayers() {}
  // After the loop, before cleanUp.
  virtual void afterLoop() {}
  // The fader the help system draws with, bound at the end of set-up (the background's).
  virtual std::shared_ptr<ui::tScreenFader> helpFader() const;
  // What the faerie must not cover (the kind's board, what the player reads and clicks beside it);
  // she stands clear of it from set-up on.
  virtual help::tKeepClear helpKeepClear() const { return {}; }
  // One layer of the frame; the curse benchmark times the weather's through it.
  virtual void runDraw(const RowEntry<DrawStage>& layer, bool paused);

  // The error about the current level file's values: `problem` opens with the key at fault, after
  // "line N: " or not; the line of the key's occurrence is found when it is not given.
  level::tLevelFileError levelError(std::string_view problem) const;

 private:
  std::shared_ptr<level::tLevelParameters> values_;

  void setUpCommon();
  // Stops set-up: the error is kept in loadError and written to the standard error stream.
  void refuseLevel(const level::tLevelFileError& error);
  // One stage of the step; false when the step ends there.
  bool runStep(const RowEntry<StepStage>& stage);
  // Winning and losing: the outcome, the candle out, the music fading, the hints about play fading,
  // the scroll.
  void endLevel(std::uint8_t outcome, int reason);
};

// The states a kind's HUD page starts with each time the level shows it: Back to Map and Try Again
// hidden, meeting at the centre of the running level's border; the "?" enabled; then the kind's own
// (its row's pageStates).
void setHudStates(const LevelKind& kind, ui::tMenuPage& page);

// A HUD button shown or hidden at once, its fade skipped; nothing when it already is.
void showAtOnce(ui::tGUIButton& button);
void hideAtOnce(ui::tGUIButton& button);

// The frame's own checks of a level's parameters (file found, in the level table, every value within
// its key's range, the keys the kind needs given, the candle's only when it has one, the play area
// inside the screen); "" when they pass.
std::string checkCommonParameters(const level::tLevelParameters& parameters, const LevelKind& kind);

}  // namespace games
