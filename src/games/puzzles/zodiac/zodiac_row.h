#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "level/retry.h"
#include "ui/menu_pages.h"

namespace games {

// The kind's controller, solver and help highlights.
std::shared_ptr<app::tLevelScreen> makeZodiacLevel();
std::unique_ptr<tLevelSolver> makeZodiacSolver();
std::span<const help::NamedHighlight> zodiacHighlights();

// The zodiac level's own stages of a logic step.
enum class ZodiacStep : std::uint8_t {
  Grows,
  Highlights,
  PointerAndSparks,
  Gauge,
};
constexpr std::string_view stageName(ZodiacStep s) {
  switch (s) {
    case ZodiacStep::Grows:
      return "queue, the board grows";
    case ZodiacStep::Highlights:
      return "highlights";
    case ZodiacStep::PointerAndSparks:
      return "pointer, sparks";
    case ZodiacStep::Gauge:
      return "the gauge";
  }
  return {};
}

// Its layers.
enum class ZodiacLayer : std::uint8_t {
  Board,
  Hud,
};
constexpr std::string_view stageName(ZodiacLayer s) {
  switch (s) {
    case ZodiacLayer::Board:
      return "board, highlights, board frame";
    case ZodiacLayer::Hud:
      return "queue, gauge, sparks";
  }
  return {};
}

inline constexpr LevelKind kZodiacKind{
    .controller = "tZodiacTiles",
    .keyword = "ZODIAC",
    .gameType = GAMETYPE_ZODIAC,
    .soundArea = audio::AREA_ZODIAC,
    .soundChannels = 4,
    .page = ui::PAGE_ZODIAC,
    .startEvent = 430,
    .helpGadget = 83,
    .helpEvent = 2005,
    .weather = true,
    .candle = true,
    .loadsBeforeParameters = true,
    .step =
        [] {
          using enum StepStage;
          using S = ZodiacStep;
          return StepRow{Pauser,   Pointer,      Gui,         WeatherSound,    Music,   PausedEnd,
                         ParseGui, S::Grows,     LevelDone,   S::Highlights,   Weather, S::PointerAndSparks,
                         Candle,   TimerDisplay, ScreenFader, BackgroundFader, Scroll,  EndOfGame,
                         Help,     S::Gauge};
        }(),
    .stepDeparture = "the end is tested as soon as the board has grown, before the weather, the candle and the faders",
    .draw =
        [] {
          using enum DrawStage;
          using L = ZodiacLayer;
          return DrawRow{Background, Weather,      unlessPaused(L::Board),
                         Scroll,     Border,       Candle,
                         Hud,        TimerDisplay, L::Hud,
                         HelpBubble, HelpBoxes,    PauseBackdrop,
                         Page,       WindowBox,    ScreenFader,
                         Pointer};
        }(),
    .drawDeparture = "the scroll lies under the border, and the help bubble under its boxes",
    .solver = &makeZodiacSolver,
    .screen = &makeZodiacLevel,
    .highlights = &zodiacHighlights,
};
static_assert(rowHolds<kZodiacKind>);

}  // namespace games
