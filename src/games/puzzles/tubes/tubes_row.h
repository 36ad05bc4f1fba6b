#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "help/help_system.h"
#include "ui/menu_pages.h"

namespace tubes {
// Its solver.
std::unique_ptr<games::tLevelSolver> makeTubesSolver();
}  // namespace tubes

namespace games {

// The kind's controller, made in its source.
std::shared_ptr<app::tLevelScreen> makeTubesLevel();

// Its help highlights.
std::span<const help::NamedHighlight> tubesHighlights();
// The kind's own widgets of its HUD page as the level starts.
void tubesPageStates(ui::tMenuPage& page);

// The alchemy tubes' own stages of a logic step.
enum class TubesStep : std::uint8_t {
  AlchemyBank,       // the boiling and gas sounds, even while paused
  TimeCogAndClicks,  // the clicks run parseGUI for a click that turns no tube
  Flow,
};
constexpr std::string_view stageName(TubesStep s) {
  switch (s) {
    case TubesStep::AlchemyBank:
      return "the alchemy bank";
    case TubesStep::TimeCogAndClicks:
      return "time cog, clicks";
    case TubesStep::Flow:
      return "pointer, grid, blobs, gauges, steam, particles, vats";
  }
  return {};
}

// Their layers.
enum class TubesLayer : std::uint8_t {
  Thermometer,
  Grid,
  TimeCog,
};
constexpr std::string_view stageName(TubesLayer s) {
  switch (s) {
    case TubesLayer::Thermometer:
      return "thermometer";
    case TubesLayer::Grid:
      return "grid, blobs, locks, steam, particles";
    case TubesLayer::TimeCog:
      return "time cog";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kTubesSounds = std::to_array<audio::BankSound>({
    {"sndBoil", "sounds/alchemy/boil.ogg", true},
    {"sndGas", "sounds/alchemy/gas_hiss.ogg", true},
    {"sndBlob", "sounds/alchemy/blob.ogg"},
    {"sndTubeTurn", "sounds/alchemy/tube_turn.ogg"},
    {"sndBlobRight", "sounds/alchemy/blob_right.ogg"},
    {"sndBlobNone", "sounds/alchemy/blob_none.ogg"},
    {"sndGlassBreak", "sounds/alchemy/glass_break.ogg"},
    {"sndTimeFast", "sounds/alchemy/timefast.ogg"},
    {"sndTimeSlow", "sounds/alchemy/timeslow.ogg"},
});
inline constexpr auto kTubesChannels = std::to_array<audio::BankChannel>({{"chanBoil"}, {"chanGas"}});

// Its HUD page.
inline constexpr auto kTubesHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::help(ui::PAGE_TUBES, 41),
    ui::page_rows::button(ui::PAGE_TUBES, ui::GADGET_TUBES_START, "Start", 730, 460, 80, 0.6f),
    ui::page_rows::backToMap(ui::PAGE_TUBES),
    ui::page_rows::tryAgain(ui::PAGE_TUBES),
});

// Its help events with boxes.
inline constexpr auto kTubesHelpBoxes = std::to_array<HelpBoxes>({
    {410, "tubes_flasksTubePieces"},
    {411, "tubes_thermoscope"},
    {90411, "tubes_StartButton"},
    {412, "tubes_brokenFlask"},
    {413, "tubes_timeCog"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kTubesLevelKeys =
    std::to_array<std::string_view>({"TEMPSTART", "TEMPEND", "TEMPSPEED", "BLOBSPEED", "EMITTERSPEED", "THERMOMETERX",
                                     "THERMOMETERY", "THERMOMETERANGLE"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kTubesCodeEvents = std::to_array<int>({411, help::HELP_RELAXED_OFFSET + 411, 412, 413});

// Its own reasons for failing a level, and the scroll's words.
inline constexpr int FAIL_FLASK_BROKEN = 4;
inline constexpr int FAIL_NOT_ENOUGH_LIQUID = 5;
inline constexpr auto kTubesFailures = std::to_array<FailureWords>({
    {FAIL_FLASK_BROKEN, "You broke a flask!"},
    {FAIL_NOT_ENOUGH_LIQUID, "Not enough liquid collected!"},
});

inline constexpr LevelKind kTubesKind{
    .controller = "tTubes",
    .keyword = "TUBES",
    .bank = {audio::AREA_ALCHEMY, "alchemy", kTubesSounds, kTubesChannels},
    .soundChannels = 8,
    .page = ui::PAGE_TUBES,
    .startEvent = 410,
    .helpGadget = 41,
    .helpEvent = 2003,
    .hud = kTubesHud,
    .pageStates = &tubesPageStates,
    .effectArchives = {"fx/alchemy.fx"},
    .step =
        [] {
          using enum StepStage;
          using S = TubesStep;
          return StepRow{Pauser,
                         Pointer,
                         Gui,
                         S::AlchemyBank,
                         Music,
                         PausedEnd,
                         ScreenFader,
                         S::TimeCogAndClicks,
                         Scroll,
                         S::Flow,
                         BackgroundFader,
                         LevelDone,
                         EndOfGame,
                         Help};
        }(),
    .stepDeparture = "the scroll moves with the tubes' clicks, before the background fades",
    .draw =
        [] {
          using enum DrawStage;
          using L = TubesLayer;
          return DrawRow{
              Background, L::Thermometer, unlessPaused(L::Grid), L::TimeCog, Border,    Hud,         HelpBoxes,
              HelpBubble, Scroll,         PauseBackdrop,         Page,       WindowBox, ScreenFader, Pointer};
        }(),
    .solver = &tubes::makeTubesSolver,
    .level = &makeTubesLevel,
    .highlights = &tubesHighlights,
    .helpBoxes = kTubesHelpBoxes,
    .codeEvents = kTubesCodeEvents,
    .failures = kTubesFailures,
    .levelKeys = kTubesLevelKeys,
};
static_assert(rowHolds<kTubesKind>);

}  // namespace games
