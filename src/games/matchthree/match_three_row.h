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

namespace matchthree {
std::unique_ptr<games::tLevelSolver> makeMatchThreeSolver();
}  // namespace matchthree

namespace games {

// The kind's controller, made in its source.
std::shared_ptr<app::tLevelScreen> makeMatchThreeLevel();
// Its help highlights.
std::span<const help::NamedHighlight> matchThreeHighlights();
// The kind's own widgets of its HUD page as the level starts.
void matchThreePageStates(ui::tMenuPage& page);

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

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kMatchThreeSounds = std::to_array<audio::BankSound>({
    {"sndDrop", "sounds/matchthree/drop.ogg"},
    {"sndSpark", "sounds/matchthree/boost1.ogg"},
    {"sndSpark", "sounds/matchthree/boost2.ogg"},
    {"sndSpark", "sounds/matchthree/boost3.ogg"},
    {"sndChime", "sounds/matchthree/chime1.ogg"},
    {"sndChime", "sounds/matchthree/chime2.ogg"},
    {"sndChime", "sounds/matchthree/chime3.ogg"},
    {"sndSwap", "sounds/matchthree/swap.ogg"},
    {"sndSelect", "sounds/matchthree/select.ogg"},
    {"sndDeselect", "sounds/matchthree/deselect.ogg"},
    {"sndGlassBreak", "sounds/matchthree/glassbreak.ogg"},
    {"sndChain", "sounds/matchthree/chain.ogg"},
    {"sndAwardLost", "sounds/matchthree/awardlost.ogg"},
    {"sndCasualRestart", "sounds/matchthree/casualrestart.ogg"},
});

// The time trial's best times on the HUD page.
constexpr ui::WidgetRow bestTimeBox(int k) {
  return ui::page_rows::textBox(ui::PAGE_MATCHTHREE, 14 + k, "", 760, 436 + 26.0f * k, 60, 0.6f, 2);
}

// Its HUD page.
inline constexpr auto kMatchThreeHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::textBox(ui::PAGE_MATCHTHREE, ui::GADGET_GROAT_COUNT, "", 735, 315, 100, 0.75f, 2),
    ui::page_rows::clock(ui::PAGE_MATCHTHREE),
    ui::page_rows::help(ui::PAGE_MATCHTHREE, 12),
    ui::page_rows::backToMap(ui::PAGE_MATCHTHREE),
    ui::page_rows::tryAgain(ui::PAGE_MATCHTHREE),
    ui::page_rows::button(ui::PAGE_MATCHTHREE, ui::GADGET_RESTART, "Restart", 755, 65, 50, 0.6f),
    bestTimeBox(0),
    bestTimeBox(1),
    bestTimeBox(2),
    bestTimeBox(3),
    bestTimeBox(4),
});

// Its help events with boxes.
inline constexpr auto kMatchThreeHelpBoxes = std::to_array<HelpBoxes>({
    {1, "m3_anymove"},
    {18, "m3_anymove"},
    {2, "candle"},
    {3, "m3_potionshelf"},
    {90003, "m3_potionshelf"},
    {4, "m3_wholeboard"},
    {5, "m3_groatChest"},
    {6, "m3_chained"},
    {19, "m3_chained"},
    {7, "m3_doublechained"},
    {8, "m3_enchanted"},
    {17, "m3_restart"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kMatchThreeLevelKeys =
    std::to_array<std::string_view>({"ITEMS", "FILLATTEMPTS", "GROATPERCENT", "GROATBIAS", "TIPDELAY"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kMatchThreeCodeEvents =
    std::to_array<int>({1, 2, help::HELP_RELAXED_OFFSET + 2, 3, help::HELP_RELAXED_OFFSET + 3, 4, 5, 6, 7, 8, 9, 2001,
                        15, 16, 17, 18, 2015});

inline constexpr LevelKind kMatchThreeKind{
    .controller = "tMatchThree",
    .keyword = "MATCHTHREE",
    .bank = {audio::AREA_MATCHTHREE, "matchthree", kMatchThreeSounds, {}},
    .soundChannels = 16,
    .page = ui::PAGE_MATCHTHREE,
    .startEvent = 0,  // fired by each pass of the loop once a second has gone
    .helpGadget = 12,
    .helpEvent = 0,  // by the play mode
    .hud = kMatchThreeHud,
    .pageStates = &matchThreePageStates,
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
    .level = &makeMatchThreeLevel,
    .timeTrial = true,
    .highlights = &matchThreeHighlights,
    .helpBoxes = kMatchThreeHelpBoxes,
    .codeEvents = kMatchThreeCodeEvents,
    .levelKeys = kMatchThreeLevelKeys,
};
static_assert(rowHolds<kMatchThreeKind>);

}  // namespace games
