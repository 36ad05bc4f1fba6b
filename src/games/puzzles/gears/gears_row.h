/*
 * Describes the gears puzzle's level kind as compile-time data: its named step stages and draw
 * layers, sound bank, HUD page, help boxes, extra level-file keys and the help events its code
 * fires. These are gathered into the single record kGearsKind. The step and draw rows interleave
 * the shared stages with the two gears enums, so each row fixes where the gears work sits among
 * the common stages. The solver, the controller and the highlight list are only declared here and
 * referenced by function pointer. rowHolds vets the finished record when compiling.
 */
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

namespace gears {
// Factory for the automatic solver; kGearsKind.solver points at it.
std::unique_ptr<games::tLevelSolver> makeGearsSolver();
}  // namespace gears

namespace games {

// The kind's controller, made in its source.
std::shared_ptr<app::tLevelScreen> makeGearsLevel();
// Its help highlights.
std::span<const help::NamedHighlight> gearsHighlights();

// The gears level's own stages of a logic step.
enum class GearsStep : std::uint8_t {
  Banks,  // the gear-turn volume and the ticking, even while paused
  Board,
  Clicks,
  WinAnimation,
};
// Gives each gears step stage a readable name. The return after the switch covers a value cast
// into the enum from outside its four members, and yields an empty view.
constexpr std::string_view stageName(GearsStep s) {
  switch (s) {
    case GearsStep::Banks:
      return "the gears bank, the ticker";
    case GearsStep::Board:
      return "board, the held cog's place";
    case GearsStep::Clicks:
      return "clicks, hover";
    case GearsStep::WinAnimation:
      return "the win animation";
  }
  return {};
}

// Its layers.
enum class GearsLayer : std::uint8_t {
  Board,
  WinAnimation,
  HeldCog,
};
// The same naming for the three layers; an out-of-range value gives an empty view.
constexpr std::string_view stageName(GearsLayer s) {
  switch (s) {
    case GearsLayer::Board:
      return "the board";
    case GearsLayer::WinAnimation:
      return "the win animation";
    case GearsLayer::HeldCog:
      return "the held cog";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kGearsSounds = std::to_array<audio::BankSound>({
    {"sndGearTurn", "sounds/gears/gear_turn.ogg", true},
    {"sndGearClick", "sounds/gears/gear_click.ogg"},
    {"sndGearPickup", "sounds/gears/gear_pickup.ogg"},
    {"sndGearDrop", "sounds/gears/gear_drop.ogg"},
    {"sndGearStuck", "sounds/gears/gear_stuck.ogg"},
    {"sndGearConnect", "sounds/gears/gear_connect.ogg"},
});
// The single channel row pairs with the one sound row flagged as looping, the gear-turn sound.
inline constexpr auto kGearsChannels = std::to_array<audio::BankChannel>({{"chanGearTurn"}});

// Its HUD page.
inline constexpr auto kGearsHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::clock(ui::PAGE_GEARS),
    ui::page_rows::help(ui::PAGE_GEARS, 31),
    ui::page_rows::backToMap(ui::PAGE_GEARS),
    ui::page_rows::tryAgain(ui::PAGE_GEARS),
});

// Its help events with boxes.
inline constexpr auto kGearsHelpBoxes = std::to_array<HelpBoxes>({
    {401, "gears_firstlast"},
    {402, "gears_threeSpindles"},
    {403, "gears_winAnimCandle"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kGearsLevelKeys = std::to_array<std::string_view>({"WINANIM", "WINANIMPLAYONCE", "WINANIMSPEED"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kGearsCodeEvents = std::to_array<int>({402, 403, help::HELP_RELAXED_OFFSET + 403, 404});

// Step and draw rows are built by immediately invoked lambdas. This keeps each `using enum` local
// while the result stays a constant expression.
inline constexpr LevelKind kGearsKind{
    .controller = "tGearsGame",
    .keyword = "GEARS",
    .bank = {audio::AREA_GEARS, "gears", kGearsSounds, kGearsChannels},
    .soundChannels = 8,
    .page = ui::PAGE_GEARS,
    .startEvent = 401,
    .helpGadget = 31,
    .helpEvent = 2002,
    .hud = kGearsHud,
    .weather = true,
    .candle = true,
    .loadsBeforeParameters = true,
    .step =
        [] {
          using enum StepStage;
          using S = GearsStep;
          // The row's order is the order the stages run in a step. The gears bank comes right
          // after the weather sound, the gears board comes before the timer and end-of-game
          // stages, and the win animation comes last.
          return StepRow{Pauser,       WeatherSound, S::Banks,  Music,       Pointer,
                         Gui,          PausedEnd,    ParseGui,  ScreenFader, BackgroundFader,
                         S::Board,     Weather,      S::Clicks, Scroll,      Candle,
                         TimerDisplay, EndOfGame,    LevelDone, Help,        S::WinAnimation};
        }(),
    .stepDeparture = "the cogs turn before the clock ticks, and a win is seen by endOfGameChecker one step late",
    .draw =
        [] {
          using enum DrawStage;
          using L = GearsLayer;
          // Only the board layer is wrapped in unlessPaused. Later entries lie over earlier ones,
          // so the held cog is drawn above the win animation and the HUD.
          return DrawRow{Background,    unlessPaused(L::Board),
                         Weather,       Border,
                         Candle,        Hud,
                         TimerDisplay,  L::WinAnimation,
                         L::HeldCog,    Scroll,
                         HelpBubble,    HelpBoxes,
                         PauseBackdrop, Page,
                         WindowBox,     ScreenFader,
                         Pointer};
        }(),
    .drawDeparture = "the scroll lies under the help, whose bubble lies under its boxes",
    .solver = &gears::makeGearsSolver,
    .level = &makeGearsLevel,
    .highlights = &gearsHighlights,
    .helpBoxes = kGearsHelpBoxes,
    .codeEvents = kGearsCodeEvents,
    .levelKeys = kGearsLevelKeys,
};
// Compilation stops here if rowHolds rejects the record.
static_assert(rowHolds<kGearsKind>);

}  // namespace games
