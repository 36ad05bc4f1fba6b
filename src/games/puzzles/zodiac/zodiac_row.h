/*
 * Describes the zodiac kind to the shared level machinery: its own stages of a logic step and of a
 * draw pass with their names, its sound bank, HUD page, help events with boxes, extra level-file
 * keys and the events its code fires, all gathered in kZodiacKind. The step and draw rows mix
 * these stages in among the common ones, and tZodiacTiles::updateKind and drawKind switch on the
 * same enums, so the enum values and the rows must agree. The help boxes name entries of
 * zodiacHighlights' table, and 431 to 435 are the HELP_ZODIAC_* events of the board header.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "ui/menu_pages.h"

namespace games {

// The kind's controller, made in its source.
std::shared_ptr<app::tLevelScreen> makeZodiacLevel();
// Its solver and help highlights.
std::unique_ptr<tLevelSolver> makeZodiacSolver();
std::span<const help::NamedHighlight> zodiacHighlights();

// The zodiac level's own stages of a logic step.
enum class ZodiacStep : std::uint8_t {
  // Stage values are cast back from an int in tZodiacTiles::updateKind, so a stage added here
  // needs a case there and a place in the step row.
  Grows,
  Highlights,
  PointerAndSparks,
  Gauge,
};
// Names a stage; used wherever a stage is described by name.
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
  // Reached only for a value outside the enum.
  return {};
}

// Its layers.
enum class ZodiacLayer : std::uint8_t {
  // Board draws the cells, the sweep's highlights and the frame; Hud draws the queue, the gauge
  // and the sparks (see drawKind).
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

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kZodiacSounds = std::to_array<audio::BankSound>({
    {"sndSpark", "sounds/zodiactiles/spark.ogg"},
    {"sndError", "sounds/zodiactiles/error.ogg"},
    {"sndThud", "sounds/zodiactiles/thud.ogg"},
});

// Its HUD page.
inline constexpr auto kZodiacHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::textBox(ui::PAGE_ZODIAC, 82, "Coming Next", 735, 165, 150, 0.5f, 1),
    ui::page_rows::textBox(ui::PAGE_ZODIAC, 81, "Current Glyph", 735, 30, 150, 0.5f, 1),
    ui::page_rows::clock(ui::PAGE_ZODIAC),
    ui::page_rows::help(ui::PAGE_ZODIAC, 83),
    ui::page_rows::backToMap(ui::PAGE_ZODIAC),
    ui::page_rows::tryAgain(ui::PAGE_ZODIAC),
});

// Its help events with boxes.
inline constexpr auto kZodiacHelpBoxes = std::to_array<HelpBoxes>({
    {430, "zodiac_start"},
    {434, "zodiac_progress"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kZodiacLevelKeys =
    std::to_array<std::string_view>({"WIDTH", "HEIGHT", "STARTX", "STARTY", "NUMBEROFIMAGES", "MATRED", "MATGREEN",
                                     "MATBLUE", "PERCENTREQUIRED", "TIPDELAY"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kZodiacCodeEvents = std::to_array<int>({431, 432, 433, 434, 435});

// The one description of the zodiac kind; the controller is made through makeZodiacLevel, and the
// solver and highlights through the pointers below.
inline constexpr LevelKind kZodiacKind{
    .controller = "tZodiacTiles",
    .keyword = "ZODIAC",
    .bank = {audio::AREA_ZODIAC, "zodiac", kZodiacSounds, {}},
    .soundChannels = 4,
    .page = ui::PAGE_ZODIAC,
    .startEvent = 430,
    .helpGadget = 83,
    .helpEvent = 2005,
    .hud = kZodiacHud,
    .weather = true,
    .candle = true,
    .loadsBeforeParameters = true,
    .step =
        [] {
          using enum StepStage;
          using S = ZodiacStep;
          // S::Grows runs before LevelDone, and S::PointerAndSparks after it, so the end test sees
          // the grown board but not a click of this same step; a tile that leaves nothing for the
          // next one fails the level one step later.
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
          // The board is skipped while paused; the zodiac HUD comes after the common HUD and
          // timer, and the help bubble sits under its boxes.
          return DrawRow{Background, Weather,      unlessPaused(L::Board),
                         Scroll,     Border,       Candle,
                         Hud,        TimerDisplay, L::Hud,
                         HelpBubble, HelpBoxes,    PauseBackdrop,
                         Page,       WindowBox,    ScreenFader,
                         Pointer};
        }(),
    .drawDeparture = "the scroll lies under the border, and the help bubble under its boxes",
    .solver = &makeZodiacSolver,
    .level = &makeZodiacLevel,
    .highlights = &zodiacHighlights,
    .helpBoxes = kZodiacHelpBoxes,
    .codeEvents = kZodiacCodeEvents,
    .levelKeys = kZodiacLevelKeys,
};
// Fails compilation when the kind's rows do not satisfy rowHolds.
static_assert(rowHolds<kZodiacKind>);

}  // namespace games
