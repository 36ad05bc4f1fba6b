#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "level/retry.h"
#include "ui/menu_pages.h"

namespace solitaire {
std::unique_ptr<games::tLevelSolver> makeSolitaireSolver();
}  // namespace solitaire

namespace games {

// The kind's controller and its help highlights.
std::shared_ptr<app::tLevelScreen> makeSolitaireLevel();
std::span<const help::NamedHighlight> solitaireHighlights();

// Peg solitaire's own stages of a logic step.
enum class SolitaireStep : std::uint8_t {
  Pegs,
  Gauge,
};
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

inline constexpr LevelKind kSolitaireKind{
    .controller = "tSolitaireGame",
    .keyword = "SOLITAIRE",
    .gameType = GAMETYPE_SOLITAIRE,
    .soundArea = audio::AREA_SOLITAIRE,
    .soundChannels = 4,
    .page = ui::PAGE_SOLITAIRE,
    .startEvent = 450,
    .helpGadget = 92,
    .helpEvent = 2007,
    .candle = true,
    .step =
        [] {
          using enum StepStage;
          using S = SolitaireStep;
          return StepRow{Pauser,    Pointer,      Gui,     Music,       PausedEnd,       ParseGui,
                         Candle,    TimerDisplay, S::Pegs, ScreenFader, BackgroundFader, Scroll,
                         LevelDone, EndOfGame,    Help,    S::Gauge};
        }(),
    .stepDeparture = "the candle and the clock tick before the faders, ahead of the pegs",
    .draw =
        [] {
          using enum DrawStage;
          using L = SolitaireLayer;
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
    .screen = &makeSolitaireLevel,
    .highlights = &solitaireHighlights,
};
static_assert(rowHolds<kSolitaireKind>);

}  // namespace games
