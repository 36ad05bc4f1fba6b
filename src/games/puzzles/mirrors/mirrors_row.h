/*
 * Declares the mirror level kind: its own step and draw stages with their names, its sound bank
 * and looping channels, HUD page, help events and the LevelKind entry that ties these to the
 * controller, solver and highlight factories. The step and draw rows mix the kind's own stages
 * with the shared StepStage and DrawStage entries, in the order they run. stageName turns each of
 * the kind's stages into text. A static_assert checks the finished row when the header is
 * compiled.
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
std::shared_ptr<app::tLevelScreen> makeMirrorsLevel();
// Its solver and help highlights.
std::unique_ptr<tLevelSolver> makeMirrorSolver();
std::span<const help::NamedHighlight> mirrorsHighlights();

// The mirror rooms' own stages of a logic step.
enum class MirrorsStep : std::uint8_t {
  TileUnderPointer,
  Room,
  Shaker,
  Gauge,
};
// Each enumerator has a case; the empty view after the switch is reached only by a value outside
// the enum.
constexpr std::string_view stageName(MirrorsStep s) {
  switch (s) {
    case MirrorsStep::TileUnderPointer:
      return "the tile under the pointer";
    case MirrorsStep::Room:
      return "room, its fader, beam, beam-end particles, particles, their alpha, clicks";
    case MirrorsStep::Shaker:
      return "the shaker";
    case MirrorsStep::Gauge:
      return "the gauge";
  }
  return {};
}

// Their layers.
enum class MirrorsLayer : std::uint8_t {
  Room,
  Gauge,
};
constexpr std::string_view stageName(MirrorsLayer s) {
  switch (s) {
    case MirrorsLayer::Room:
      return "room, particles";
    case MirrorsLayer::Gauge:
      return "the gauge";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kMirrorsSounds = std::to_array<audio::BankSound>({
    {"sndExplosion", "sounds/mirrors/explosion.ogg"},
    {"sndLaser", "sounds/mirrors/laser.ogg", true},
    {"sndLaserEnd", "sounds/mirrors/laserend.ogg", true},
    {"sndBuild", "sounds/mirrors/build.ogg"},
    {"sndLaserOn", "sounds/mirrors/laseron.ogg"},
    {"sndLaserOff", "sounds/mirrors/laseroff.ogg"},
});
// One channel for each of the two looping sounds in the bank above.
inline constexpr auto kMirrorsChannels = std::to_array<audio::BankChannel>({{"chanLaser"}, {"chanLaserEnd"}});

// Its HUD page.
inline constexpr auto kMirrorsHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::clock(ui::PAGE_MIRRORS),
    ui::page_rows::help(ui::PAGE_MIRRORS, 101),
    ui::page_rows::backToMap(ui::PAGE_MIRRORS),
    ui::page_rows::tryAgain(ui::PAGE_MIRRORS),
});

// Its help events with boxes.
inline constexpr auto kMirrorsHelpBoxes = std::to_array<HelpBoxes>({
    {470, "mirror_Mirrors"},
    {471, "mirror_Machines"},
    {472, "mirror_Teleporters"},
    {473, "mirror_Prism"},
    {474, "mirror_FirstMachine"},
});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kMirrorsCodeEvents = std::to_array<int>({471, 472, 473, 474});

// The fields are set by designated initialisers, so in C++ they must follow LevelKind's
// declaration order; startEvent 470 is also the first help-box event, which is why
// kMirrorsCodeEvents starts at 471.
inline constexpr LevelKind kMirrorsKind{
    .controller = "tMirrors",
    .keyword = "MIRROR",
    .bank = {audio::AREA_MIRRORS, "mirrors", kMirrorsSounds, kMirrorsChannels},
    .soundChannels = 6,
    .page = ui::PAGE_MIRRORS,
    .startEvent = 470,
    .helpGadget = 101,
    .helpEvent = 2009,
    .hud = kMirrorsHud,
    .weather = true,
    .candle = true,
    .pageInPlay = true,
    .effectArchives = {"fx/mirrors.fx"},
    .step =
        [] {
          using enum StepStage;
          using S = MirrorsStep;
          // The stages run in this order each logic step; as the departure note says, the candle
          // and the timer display come before S::Room, and EndOfGame comes after it.
          return StepRow{
              Pauser,       WeatherSound,        Pointer,  Gui,     Music,       PausedEnd,       ParseGui, Candle,
              TimerDisplay, S::TileUnderPointer, Weather,  S::Room, ScreenFader, BackgroundFader, Scroll,   S::Shaker,
              EndOfGame,    LevelDone,           S::Gauge, Help};
        }(),
    .stepDeparture =
        "the candle and the clock tick before the room, and a win is seen by endOfGameChecker one step late",
    .draw =
        [] {
          using enum DrawStage;
          using L = MirrorsLayer;
          // The layers are listed in drawing order; Scroll comes before Border, which the
          // departure note records as the scroll lying under the border.
          return DrawRow{Background, Weather,   unlessPaused(L::Room), Scroll,    Border,     Candle,
                         L::Gauge,   Hud,       TimerDisplay,          HelpBoxes, HelpBubble, PauseBackdrop,
                         Page,       WindowBox, ScreenFader,           Pointer};
        }(),
    .drawDeparture = "the level-end scroll lies under the border",
    .solver = &makeMirrorSolver,
    .level = &makeMirrorsLevel,
    .highlights = &mirrorsHighlights,
    .helpBoxes = kMirrorsHelpBoxes,
    .codeEvents = kMirrorsCodeEvents,
};
// A kind that fails rowHolds stops the build rather than failing at run time.
static_assert(rowHolds<kMirrorsKind>);

}  // namespace games
