/*
 * Declares everything the shared level machinery needs to run the rune pairs kind: its controller,
 * solver and highlight factories, its own step and draw stages with their names, its sound bank,
 * HUD rows, help boxes, level-file keys and code-fired help events. kPairsKind gathers these into
 * one LevelKind, whose step and draw rows mix the common StepStage and DrawStage values with
 * PairsStep and PairsLayer. The two sndTurn and two sndTurnBack rows share a field name and differ
 * only by BankCondition, so stone and card modes use separate files under the same name. The
 * closing static_assert makes the build depend on rowHolds accepting this kind.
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

namespace games {

// The kind's controller, made in its source.
std::shared_ptr<app::tLevelScreen> makePairsLevel();
// Its solver and help highlights.
std::unique_ptr<tLevelSolver> makePairsSolver();
// The names in the returned table are what kPairsHelpBoxes refers to: event 420 asks for "runes",
// which pairs_highlights.cpp provides.
std::span<const help::NamedHighlight> pairsHighlights();

// Rune pairs' own stages of a logic step.
enum class PairsStep : std::uint8_t {
  Runes,
  Pointer,
  Gauge,
};
// Gives each of the kind's own step stages a readable name; the switch handles every enumerator,
// so the trailing empty view is reached only for a value outside the enum.
constexpr std::string_view stageName(PairsStep s) {
  switch (s) {
    case PairsStep::Runes:
      return "the runes";
    case PairsStep::Pointer:
      return "the pointer";
    case PairsStep::Gauge:
      return "the gauge";
  }
  return {};
}

// Its layers.
enum class PairsLayer : std::uint8_t {
  Runes,
  Gauge,
};
// Same naming for the kind's own draw layers; an out-of-range value yields an empty view.
constexpr std::string_view stageName(PairsLayer s) {
  switch (s) {
    case PairsLayer::Runes:
      return "the runes";
    case PairsLayer::Gauge:
      return "the gauge";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kPairsSounds = std::to_array<audio::BankSound>({
    {"sndTurn", "sounds/pairs/stoneturn.ogg", false, audio::BankCondition::PairsStone},
    {"sndTurnBack", "sounds/pairs/stoneturnback.ogg", false, audio::BankCondition::PairsStone},
    {"sndTurn", "sounds/pairs/cardturn.ogg", false, audio::BankCondition::PairsCard},
    {"sndTurnBack", "sounds/pairs/cardturnback.ogg", false, audio::BankCondition::PairsCard},
    {"sndMatch", "sounds/pairs/match.ogg"},
});

// Its HUD page.
inline constexpr auto kPairsHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::clock(ui::PAGE_PAIRS),
    ui::page_rows::help(ui::PAGE_PAIRS, 61),
    ui::page_rows::backToMap(ui::PAGE_PAIRS),
    ui::page_rows::tryAgain(ui::PAGE_PAIRS),
});

// Its help events with boxes.
inline constexpr auto kPairsHelpBoxes = std::to_array<HelpBoxes>({
    {420, "runes"},
    {422, "candle"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kPairsLevelKeys = std::to_array<std::string_view>({"RUNECOUNT", "RUNESIZE", "PAIRSMODE"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kPairsCodeEvents = std::to_array<int>({421, 422, help::HELP_RELAXED_OFFSET + 422});

// The controller string and keyword are plain text, so they must stay in step with the class name
// and the level files that use this kind.
inline constexpr LevelKind kPairsKind{
    .controller = "tPairsGame",
    .keyword = "PAIRS",
    .bank = {audio::AREA_PAIRS, "pairs", kPairsSounds, {}},
    .soundChannels = 4,
    .page = ui::PAGE_PAIRS,
    .startEvent = 420,
    .helpGadget = 61,
    .helpEvent = 2004,
    .hud = kPairsHud,
    .weather = true,
    .candle = true,
    .step =
        [] {
          using enum StepStage;
          using S = PairsStep;
          // S::Runes comes after Candle and TimerDisplay and directly before LevelDone, ahead of
          // ScreenFader, BackgroundFader and Weather, which is what the stepDeparture text
          // records; S::Gauge is the last stage, so the gauge sees any match made during the step.
          return StepRow{Pointer, Music,        WeatherSound, Pauser,    Gui,        PausedEnd,   ParseGui,
                         Candle,  TimerDisplay, S::Runes,     LevelDone, S::Pointer, ScreenFader, BackgroundFader,
                         Scroll,  Weather,      EndOfGame,    Help,      S::Gauge};
        }(),
    .stepDeparture = "the runes test their own end right after they move, before the faders and the weather",
    .draw =
        [] {
          using enum DrawStage;
          using L = PairsLayer;
          // Tiles draw just above the background and under the weather, border and candle; the
          // gauge sits below the HUD, and the pointer is drawn last, above faders and pages.
          return DrawRow{Background, L::Runes,   Weather, Border,        Candle, L::Gauge,  Hud,         TimerDisplay,
                         HelpBoxes,  HelpBubble, Scroll,  PauseBackdrop, Page,   WindowBox, ScreenFader, Pointer};
        }(),
    .solver = &makePairsSolver,
    .level = &makePairsLevel,
    .highlights = &pairsHighlights,
    .helpBoxes = kPairsHelpBoxes,
    .codeEvents = kPairsCodeEvents,
    .levelKeys = kPairsLevelKeys,
};
// Adding or reordering entries in the rows above must keep this check passing, or the kind will
// not compile.
static_assert(rowHolds<kPairsKind>);

}  // namespace games
