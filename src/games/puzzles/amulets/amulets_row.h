#pragma once
#include <cstdint>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "level/retry.h"
#include "ui/menu_pages.h"

namespace games {

// The amulet lock's own stages of a logic step.
enum class AmuletsStep : std::uint8_t {
  Nodes,
  ParticleAlpha,
  Pointer,
  Particles,
};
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
  return {};
}

// Its layers.
enum class AmuletsLayer : std::uint8_t {
  Lock,
  Shelf,
  HeldItem,
};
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

inline constexpr LevelKind kAmuletsKind{
    .controller = "tAmulets",
    .keyword = "",
    .gameType = 0,
    .soundArea = audio::AREA_AMULETS,
    .soundChannels = 4,
    .page = ui::PAGE_AMULETS,
    .startEvent = 501,
    .helpGadget = 112,
    .helpEvent = 0,
    .weather = true,
    .effectArchives = {"fx/amulets.fx"},
    .step =
        [] {
          using enum StepStage;
          using S = AmuletsStep;
          return StepRow{
              Pauser,   Pointer,          Music,      Weather,     WeatherSound,    Gui,          PausedEnd, ParseGui,
              S::Nodes, S::ParticleAlpha, S::Pointer, ScreenFader, BackgroundFader, S::Particles, EndOfGame, Help};
        }(),
    .stepDeparture = "the lock's weather moves even while the pause screen is up",
    .draw =
        [] {
          using enum DrawStage;
          using L = AmuletsLayer;
          return DrawRow{Background,  L::Lock, Weather,       Border,    L::Shelf, HelpBoxes,
                         HelpBubble,  Hud,     PauseBackdrop, WindowBox, Page,     unlessPaused(L::HeldItem),
                         ScreenFader, Pointer};
        }(),
    .drawDeparture = "the help lies under the HUD, and the window box under the pause page",
};
static_assert(rowHolds<kAmuletsKind>);

}  // namespace games
