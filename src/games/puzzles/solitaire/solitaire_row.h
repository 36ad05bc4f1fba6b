/*
 * Describes how the peg solitaire level kind plugs into the shared level machinery. It declares
 * the factories for its controller, solver and highlights. It defines its own step stages and draw
 * layers, with a display name for each. It also holds constant tables for sounds, HUD widgets,
 * help boxes, extra level-file keys and the help events its code fires. kSolitaireKind gathers
 * these into one LevelKind whose step and draw rows mix the common stages with the solitaire ones,
 * and a static_assert checks that descriptor when the header is compiled.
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

namespace solitaire {
std::unique_ptr<games::tLevelSolver> makeSolitaireSolver();
}  // namespace solitaire

namespace games {

// The kind's controller, made in its source.
std::shared_ptr<app::tLevelScreen> makeSolitaireLevel();
// Its help highlights.
std::span<const help::NamedHighlight> solitaireHighlights();

// Peg solitaire's own stages of a logic step.
enum class SolitaireStep : std::uint8_t {
  Pegs,
  Gauge,
};
// Maps each solitaire step stage to the label used for it. The trailing empty view covers a value
// outside the enum.
constexpr std::string_view stageName(SolitaireStep s) {
  switch (s) {
    case SolitaireStep::Pegs:
      return "pointer, highlights, fading pegs";
    case SolitaireStep::Gauge:
      return "the gauge";
  }
  return {};
}

// Its layers.
enum class SolitaireLayer : std::uint8_t {
  Board,
  Gauge,
  HeldPeg,
};
// An overload of the same name for draw layers, so one call spelling serves both enums.
constexpr std::string_view stageName(SolitaireLayer s) {
  switch (s) {
    case SolitaireLayer::Board:
      return "board, fading pegs";
    case SolitaireLayer::Gauge:
      return "gauge, peg counter";
    case SolitaireLayer::HeldPeg:
      return "the held peg";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kSolitaireSounds = std::to_array<audio::BankSound>({
    {"sndPickup", "sounds/solitaire/pegpickup.ogg"},
    {"sndDrop", "sounds/solitaire/pegdrop.ogg"},
    {"sndCancel", "sounds/solitaire/pegcancel.ogg"},
    {"sndError", "sounds/solitaire/pegerror.ogg"},
});

// Its HUD page.
inline constexpr auto kSolitaireHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::clock(ui::PAGE_SOLITAIRE),
    ui::page_rows::textBox(ui::PAGE_SOLITAIRE, 91, "", 735, 80, 100, 0.75f, 2),
    ui::page_rows::help(ui::PAGE_SOLITAIRE, 92),
    ui::page_rows::backToMap(ui::PAGE_SOLITAIRE),
    ui::page_rows::tryAgain(ui::PAGE_SOLITAIRE),
});

// Its help events with boxes.
inline constexpr auto kSolitaireHelpBoxes = std::to_array<HelpBoxes>({
    {450, "pegs_available"},
    {451, "pegs_validMoves"},
    {452, "pegs_noMoves"},
    {453, "pegs_required"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kSolitaireLevelKeys = std::to_array<std::string_view>(
    {"BOARDX", "BOARDY", "BOARDSCALE", "PEGSREQUIRED", "BOARDWIDTH", "BOARDHEIGHT", "BOARDTYPE"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kSolitaireCodeEvents = std::to_array<int>({451, 452, 453, help::HELP_RELAXED_OFFSET + 453});

// Events 450 to 453 here match kSolitaireHelpBoxes, so each of them can show boxes. 450 is also
// the event fired when the level starts.
inline constexpr LevelKind kSolitaireKind{
    .controller = "tSolitaireGame",
    .keyword = "SOLITAIRE",
    .bank = {audio::AREA_SOLITAIRE, "solitaire", kSolitaireSounds, {}},
    .soundChannels = 4,
    .page = ui::PAGE_SOLITAIRE,
    .startEvent = 450,
    .helpGadget = 92,
    .helpEvent = 2007,
    .hud = kSolitaireHud,
    .candle = true,
    .step =
        [] {
          using enum StepStage;
          using S = SolitaireStep;
          // Stages run in this order each frame. The solitaire Pegs stage comes after the candle
          // and timer display and before the faders, as stepDeparture records. The Gauge stage
          // runs last, after Help.
          return StepRow{Pauser,    Pointer,      Gui,     Music,       PausedEnd,       ParseGui,
                         Candle,    TimerDisplay, S::Pegs, ScreenFader, BackgroundFader, Scroll,
                         LevelDone, EndOfGame,    Help,    S::Gauge};
        }(),
    .stepDeparture = "the candle and the clock tick before the faders, ahead of the pegs",
    .draw =
        [] {
          using enum DrawStage;
          using L = SolitaireLayer;
          // Layers are drawn back to front. The held peg is drawn after the HUD, help boxes and
          // page, so it stays on top while being moved. Only the pointer and screen fader cover
          // it. Both solitaire layers are skipped while the game is paused.
          return DrawRow{Background,
                         unlessPaused(L::Board),
                         Border,
                         Candle,
                         Hud,
                         TimerDisplay,
                         L::Gauge,
                         HelpBoxes,
                         HelpBubble,
                         Scroll,
                         PauseBackdrop,
                         Page,
                         unlessPaused(L::HeldPeg),
                         WindowBox,
                         ScreenFader,
                         Pointer};
        }(),
    .solver = &solitaire::makeSolitaireSolver,
    .level = &makeSolitaireLevel,
    .highlights = &solitaireHighlights,
    .helpBoxes = kSolitaireHelpBoxes,
    .codeEvents = kSolitaireCodeEvents,
    .levelKeys = kSolitaireLevelKeys,
};
// The build fails unless rowHolds accepts this descriptor.
static_assert(rowHolds<kSolitaireKind>);

}  // namespace games
