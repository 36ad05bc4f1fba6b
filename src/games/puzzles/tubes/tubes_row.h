#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "level/retry.h"
#include "ui/menu_pages.h"

namespace tubes {
std::unique_ptr<games::tLevelSolver> makeTubesSolver();
}  // namespace tubes

namespace games {

// The kind's controller and its help highlights.
std::shared_ptr<app::tLevelScreen> makeTubesLevel();
std::span<const help::NamedHighlight> tubesHighlights();

// The alchemy tubes' own stages of a logic step.
enum class TubesStep : std::uint8_t {
  AlchemyBank,       // the boiling and gas sounds, even while paused
  TimeCogAndClicks,  // the clicks run parseGUI for a click that turns no tube
  Flow,
};
constexpr std::string_view stageName(TubesStep s) {
  switch (s) {
    case TubesStep::AlchemyBank:
      return "the alchemy bank";
    case TubesStep::TimeCogAndClicks:
      return "time cog, clicks";
    case TubesStep::Flow:
      return "pointer, grid, blobs, gauges, steam, particles, vats";
  }
  return {};
}

// Their layers.
enum class TubesLayer : std::uint8_t {
  Thermometer,
  Grid,
  TimeCog,
};
constexpr std::string_view stageName(TubesLayer s) {
  switch (s) {
    case TubesLayer::Thermometer:
      return "thermometer";
    case TubesLayer::Grid:
      return "grid, blobs, locks, steam, particles";
    case TubesLayer::TimeCog:
      return "time cog";
  }
  return {};
}

inline constexpr LevelKind kTubesKind{
    .controller = "tTubes",
    .keyword = "TUBES",
    .gameType = GAMETYPE_TUBES,
    .soundArea = audio::AREA_ALCHEMY,
    .soundChannels = 8,
    .page = ui::PAGE_TUBES,
    .startEvent = 410,
    .helpGadget = 41,
    .helpEvent = 2003,
    .effectArchives = {"fx/alchemy.fx"},
    .step =
        [] {
          using enum StepStage;
          using S = TubesStep;
          return StepRow{Pauser,
                         Pointer,
                         Gui,
                         S::AlchemyBank,
                         Music,
                         PausedEnd,
                         ScreenFader,
                         S::TimeCogAndClicks,
                         Scroll,
                         S::Flow,
                         BackgroundFader,
                         LevelDone,
                         EndOfGame,
                         Help};
        }(),
    .stepDeparture = "the scroll moves with the tubes' clicks, before the background fades",
    .draw =
        [] {
          using enum DrawStage;
          using L = TubesLayer;
          return DrawRow{
              Background, L::Thermometer, unlessPaused(L::Grid), L::TimeCog, Border,    Hud,         HelpBoxes,
              HelpBubble, Scroll,         PauseBackdrop,         Page,       WindowBox, ScreenFader, Pointer};
        }(),
    .solver = &tubes::makeTubesSolver,
    .screen = &makeTubesLevel,
    .highlights = &tubesHighlights,
};
static_assert(rowHolds<kTubesKind>);

}  // namespace games
