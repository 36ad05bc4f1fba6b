/*
 * Describes the amulet lock as one compile-time LevelKind. Its own step stages and draw layers
 * each get a readable name, and the kind wires them between the shared stages of a step and a
 * frame. It also gathers the lock's sound bank and looping channel, HUD page rows, help boxes and
 * the help events its code fires. A static_assert checks the finished row when the code is built.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "ui/menu_pages.h"

namespace games {

// The amulet lock's own stages of a logic step.
enum class AmuletsStep : std::uint8_t {
  Nodes,
  ParticleAlpha,
  Pointer,
  Particles,
};
// Gives each lock stage the text that says what that stage does in a step, in the order the step
// row runs them.
constexpr std::string_view stageName(AmuletsStep s) {
  switch (s) {
    case AmuletsStep::Nodes:
      return "node scale, gem faders, gem nodes, sequence and centre particles";
    case AmuletsStep::ParticleAlpha:
      return "every effect takes the background's alpha";
    case AmuletsStep::Pointer:
      return "pointer, clicks, shelf, sequence";
    case AmuletsStep::Particles:
      return "particles, the key's turn";
  }
  // Reached only by a value outside the four enumerators, such as one cast from a raw byte; it
  // returns an empty view.
  return {};
}

// Its layers.
enum class AmuletsLayer : std::uint8_t {
  Lock,
  Shelf,
  HeldItem,
};
// The draw-layer overload of the same name, chosen by argument type, so both enums can be named
// the same way.
constexpr std::string_view stageName(AmuletsLayer s) {
  switch (s) {
    case AmuletsLayer::Lock:
      return "lock, nodes, particles, gem nodes, gems, sequence particles";
    case AmuletsLayer::Shelf:
      return "the amulet shelf";
    case AmuletsLayer::HeldItem:
      return "the held item, the hover";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kAmuletsSounds = std::to_array<audio::BankSound>({
    {"sndNote", "sounds/amulets/0.ogg"},
    {"sndNote", "sounds/amulets/1.ogg"},
    {"sndNote", "sounds/amulets/2.ogg"},
    {"sndNote", "sounds/amulets/3.ogg"},
    {"sndNote", "sounds/amulets/4.ogg"},
    {"sndNote", "sounds/amulets/5.ogg"},
    {"sndNote", "sounds/amulets/6.ogg"},
    {"sndNote", "sounds/amulets/7.ogg"},
    {"sndError", "sounds/amulets/error.ogg"},
    {"sndPickup", "sounds/amulets/pickup.ogg"},
    {"sndDrop", "sounds/amulets/drop.ogg"},
    {"sndFireLight", "sounds/amulets/firelight.ogg"},
    {"sndFireOut", "sounds/amulets/fireout.ogg"},
    {"sndAmuletsDone", "sounds/amulets/amuletsdone.ogg"},
    {"sndNoDrop", "sounds/amulets/nodrop.ogg"},
    {"sndCentreTurn", "sounds/amulets/centre_turn.ogg", true},
    {"sndCentreStop", "sounds/amulets/centre_stop.ogg"},
});
// The centre's turning keeps sounding through a pause.
inline constexpr auto kAmuletsChannels = std::to_array<audio::BankChannel>({{"chanTurn", false}});

// Its HUD page.
inline constexpr auto kAmuletsHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::textBox(ui::PAGE_AMULETS, 111, "Useful Items", 705, 50, 150, 0.85f, 1),
    ui::page_rows::help(ui::PAGE_AMULETS, 112),
});

// Its help events with boxes.
inline constexpr auto kAmuletsHelpBoxes = std::to_array<HelpBoxes>({
    {501, "amulet_Positions"},
});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kAmuletsCodeEvents = std::to_array<int>({502, 503, 504, 505, 506, 2010, 2011, 2012});

// Everything the level runner reads about this puzzle sits in one constant; the arrays above are
// referenced here, so they must stay inline constexpr with static storage.
inline constexpr LevelKind kAmuletsKind{
    .controller = "tAmulets",
    .keyword = "",
    .bank = {audio::AREA_AMULETS, "amulets", kAmuletsSounds, kAmuletsChannels},
    .soundChannels = 4,
    .page = ui::PAGE_AMULETS,
    .startEvent = 501,
    .helpGadget = 112,
    .helpEvent = 0,
    .hud = kAmuletsHud,
    .weather = true,
    .effectArchives = {"fx/amulets.fx"},
    .step =
        [] {
          using enum StepStage;
          using S = AmuletsStep;
          // The lock's three own stages run after ParseGui and before the screen and background
          // faders. Weather and WeatherSound sit ahead of PausedEnd, which is the departure
          // stepDeparture records.
          return StepRow{
              Pauser,   Pointer,          Music,      Weather,     WeatherSound,    Gui,          PausedEnd, ParseGui,
              S::Nodes, S::ParticleAlpha, S::Pointer, ScreenFader, BackgroundFader, S::Particles, EndOfGame, Help};
        }(),
    .stepDeparture = "the lock's weather moves even while the pause screen is up",
    .draw =
        [] {
          using enum DrawStage;
          using L = AmuletsLayer;
          // HelpBoxes and HelpBubble come before Hud, and WindowBox before Page, as drawDeparture
          // records. The held item is skipped while paused, and Pointer is last so it lies over
          // the screen fade.
          return DrawRow{Background,  L::Lock, Weather,       Border,    L::Shelf, HelpBoxes,
                         HelpBubble,  Hud,     PauseBackdrop, WindowBox, Page,     unlessPaused(L::HeldItem),
                         ScreenFader, Pointer};
        }(),
    .drawDeparture = "the help lies under the HUD, and the window box under the pause page",
    .helpBoxes = kAmuletsHelpBoxes,
    .codeEvents = kAmuletsCodeEvents,
};
// Fails the build if kAmuletsKind does not meet rowHolds.
static_assert(rowHolds<kAmuletsKind>);

}  // namespace games
