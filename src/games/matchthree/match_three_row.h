#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/sound_banks.h"
#include "games/level_kind.h"
#include "level/retry.h"
#include "ui/menu_pages.h"

namespace matchthree {
std::unique_ptr<games::tLevelSolver> makeMatchThreeSolver();
}  // namespace matchthree

namespace games {

// The kind's controller and its help highlights.
std::shared_ptr<app::tLevelScreen> makeMatchThreeLevel();
std::span<const help::NamedHighlight> matchThreeHighlights();

// The match-three level's own stages of a logic step.
enum class MatchThreeStep : std::uint8_t {
  ShakerAndFader,     // the shaker; the board fader, the board taking no clicks while it fades
  SwapsAndSpells,     // swapped tiles, spells (their hint stars first), spell icons
  Clocks,             // the time-trial clock, the last move's time
  Cells,              // fill, the cells' look, highlight, texts, dead tiles, block pieces, lens flare
  PointerShelfChest,  // the pointer on the board, the shelf, the chest, its coins and counter
  Particles,          // the board's and the spell casts' particles
  Board,              // moves and shuffle, the best-time texts
  BestTimeIcons,
};
constexpr std::string_view stageName(MatchThreeStep s) {
  switch (s) {
    case MatchThreeStep::ShakerAndFader:
      return "shaker, board fader";
    case MatchThreeStep::SwapsAndSpells:
      return "swapped tiles, spells, spell icons";
    case MatchThreeStep::Clocks:
      return "time-trial clock, last move time";
    case MatchThreeStep::Cells:
      return "fill, cells, highlight, texts, dead tiles, block pieces, lens flare";
    case MatchThreeStep::PointerShelfChest:
      return "pointer, shelf, chest, coins, counter";
    case MatchThreeStep::Particles:
      return "the two particle managers";
    case MatchThreeStep::Board:
      return "board, best-time texts";
    case MatchThreeStep::BestTimeIcons:
      return "best-time icons";
  }
  return {};
}

// Its layers.
enum class MatchThreeLayer : std::uint8_t { Board, Shelf, BestTimeIcons, Coins };
constexpr std::string_view stageName(MatchThreeLayer s) {
  switch (s) {
    case MatchThreeLayer::Board:
      return "board, spells, highlight, block pieces, particles, texts, lens flare";
    case MatchThreeLayer::Shelf:
      return "shelf, spell icons, label unless paused, chest";
    case MatchThreeLayer::BestTimeIcons:
      return "best-time icons";
    case MatchThreeLayer::Coins:
      return "counter, coins";
  }
  return {};
}

inline constexpr LevelKind kMatchThreeKind{
    .controller = "tMatchThree",
    .keyword = "MATCHTHREE",
    .gameType = GAMETYPE_MATCHTHREE,
    .soundArea = audio::AREA_MATCHTHREE,
    .soundChannels = 16,
    .page = ui::PAGE_MATCHTHREE,
    .startEvent = 0,  // fired by each pass of the loop once a second has gone
    .helpGadget = 12,
    .helpEvent = 0,  // by the play mode
    .weather = true,
    .candle = true,
    .pageInPlay = true,
    .effectArchives = {"fx/matchthree.fx", "fx/potionshelf.fx"},
    .step =
        [] {
          using enum StepStage;
          using S = MatchThreeStep;
          return StepRow{Pointer,
                         Music,
                         WeatherSound,
                         Pauser,
                         Gui,
                         PausedEnd,
                         S::ShakerAndFader,
                         BackgroundFader,
                         Weather,
                         S::SwapsAndSpells,
                         Candle,
                         S::Clocks,
                         TimerDisplay,
                         S::Cells,
                         Scroll,
                         S::PointerShelfChest,
                         S::Particles,
                         LevelDone,
                         S::Board,
                         EndOfGame,
                         S::BestTimeIcons,
                         ParseGui,
                         Help,
                         ScreenFader};
        }(),
    .stepDeparture = "the board settles first: the HUD's clicks, help and the black fade close the step",
    .draw =
        [] {
          using enum DrawStage;
          using L = MatchThreeLayer;
          return DrawRow{Background, Weather,          L::Board,     Scroll,   Border,    L::Shelf,   Candle,
                         Hud,        L::BestTimeIcons, TimerDisplay, L::Coins, HelpBoxes, HelpBubble, PauseBackdrop,
                         Page,       WindowBox,        ScreenFader,  Pointer};
        }(),
    .drawDeparture = "the level-end scroll lies under the border, the shelf, the chest and the HUD",
    .solver = &matchthree::makeMatchThreeSolver,
    .screen = &makeMatchThreeLevel,
    .timeTrial = true,
    .highlights = &matchThreeHighlights,
};
static_assert(rowHolds<kMatchThreeKind>);

}  // namespace games
