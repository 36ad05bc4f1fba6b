#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/screens.h"
#include "help/help_system.h"

namespace audio {
class tAudio;
}
namespace level {
class tLevelParameters;
class tWeather;
class tTimerDisplay;
}  // namespace level
namespace ui {
class tBackgroundImage;
class tFullScreenFader;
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

// Failure reasons the level-end scroll shows.
inline constexpr int FAIL_OUT_OF_TIME = 2;
inline constexpr int FAIL_NO_MOVES = 3;
inline constexpr int FAIL_FLASK_BROKEN = 4;
inline constexpr int FAIL_NOT_ENOUGH_LIQUID = 5;
inline constexpr int FAIL_CURSE = 6;

// End states of RETURN_TO_MAP.
inline constexpr int END_PLAYING = 0;
inline constexpr int END_LEAVING = 1;
inline constexpr int END_FADING = 2;
inline constexpr int END_DONE = 3;

// The stages of one logic step, run in the order of the kind's row. The frame runs each; `Kind`
// calls the kind's updateKind with the count of `Kind` stages before it in the row.
enum class StepStage : std::uint8_t {
  Pointer,          // the mouse pointer
  Music,            // the music handler
  Pauser,           // the pause screen, with levelStatus
  Gui,              // the GUI's update (hover, clicks of this step)
  WeatherSound,     // the weather's sound bank
  PausedEnd,        // while the pause screen is up, the step ends here
  ParseGui,         // parseGUI
  ScreenFader,      // FULLSCREENFADER
  BackgroundFader,  // the background's fader
  Candle,           // the candle
  TimerDisplay,     // the HUD clock
  Weather,          // the weather's particles
  Scroll,           // the level-end scroll
  Kind,             // the kind's own updates
  LevelDone,        // isLevelDone, while playing
  EndOfGame,        // endOfGameChecker
  Help,             // the help system
};

// The layers of one frame, back to front. `Kind` and `KindUnpaused` call the kind's drawKind with the
// count of both before it in the row; `KindUnpaused` is left out while the pause screen is up.
enum class DrawStage : std::uint8_t {
  Background,
  Weather,
  Kind,
  KindUnpaused,
  Border,
  Candle,
  Hud,  // every visible page but the pause page
  TimerDisplay,
  HelpBoxes,  // the help highlight boxes, at highlightFader
  HelpBubble,
  Scroll,
  PauseBackdrop,
  Page,  // every visible page but the HUD page (the pause page when it is up)
  WindowBox,
  ScreenFader,
  Pointer,
};

inline constexpr std::size_t kMaxStages = 24;

// A kind's order of stages; unused places at the end are empty.
template <class Stage>
struct StageRow {
  std::array<Stage, kMaxStages> stages{};
  std::size_t count = 0;
  constexpr StageRow(std::initializer_list<Stage> list) {
    for (Stage s : list) stages[count++] = s;
  }
  constexpr const Stage* begin() const { return stages.data(); }
  constexpr const Stage* end() const { return stages.data() + count; }
  constexpr bool has(Stage s) const {
    for (Stage t : *this) {
      if (t == s) return true;
    }
    return false;
  }
};
using StepRow = StageRow<StepStage>;
using DrawRow = StageRow<DrawStage>;

// The values each level controller gives the frame: one row per controller.
struct LevelKind {
  std::string_view controller;  // for messages
  std::string_view keyword;     // the level table's kind keyword ("" for the amulet lock)
  int gameType;                 // the retry store's type, 0 for none
  int soundArea;                // the kind's sound bank
  int soundChannels;
  int page;        // the HUD page
  int startEvent;  // fired unforced when play starts; 0 when the kind fires its own
  int helpGadget;  // the page's "?" button
  int helpEvent;   // what the "?" button fires (forced), 0 when the kind decides
  bool weather;
  bool candle;      // a candle and the HUD clock
  bool pageInPlay;  // the HUD page is shown by Play, not by initialise
  // The kind's effect archives, checked when the level opens with the level-end scroll's.
  std::array<std::string_view, 2> effectArchives;
  StepRow step;  // one logic step
  DrawRow draw;  // one frame, back to front
  // Load reads the kind's section before the level parameters are made (it needs none of them).
  bool loadsBeforeParameters = false;
};

// clang-format off
namespace stage_rows {
using enum StepStage;
inline constexpr StepRow kMatchThreeStep{Pointer, Music, WeatherSound, Pauser, Gui, PausedEnd,
                                         Kind,  // shaker, board fader
                                         BackgroundFader, Weather,
                                         Kind,  // swaps, spells, spell icons
                                         Candle,
                                         Kind,  // stopwatch, last move
                                         TimerDisplay,
                                         Kind,  // board, sweeps, effects
                                         Scroll,
                                         Kind,  // pointer on the board, shelf, chest, particles
                                         LevelDone,
                                         Kind,  // shuffle, best times struck off
                                         EndOfGame,
                                         Kind,  // best-time icons
                                         ParseGui, Help, ScreenFader};
inline constexpr StepRow kTubesStep{Pauser, Pointer, Gui,
                                    Kind,  // the alchemy bank, even while paused
                                    Music, PausedEnd, ScreenFader,
                                    Kind,  // time cog, clicks
                                    Scroll,
                                    Kind,  // piece under the pointer, grid, flow
                                    BackgroundFader, LevelDone, EndOfGame, Help};
inline constexpr StepRow kGearsStep{Pauser, WeatherSound,
                                    Kind,  // the gears bank and the ticker
                                    Music, Pointer, Gui, PausedEnd, ParseGui, ScreenFader, BackgroundFader,
                                    Kind,  // cogs, the held cog
                                    Weather,
                                    Kind,  // clicks and hover
                                    Scroll, Candle, TimerDisplay, EndOfGame, LevelDone, Help,
                                    Kind};  // the win animation
inline constexpr StepRow kJigsawStep{Pauser, Pointer, Gui, Music, PausedEnd, ParseGui, Candle, TimerDisplay,
                                     Kind,  // clicks, pointer, grid, sparks
                                     ScreenFader, BackgroundFader, Scroll,
                                     Kind,  // the board
                                     LevelDone, EndOfGame, Help};
inline constexpr StepRow kSolitaireStep{Pauser, Pointer, Gui, Music, PausedEnd, ParseGui, Candle, TimerDisplay,
                                        Kind,  // pointer, highlights, fading pegs
                                        ScreenFader, BackgroundFader, Scroll, LevelDone, EndOfGame, Help,
                                        Kind};  // the gauge
inline constexpr StepRow kPairsStep{Pointer, Music, WeatherSound, Pauser, Gui, PausedEnd, ParseGui, Candle, TimerDisplay,
                                    Kind,  // the runes
                                    LevelDone,
                                    Kind,  // the pointer
                                    ScreenFader, BackgroundFader, Scroll, Weather, EndOfGame, Help,
                                    Kind};  // the gauge
inline constexpr StepRow kCurseStep{Pointer, Music, WeatherSound, Pauser, Gui, PausedEnd, ParseGui,
                                    Kind,  // the pointer's start distance
                                    Candle,
                                    Kind,  // the wands
                                    TimerDisplay,
                                    Kind,  // blobs, pointer, flare, sparks, the curse bank
                                    Weather, ScreenFader, BackgroundFader, Scroll, LevelDone, EndOfGame,
                                    Kind,  // the gauge
                                    Help};
inline constexpr StepRow kZodiacStep{Pauser, Pointer, Gui, WeatherSound, Music, PausedEnd, ParseGui,
                                     Kind,  // the board grows
                                     LevelDone,
                                     Kind,  // highlights
                                     Weather,
                                     Kind,  // pointer, sparks
                                     Candle, TimerDisplay, ScreenFader, BackgroundFader, Scroll, EndOfGame, Help,
                                     Kind};  // the gauge
inline constexpr StepRow kMirrorsStep{Pauser, WeatherSound, Pointer, Gui, Music, PausedEnd, ParseGui, Candle,
                                      TimerDisplay,
                                      Kind,  // the tile under the pointer
                                      Weather,
                                      Kind,  // room, beam, particles, clicks
                                      ScreenFader, BackgroundFader, Scroll,
                                      Kind,  // the shaker
                                      EndOfGame, LevelDone,
                                      Kind,  // the gauge
                                      Help};
inline constexpr StepRow kAmuletsStep{Pauser, Pointer, Music, Weather, WeatherSound, Gui, PausedEnd, ParseGui,
                                      Kind,  // nodes, gems, their particles
                                      Kind,  // the particles take the background's alpha
                                      Kind,  // pointer, shelf, sequence
                                      ScreenFader, BackgroundFader,
                                      Kind,  // particles, the key's turn
                                      EndOfGame, Help};
}  // namespace stage_rows

namespace draw_rows {
using enum DrawStage;
inline constexpr DrawRow kMatchThreeDraw{Background, Weather,
                                         Kind,  // board, spells, effects
                                         Scroll, Border,
                                         Kind,  // shelf, spell icons, chest
                                         Candle, Hud,
                                         Kind,  // best-time icons
                                         TimerDisplay,
                                         Kind,  // groats and coins
                                         HelpBoxes, HelpBubble, PauseBackdrop, Page, WindowBox, ScreenFader, Pointer};
inline constexpr DrawRow kTubesDraw{Background,
                                    Kind,          // thermometer
                                    KindUnpaused,  // grid, blobs, locks, steam
                                    Kind,          // time cog
                                    Border, Hud, HelpBoxes, HelpBubble, Scroll, PauseBackdrop, Page, WindowBox,
                                    ScreenFader, Pointer};
inline constexpr DrawRow kGearsDraw{Background,
                                    KindUnpaused,  // the board
                                    Weather, Border, Candle, Hud, TimerDisplay,
                                    Kind,  // the win animation
                                    Kind,  // the held cog
                                    Scroll, HelpBubble, HelpBoxes, PauseBackdrop, Page, WindowBox, ScreenFader, Pointer};
inline constexpr DrawRow kJigsawDraw{Background,
                                     KindUnpaused,  // the grid
                                     Border, Candle,
                                     Kind,  // sparks
                                     Hud, TimerDisplay,
                                     Kind,  // the pinned preview
                                     HelpBoxes, HelpBubble, Scroll, PauseBackdrop, Page, WindowBox, ScreenFader, Pointer};
inline constexpr DrawRow kSolitaireDraw{Background,
                                        KindUnpaused,  // board, fading pegs
                                        Border, Candle, Hud, TimerDisplay,
                                        Kind,  // gauge, peg counter
                                        HelpBoxes, HelpBubble, Scroll, PauseBackdrop, Page,
                                        KindUnpaused,  // the held peg
                                        WindowBox, ScreenFader, Pointer};
inline constexpr DrawRow kPairsDraw{Background,
                                    Kind,  // the runes
                                    Weather, Border, Candle,
                                    Kind,  // the gauge
                                    Hud, TimerDisplay, HelpBoxes, HelpBubble, Scroll, PauseBackdrop, Page, WindowBox,
                                    ScreenFader, Pointer};
inline constexpr DrawRow kCurseDraw{Background,
                                    Kind,  // blobs, arcs, flare
                                    Weather, Border, Candle, Hud, TimerDisplay,
                                    Kind,  // gauge, wands
                                    HelpBoxes, HelpBubble, Scroll, PauseBackdrop, Page, WindowBox, ScreenFader, Pointer};
inline constexpr DrawRow kZodiacDraw{Background, Weather,
                                     KindUnpaused,  // board, highlights, board frame
                                     Scroll, Border, Candle, Hud, TimerDisplay,
                                     Kind,  // queue, gauge, sparks
                                     HelpBubble, HelpBoxes, PauseBackdrop, Page, WindowBox, ScreenFader, Pointer};
inline constexpr DrawRow kMirrorsDraw{Background,
                                      Kind,  // the next room's background fading in over the last one's
                                      Weather,
                                      KindUnpaused,  // the room
                                      Scroll, Border, Candle,
                                      Kind,  // the gauge
                                      Hud, TimerDisplay, HelpBoxes, HelpBubble, PauseBackdrop, Page, WindowBox,
                                      ScreenFader, Pointer};
inline constexpr DrawRow kAmuletsDraw{Background,
                                      Kind,  // lock, nodes, gems
                                      Weather, Border,
                                      Kind,  // the amulet shelf
                                      HelpBoxes, HelpBubble, Hud, PauseBackdrop, WindowBox, Page,
                                      KindUnpaused,  // the held item and the hover
                                      ScreenFader, Pointer};
}  // namespace draw_rows

inline constexpr std::array<LevelKind, 10> kLevelKinds{{
    {"tMatchThree", "MATCHTHREE", 1, 1, 16, 2, 0, 12, 0, true, true, true, {"fx/matchthree.fx", "fx/potionshelf.fx"},
     stage_rows::kMatchThreeStep, draw_rows::kMatchThreeDraw},
    {"tTubes", "TUBES", 2, 2, 8, 4, 410, 41, 2003, false, false, false, {"fx/alchemy.fx"}, stage_rows::kTubesStep,
     draw_rows::kTubesDraw},
    {"tGearsGame", "GEARS", 4, 4, 8, 3, 401, 31, 2002, true, true, false, {}, stage_rows::kGearsStep,
     draw_rows::kGearsDraw, true},
    {"tJigsaw", "JIGSAW", 3, 3, 4, 5, 440, 51, 2006, false, true, false, {}, stage_rows::kJigsawStep,
     draw_rows::kJigsawDraw, true},
    {"tSolitaireGame", "SOLITAIRE", 5, 5, 4, 9, 450, 92, 2007, false, true, false, {}, stage_rows::kSolitaireStep,
     draw_rows::kSolitaireDraw},
    {"tPairsGame", "PAIRS", 6, 6, 4, 6, 420, 61, 2004, true, true, false, {}, stage_rows::kPairsStep,
     draw_rows::kPairsDraw},
    {"tCurseGame", "CURSE", 7, 7, 8, 7, 460, 72, 2008, true, true, false, {"fx/curse.fx"}, stage_rows::kCurseStep,
     draw_rows::kCurseDraw, true},
    {"tZodiacTiles", "ZODIAC", 8, 8, 4, 8, 430, 83, 2005, true, true, false, {}, stage_rows::kZodiacStep,
     draw_rows::kZodiacDraw, true},
    {"tMirrors", "MIRROR", 9, 9, 6, 10, 470, 101, 2009, true, true, true, {"fx/mirrors.fx"}, stage_rows::kMirrorsStep,
     draw_rows::kMirrorsDraw},
    {"tAmulets", "", 0, 10, 4, 12, 501, 112, 0, true, false, false, {"fx/amulets.fx"}, stage_rows::kAmuletsStep,
     draw_rows::kAmuletsDraw},
}};
static_assert(kLevelKinds.size() == 10);
// clang-format on

// Every row ends its always-run stages with PausedEnd, updates and draws the candle exactly when the
// kind has one, and draws the fixed layers once each with the pointer last.
consteval bool rowsAreWhole() {
  for (const LevelKind& k : kLevelKinds) {
    if (!k.step.has(StepStage::PausedEnd) || !k.step.has(StepStage::Help) || !k.step.has(StepStage::EndOfGame)) {
      return false;
    }
    if (k.step.has(StepStage::Candle) != k.candle || k.draw.has(DrawStage::Candle) != k.candle) return false;
    if (k.step.has(StepStage::Weather) != k.weather || k.draw.has(DrawStage::Weather) != k.weather) return false;
    for (DrawStage once : {DrawStage::Background, DrawStage::Border, DrawStage::Hud, DrawStage::HelpBoxes,
                           DrawStage::HelpBubble, DrawStage::PauseBackdrop, DrawStage::Page, DrawStage::WindowBox,
                           DrawStage::ScreenFader, DrawStage::Pointer}) {
      int n = 0;
      for (DrawStage s : k.draw) n += s == once ? 1 : 0;
      if (n != 1) return false;
    }
    if (k.draw.count == 0 || k.draw.stages[k.draw.count - 1] != DrawStage::Pointer) return false;
    if (k.draw.stages[0] != DrawStage::Background) return false;
  }
  return true;
}
static_assert(rowsAreWhole());

// The row of a controller by its name; the match-three row for an unknown name.
const LevelKind& levelKind(std::string_view controller);

// The level screen frame every level controller is built on: the common set-up behind the loading
// screen, the start of play, the fixed-step loop (app::runScreenLoop), the level-end states with
// the scroll, the retry and back-to-map buttons, retry through the retry store, abort from the
// pause screen and clean-up. One logic step and one frame run the stages of the kind's row in
// kLevelKinds in order; a controller supplies only its own stages, through the hooks below.
//
// Play returns levelStatus (1 won, 2 failed, 10 aborted) once RETURN_TO_MAP is 3 and the music has
// stopped, or LEVEL_NOT_LOADED when initialise found the level file unusable (the reason is in
// loadError and was written to the standard error stream).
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
  std::string loadError;  // empty unless the level file could not be used

  void initialise() override;
  int Play() override;
  void updateLogic() final;
  void drawScreen() final;
  bool loopDone() const override;
  void cleanUp() override;
  void abortGame() override;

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

 protected:
  // Text scale of the "level failed" scroll; some kinds write it smaller.
  float failedTextScale = 0.7f;
  // Hooks, in the order they run. Each may set loadError; set-up then stops, and Play returns
  // LEVEL_NOT_LOADED.
  // After the level parameters are read: the kind's checks of its values (frame checks come
  // first); returns the problem, or "" when the level can be played.
  virtual std::string checkParameters(const level::tLevelParameters& parameters) const;
  // Reads the kind's section of the level file; returns the problem, or "".
  virtual std::string Load(int levelNumber);
  // The kind's set-up after the common objects exist (board, pictures, effects).
  virtual void buildLevel() {}
  // The kind's part of Play before the loop.
  virtual void startPlay() {}
  // The kind's own updates at the row's `Kind` stage number `part` (0 for the first).
  virtual void updateKind(int /*part*/) {}
  // The kind's own layers at the row's `Kind` / `KindUnpaused` stage number `part`.
  virtual void drawKind(int /*part*/) {}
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
  // What the faerie must not cover (the kind's cells); she stands clear of it from set-up on.
  virtual std::vector<help::tHelpRect> helpKeepClear() const { return {}; }
  // One layer of the frame; kindPart counts the kind's layers drawn or skipped so far.
  virtual void runDraw(DrawStage stage, int& kindPart, bool paused);

  // Stops set-up: the message is kept in loadError and written to the standard error stream with
  // the file at fault (the level file unless another is named).
  void refuseLevel(std::string problem, std::string_view file = {});

 private:
  void setUpCommon();
  // One stage of the step; false when the step ends there.
  bool runStep(StepStage stage, int& kindPart);
  // Winning and losing: the outcome, the candle out, the music fading, the scroll.
  void endLevel(std::uint8_t outcome, int reason);
};

// The frame's own checks of a level's parameters (file found, in the level table, every value within
// its key's range, the keys the kind needs given, the candle's only when it has one, the play area
// inside the screen); "" when they pass.
std::string checkCommonParameters(const level::tLevelParameters& parameters, const LevelKind& kind);

}  // namespace games
