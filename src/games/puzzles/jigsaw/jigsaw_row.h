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

namespace jigsaw {
std::unique_ptr<games::tLevelSolver> makeJigsawSolver();
}  // namespace jigsaw

namespace games {

// The kind's controller, made in its source.
std::shared_ptr<app::tLevelScreen> makeJigsawLevel();
// Its help highlights.
std::span<const help::NamedHighlight> jigsawHighlights();

// The picture puzzle's own stages of a logic step.
enum class JigsawStep : std::uint8_t {
  Pieces,
  Board,
};
constexpr std::string_view stageName(JigsawStep s) {
  switch (s) {
    case JigsawStep::Pieces:
      return "clicks, pointer, grid, sparks";
    case JigsawStep::Board:
      return "the board";
  }
  return {};
}

// Its layers.
enum class JigsawLayer : std::uint8_t {
  Grid,
  Sparks,
  Preview,
};
constexpr std::string_view stageName(JigsawLayer s) {
  switch (s) {
    case JigsawLayer::Grid:
      return "grid, its border, moving tiles";
    case JigsawLayer::Sparks:
      return "sparks";
    case JigsawLayer::Preview:
      return "preview";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kJigsawSounds = std::to_array<audio::BankSound>({
    {"sndPickup", "sounds/jigsaw/pickup.ogg"},
    {"sndDrop", "sounds/jigsaw/drop.ogg"},
    {"sndDropCorrect", "sounds/jigsaw/drop_correct.ogg"},
    {"sndDeselect", "sounds/jigsaw/deselect.ogg"},
});

// Its HUD page.
inline constexpr auto kJigsawHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::clock(ui::PAGE_JIGSAW),
    ui::page_rows::help(ui::PAGE_JIGSAW, 51),
    ui::page_rows::backToMap(ui::PAGE_JIGSAW),
    ui::page_rows::tryAgain(ui::PAGE_JIGSAW),
});

// Its help events with boxes.
inline constexpr auto kJigsawHelpBoxes = std::to_array<HelpBoxes>({
    {440, "jigsaw_parchment"},
    {442, "candle"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kJigsawLevelKeys = std::to_array<std::string_view>({"FILE", "PREVIEWFILE"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kJigsawCodeEvents = std::to_array<int>({442, help::HELP_RELAXED_OFFSET + 442});

inline constexpr LevelKind kJigsawKind{
    .controller = "tJigsaw",
    .keyword = "JIGSAW",
    .bank = {audio::AREA_JIGSAW, "jigsaw", kJigsawSounds, {}},
    .soundChannels = 4,
    .page = ui::PAGE_JIGSAW,
    .startEvent = 440,
    .helpGadget = 51,
    .helpEvent = 2006,
    .hud = kJigsawHud,
    .candle = true,
    .loadsBeforeParameters = true,
    .step =
        [] {
          using enum StepStage;
          using S = JigsawStep;
          return StepRow{Pauser,   Pointer,      Gui,       Music,       PausedEnd,       ParseGui,
                         Candle,   TimerDisplay, S::Pieces, ScreenFader, BackgroundFader, Scroll,
                         S::Board, LevelDone,    EndOfGame, Help};
        }(),
    .stepDeparture = "the candle and the clock tick before the faders, ahead of the board",
    .draw =
        [] {
          using enum DrawStage;
          using L = JigsawLayer;
          return DrawRow{Background, unlessPaused(L::Grid), Border,     Candle,    L::Sparks,
                         Hud,        TimerDisplay,          L::Preview, HelpBoxes, HelpBubble,
                         Scroll,     PauseBackdrop,         Page,       WindowBox, ScreenFader,
                         Pointer};
        }(),
    .solver = &jigsaw::makeJigsawSolver,
    .level = &makeJigsawLevel,
    .highlights = &jigsawHighlights,
    .helpBoxes = kJigsawHelpBoxes,
    .codeEvents = kJigsawCodeEvents,
    .levelKeys = kJigsawLevelKeys,
};
static_assert(rowHolds<kJigsawKind>);

}  // namespace games
