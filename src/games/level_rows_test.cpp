// Every kind's step and frame rows against the order each kind's level screen gives, written out here
// stage by stage; a row that drifts is named with its kind, its step or frame and the stage.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "games/level_frame.h"

namespace games {
namespace {

// A stage as the order names it: a frame stage, or one of the kind's own ("Kind", or
// "KindUnpaused" when it is left out while the pause screen is up) with what it does.
struct Stage {
  std::string_view stage;
  std::string_view what = {};
};
constexpr Stage K(std::string_view what) { return {"Kind", what}; }
constexpr Stage U(std::string_view what) { return {"KindUnpaused", what}; }

struct Order {
  std::string_view controller;
  std::vector<Stage> step;
  std::vector<Stage> draw;
};

std::string_view nameOf(StepStage s) {
  switch (s) {
    case StepStage::Pointer:
      return "Pointer";
    case StepStage::Music:
      return "Music";
    case StepStage::Pauser:
      return "Pauser";
    case StepStage::Gui:
      return "Gui";
    case StepStage::WeatherSound:
      return "WeatherSound";
    case StepStage::PausedEnd:
      return "PausedEnd";
    case StepStage::ParseGui:
      return "ParseGui";
    case StepStage::ScreenFader:
      return "ScreenFader";
    case StepStage::BackgroundFader:
      return "BackgroundFader";
    case StepStage::Candle:
      return "Candle";
    case StepStage::TimerDisplay:
      return "TimerDisplay";
    case StepStage::Weather:
      return "Weather";
    case StepStage::Scroll:
      return "Scroll";
    case StepStage::Kind:
      return "Kind";
    case StepStage::LevelDone:
      return "LevelDone";
    case StepStage::EndOfGame:
      return "EndOfGame";
    case StepStage::Help:
      return "Help";
  }
  return "?";
}

std::string_view nameOf(DrawStage s) {
  switch (s) {
    case DrawStage::Background:
      return "Background";
    case DrawStage::Weather:
      return "Weather";
    case DrawStage::Kind:
      return "Kind";
    case DrawStage::KindUnpaused:
      return "KindUnpaused";
    case DrawStage::Border:
      return "Border";
    case DrawStage::Candle:
      return "Candle";
    case DrawStage::Hud:
      return "Hud";
    case DrawStage::TimerDisplay:
      return "TimerDisplay";
    case DrawStage::HelpBoxes:
      return "HelpBoxes";
    case DrawStage::HelpBubble:
      return "HelpBubble";
    case DrawStage::Scroll:
      return "Scroll";
    case DrawStage::PauseBackdrop:
      return "PauseBackdrop";
    case DrawStage::Page:
      return "Page";
    case DrawStage::WindowBox:
      return "WindowBox";
    case DrawStage::ScreenFader:
      return "ScreenFader";
    case DrawStage::Pointer:
      return "Pointer";
  }
  return "?";
}

// The orders of the kinds' level screens.
const std::vector<Order>& orders() {
  static const std::vector<Order> kOrders{
      {"tMatchThree",
       {{"Pointer"},
        {"Music"},
        {"WeatherSound"},
        {"Pauser"},
        {"Gui"},
        {"PausedEnd"},
        K("shaker, board fader"),
        {"BackgroundFader"},
        {"Weather"},
        K("swapped tiles, spells (the hint stars first), spell icons"),
        {"Candle"},
        K("time-trial clock, last move time"),
        {"TimerDisplay"},
        K("fill, cells, highlight, texts, dead tiles, block pieces, lens flare"),
        {"Scroll"},
        K("pointer, shelf, chest, coins, counter, then the two particle managers"),
        {"LevelDone"},
        K("board, best-time texts"),
        {"EndOfGame"},
        K("best-time icons"),
        {"ParseGui"},
        {"Help"},
        {"ScreenFader"}},
       {{"Background"},
        {"Weather"},
        K("board, spells, highlight, block pieces, particles, texts, lens flare"),
        {"Scroll"},
        {"Border"},
        K("shelf, spell icons, label unless paused, chest"),
        {"Candle"},
        {"Hud"},
        K("best-time icons"),
        {"TimerDisplay"},
        K("counter, coins"),
        {"HelpBoxes"},
        {"HelpBubble"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tTubes",
       {{"Pauser"},
        {"Pointer"},
        {"Gui"},
        K("the alchemy bank"),
        {"Music"},
        {"PausedEnd"},
        {"ScreenFader"},
        K("time cog, clicks"),
        {"Scroll"},
        K("pointer, grid, blobs, gauges, steam, particles, vats"),
        {"BackgroundFader"},
        {"LevelDone"},
        {"EndOfGame"},
        {"Help"}},
       {{"Background"},
        K("thermometer"),
        U("grid, blobs, locks, steam, particles"),
        K("time cog"),
        {"Border"},
        {"Hud"},
        {"HelpBoxes"},
        {"HelpBubble"},
        {"Scroll"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tGearsGame",
       {{"Pauser"},
        {"WeatherSound"},
        K("the gears bank, the ticker"),
        {"Music"},
        {"Pointer"},
        {"Gui"},
        {"PausedEnd"},
        {"ParseGui"},
        {"ScreenFader"},
        {"BackgroundFader"},
        K("board, the held cog's place"),
        {"Weather"},
        K("clicks, hover"),
        {"Scroll"},
        {"Candle"},
        {"TimerDisplay"},
        {"EndOfGame"},
        {"LevelDone"},
        {"Help"},
        K("the win animation")},
       {{"Background"},
        U("the board"),
        {"Weather"},
        {"Border"},
        {"Candle"},
        {"Hud"},
        {"TimerDisplay"},
        K("the win animation"),
        K("the held cog"),
        {"Scroll"},
        {"HelpBubble"},
        {"HelpBoxes"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tJigsaw",
       {{"Pauser"},
        {"Pointer"},
        {"Gui"},
        {"Music"},
        {"PausedEnd"},
        {"ParseGui"},
        {"Candle"},
        {"TimerDisplay"},
        K("clicks, pointer, grid, sparks"),
        {"ScreenFader"},
        {"BackgroundFader"},
        {"Scroll"},
        K("the board"),
        {"LevelDone"},
        {"EndOfGame"},
        {"Help"}},
       {{"Background"},
        U("grid, its border, moving tiles"),
        {"Border"},
        {"Candle"},
        K("sparks"),
        {"Hud"},
        {"TimerDisplay"},
        K("preview"),
        {"HelpBoxes"},
        {"HelpBubble"},
        {"Scroll"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tSolitaireGame",
       {{"Pauser"},
        {"Pointer"},
        {"Gui"},
        {"Music"},
        {"PausedEnd"},
        {"ParseGui"},
        {"Candle"},
        {"TimerDisplay"},
        K("pointer, highlights, fading pegs"),
        {"ScreenFader"},
        {"BackgroundFader"},
        {"Scroll"},
        {"LevelDone"},
        {"EndOfGame"},
        {"Help"},
        K("the gauge")},
       {{"Background"},
        U("board, fading pegs"),
        {"Border"},
        {"Candle"},
        {"Hud"},
        {"TimerDisplay"},
        K("gauge, peg counter"),
        {"HelpBoxes"},
        {"HelpBubble"},
        {"Scroll"},
        {"PauseBackdrop"},
        {"Page"},
        U("the held peg"),
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tPairsGame",
       {{"Pointer"},
        {"Music"},
        {"WeatherSound"},
        {"Pauser"},
        {"Gui"},
        {"PausedEnd"},
        {"ParseGui"},
        {"Candle"},
        {"TimerDisplay"},
        K("the runes"),
        {"LevelDone"},
        K("the pointer"),
        {"ScreenFader"},
        {"BackgroundFader"},
        {"Scroll"},
        {"Weather"},
        {"EndOfGame"},
        {"Help"},
        K("the gauge")},
       {{"Background"},
        K("the runes"),
        {"Weather"},
        {"Border"},
        {"Candle"},
        K("the gauge"),
        {"Hud"},
        {"TimerDisplay"},
        {"HelpBoxes"},
        {"HelpBubble"},
        {"Scroll"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tCurseGame",
       {{"Pointer"},   {"Music"},       {"WeatherSound"},    {"Pauser"},
        {"Gui"},       {"PausedEnd"},   {"ParseGui"},        K("time, the pointer's start distance"),
        {"Candle"},    K("the wands"),  {"TimerDisplay"},    K("blobs, pointer, lens flare, arcs, the curse bank"),
        {"Weather"},   {"ScreenFader"}, {"BackgroundFader"}, {"Scroll"},
        {"LevelDone"}, {"EndOfGame"},   K("the gauge"),      {"Help"}},
       {{"Background"},
        K("blobs, arcs, lens flare"),
        {"Weather"},
        {"Border"},
        {"Candle"},
        {"Hud"},
        {"TimerDisplay"},
        K("gauge, wands"),
        {"HelpBoxes"},
        {"HelpBubble"},
        {"Scroll"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tZodiacTiles",
       {{"Pauser"},    {"Pointer"},      {"Gui"},         {"WeatherSound"},
        {"Music"},     {"PausedEnd"},    {"ParseGui"},    K("queue, the board grows"),
        {"LevelDone"}, K("highlights"),  {"Weather"},     K("pointer, sparks"),
        {"Candle"},    {"TimerDisplay"}, {"ScreenFader"}, {"BackgroundFader"},
        {"Scroll"},    {"EndOfGame"},    {"Help"},        K("the gauge")},
       {{"Background"},
        {"Weather"},
        U("board, highlights, board frame"),
        {"Scroll"},
        {"Border"},
        {"Candle"},
        {"Hud"},
        {"TimerDisplay"},
        K("queue, gauge, sparks"),
        {"HelpBubble"},
        {"HelpBoxes"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tMirrors",
       {{"Pauser"},       {"WeatherSound"},
        {"Pointer"},      {"Gui"},
        {"Music"},        {"PausedEnd"},
        {"ParseGui"},     {"Candle"},
        {"TimerDisplay"}, K("the tile under the pointer"),
        {"Weather"},      K("room, its fader, beam, beam-end particles, particles, their alpha, clicks"),
        {"ScreenFader"},  {"BackgroundFader"},
        {"Scroll"},       K("the shaker"),
        {"EndOfGame"},    {"LevelDone"},
        K("the gauge"),   {"Help"}},
       // The next room's background fades in over the last one's, and the HUD clock is drawn as on
       // every kind with a clock.
       {{"Background"},
        K("the next room's background"),
        {"Weather"},
        U("room, particles"),
        {"Scroll"},
        {"Border"},
        {"Candle"},
        K("the gauge"),
        {"Hud"},
        {"TimerDisplay"},
        {"HelpBoxes"},
        {"HelpBubble"},
        {"PauseBackdrop"},
        {"Page"},
        {"WindowBox"},
        {"ScreenFader"},
        {"Pointer"}}},
      {"tAmulets",
       {{"Pauser"},
        {"Pointer"},
        {"Music"},
        {"Weather"},
        {"WeatherSound"},
        {"Gui"},
        {"PausedEnd"},
        {"ParseGui"},
        K("node scale, gem faders, gem nodes, sequence and centre particles"),
        K("every effect takes the background's alpha"),
        K("pointer, clicks, shelf, sequence"),
        {"ScreenFader"},
        {"BackgroundFader"},
        K("particles, the key's turn"),
        {"EndOfGame"},
        {"Help"}},
       {{"Background"},
        K("lock, nodes, particles, gem nodes, gems, sequence particles"),
        {"Weather"},
        {"Border"},
        K("the amulet shelf"),
        {"HelpBoxes"},
        {"HelpBubble"},
        {"Hud"},
        {"PauseBackdrop"},
        {"WindowBox"},
        {"Page"},
        U("the held item, the hover"),
        {"ScreenFader"},
        {"Pointer"}}},
  };
  return kOrders;
}

template <class Row>
void expectRow(std::string_view controller, std::string_view what, const Row& row, const std::vector<Stage>& order) {
  std::size_t i = 0;
  for (auto stage : row) {
    const std::string_view have = nameOf(stage);
    if (i >= order.size()) {
      ADD_FAILURE() << controller << " " << what << ", stage " << i << ": the row has " << have
                    << " past the end of the order";
    } else if (have != order[i].stage) {
      ADD_FAILURE() << controller << " " << what << ", stage " << i << ": the row has " << have
                    << " where the order has " << order[i].stage
                    << (order[i].what.empty() ? "" : " (" + std::string(order[i].what) + ")");
    }
    ++i;
  }
  for (; i < order.size(); ++i) {
    ADD_FAILURE() << controller << " " << what << ", stage " << i << ": the row ends before " << order[i].stage
                  << (order[i].what.empty() ? "" : " (" + std::string(order[i].what) + ")");
  }
}

TEST(LevelRows, EveryKindsStepAndFrameFollowItsOrder) {
  ASSERT_EQ(orders().size(), kLevelKinds.size());
  for (const LevelKind& kind : kLevelKinds) {
    const Order* order = nullptr;
    for (const Order& o : orders()) {
      if (o.controller == kind.controller) order = &o;
    }
    ASSERT_NE(order, nullptr) << kind.controller << " has no order written out";
    expectRow(kind.controller, "step", kind.step, order->step);
    expectRow(kind.controller, "frame", kind.draw, order->draw);
  }
}

}  // namespace
}  // namespace games
