// Every kind's step and frame rows against the order each kind's level screen gives, written out here
// stage by stage; a row that drifts is named with its kind, its step or frame and the stage. Then the
// row checks every row passes at build time, on broken rows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "games/level_kinds.h"

namespace games {
namespace {

// A stage as the order names it: a frame stage by its name, or one of the kind's own ("Kind", or
// "KindUnpaused" when it is left out while the pause screen is up) by what it does.
struct Stage {
  // Compared with frameStageName of a row entry, so it must spell the stage exactly as that
  // function gives it; a kind's own stages are written "Kind" or "KindUnpaused" here.
  std::string_view stage;
  // Left empty for frame stages, so they can be written as {"Pointer"}; for a kind's own stage it
  // must equal the entry's name() text, because expectRow compares both fields.
  std::string_view what = {};
};
// Builds a kind's own stage that runs whether or not the game is paused; for example K("the
// gauge") is {"Kind", "the gauge"}.
constexpr Stage K(std::string_view what) { return {"Kind", what}; }
// Same as K but with the stage "KindUnpaused", so an entry with the same words under plain "Kind"
// does not match it.
constexpr Stage U(std::string_view what) { return {"KindUnpaused", what}; }

// One kind's expected step and draw sequences, found by controller, which must equal
// LevelKind::controller exactly for the test to pick it up.
struct Order {
  std::string_view controller;
  // Compared with kind->step and reported as "step"; draw below is compared with kind->draw and
  // reported as "frame".
  std::vector<Stage> step;
  std::vector<Stage> draw;
};

// The orders of the kinds' level screens.
const std::vector<Order>& orders() {
  // Built once on first call and handed out by reference; its string_views point at string
  // literals, which live for the whole program.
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
        K("swapped tiles, spells, spell icons"),
        {"Candle"},
        K("time-trial clock, last move time"),
        {"TimerDisplay"},
        K("fill, cells, highlight, texts, dead tiles, block pieces, lens flare"),
        {"Scroll"},
        K("pointer, shelf, chest, coins, counter"),
        K("the two particle managers"),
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
       // The HUD clock is drawn as on every kind with a clock.
       {{"Background"},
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
  // The test keeps a pointer into this vector while it checks a kind; that pointer stays valid
  // because the vector is static and never changed.
  return kOrders;
}

// Any range whose entries offer stage, isKind() and name(); used both for StepRow and for DrawRow.
template <class Row>
void expectRow(std::string_view controller, std::string_view what, const Row& row, const std::vector<Stage>& order) {
  // Formats a stage for messages: {"Kind", "the gauge"} prints "Kind (the gauge)" and {"Pointer"}
  // prints "Pointer".
  auto said = [](const Stage& s) {
    return s.what.empty() ? std::string(s.stage) : std::string(s.stage) + " (" + std::string(s.what) + ")";
  };
  // Row and order are walked position by position with no resync, so one extra entry early in a
  // row makes every later position report a mismatch.
  std::size_t i = 0;
  for (const auto& entry : row) {
    // Frame entries get an empty what so they match order stages written without words; kind
    // entries carry their own name.
    const Stage have{frameStageName(entry.stage), entry.isKind() ? entry.name() : std::string_view()};
    // A row longer than its order reports each extra entry as a separate failure.
    if (i >= order.size()) {
      ADD_FAILURE() << controller << " " << what << ", stage " << i << ": the row has " << said(have)
                    << " past the end of the order";
    } else if (have.stage != order[i].stage || have.what != order[i].what) {
      // Both stage and words must match; a row's Kind ("the runes") against an order's K("the
      // gauge") at the same index fails here.
      ADD_FAILURE() << controller << " " << what << ", stage " << i << ": the row has " << said(have)
                    << " where the order has " << said(order[i]);
    }
    ++i;
  }
  // A row shorter than its order reports every stage it lacks: a row of 14 against an order of 16
  // fails at stages 14 and 15.
  for (; i < order.size(); ++i)
    ADD_FAILURE() << controller << " " << what << ", stage " << i << ": the row ends before " << said(order[i]);
}

// Checks both directions: each kind in kLevelKinds against its written order, then each written
// order against some kind.
TEST(LevelRows, EveryKindsStepAndFrameFollowItsOrder) {
  for (const LevelKind* kind : kLevelKinds) {
    const Order* order = nullptr;
    for (const Order& o : orders()) {
      // There is no break, so if two orders shared a controller, the last one would be used.
      if (o.controller == kind->controller) order = &o;
    }
    // A kind with no order counts as a failure, and its rows are not compared at all.
    if (!order) {
      ADD_FAILURE() << kind->controller << " has no order written out in orders()";
      continue;
    }
    expectRow(kind->controller, "step", kind->step, order->step);
    expectRow(kind->controller, "frame", kind->draw, order->draw);
  }
  // The reverse pass fails for an order whose kind is no longer in kLevelKinds.
  for (const Order& o : orders()) {
    bool found = false;
    // Once found is true, the || keeps it true for the remaining kinds.
    for (const LevelKind* kind : kLevelKinds) found = found || kind->controller == o.controller;
    EXPECT_TRUE(found) << o.controller << "'s order is written out, but kLevelKinds has no row of it";
  }
}

// A kind with two stages of a step and one layer, for broken rows.
enum class BrokenRowStep : std::uint8_t { First, Second };
// These strings are the names the checks report for kind stages, as the cases' expected stages
// "first", "second" and "play" show.
constexpr std::string_view stageName(BrokenRowStep s) {
  switch (s) {
    case BrokenRowStep::First:
      return "first";
    case BrokenRowStep::Second:
      return "second";
  }
  // Reached only for a value outside the enumerators, such as an integer cast into the enum; it
  // yields an empty name.
  return {};
}
// A second enum gives kind stages of another type; putting one into the step row beside
// BrokenRowStep entries is the KindStagesOfTwoKinds case.
enum class BrokenRowLayer : std::uint8_t { Play };
constexpr std::string_view stageName(BrokenRowLayer s) {
  switch (s) {
    case BrokenRowLayer::Play:
      return "play";
  }
  return {};
}

// A help button and a clock, both on page 13 with help gadget 131, agreeing with kWhole's page and
// helpGadget; the cases break that agreement.
constexpr std::array<ui::WidgetRow, 2> kWholeHud{{ui::page_rows::help(13, 131), ui::page_rows::clock(13)}};

// The passing baseline: every broken-row case copies it and changes one thing, so the fault found
// can come only from that change.
constexpr LevelKind kWhole{
    .controller = "tWhole",
    .page = 13,
    .helpGadget = 131,
    .hud = kWholeHud,
    .weather = true,
    .candle = true,
    .step =
        [] {
          using enum StepStage;
          // The only BrokenRowStep entries are First and Second, once each; dropping or repeating
          // one gives the KindStageMissing and KindStageTwice cases.
          return StepRow{Pointer,
                         Music,
                         Pauser,
                         Gui,
                         WeatherSound,
                         PausedEnd,
                         ParseGui,
                         ScreenFader,
                         BackgroundFader,
                         Candle,
                         TimerDisplay,
                         Weather,
                         Scroll,
                         BrokenRowStep::First,
                         LevelDone,
                         EndOfGame,
                         Help,
                         BrokenRowStep::Second};
        }(),
    .draw =
        [] {
          using enum DrawStage;
          // The row's single kind layer is named through unlessPaused; the case that puts a bare
          // D::Kind there instead expects KindStageUnnamed.
          return DrawRow{Background,   Weather,       unlessPaused(BrokenRowLayer::Play),
                         Border,       Candle,        Hud,
                         TimerDisplay, HelpBoxes,     HelpBubble,
                         Scroll,       PauseBackdrop, Page,
                         WindowBox,    ScreenFader,   Pointer};
        }(),
};
// Checked at compile time: if the baseline itself broke a rule, the build fails instead of every
// case below reporting a misleading fault.
static_assert(rowHolds<kWhole>);

// Runs checkRow on each whole kind and compares the fault plus three reported names: the kind, the
// part of the row and the stage.
TEST(LevelRows, BrokenRowsNameTheirKindRowAndStage) {
  using enum RowFault;
  // Each case changes the whole row and names the fault it must find.
  struct Case {
    LevelKind kind;
    RowFault fault;
    // The part being named: "step", "frame", "page", "hud", "helpBoxes" or "failures".
    std::string_view row;
    // The offending entry or value; empty where the fault has no single stage, such as the
    // departure faults, the page fault or the wordless failure.
    std::string_view stage;
  };
  // Replaces only the step row of a kWhole copy; withDraw below does the same for the draw row.
  auto withStep = [](std::initializer_list<RowEntry<StepStage>> step) {
    LevelKind k = kWhole;
    k.step = StepRow(step);
    return k;
  };
  auto withDraw = [](std::initializer_list<RowEntry<DrawStage>> draw) {
    LevelKind k = kWhole;
    k.draw = DrawRow(draw);
    return k;
  };
  using S = StepStage;
  using D = DrawStage;
  LevelKind noCandle = kWhole;
  noCandle.candle = false;
  LevelKind reasoned = kWhole;
  reasoned.drawDeparture = "no departure";
  LevelKind otherPage = kWhole;
  // The HUD rows still name page 13, so the check reports HudOffPage for the HUD's help widget,
  // "?".
  otherPage.page = 14;  // its widgets stay on 13
  constexpr std::array<ui::WidgetRow, 1> kPastTheLast{{ui::page_rows::help(ui::kPageCount, 131)}};
  LevelKind pastTheLast = kWhole;
  pastTheLast.page = ui::kPageCount;  // the GUI has no such page
  pastTheLast.hud = kPastTheLast;
  LevelKind otherHelp = kWhole;
  // The HUD button stays gadget 131 while the kind asks for 132, which gives HelpButtonMissing.
  otherHelp.helpGadget = 132;
  // Gadget 131 is present but as a text box, not a button, so the check still reports
  // HelpButtonMissing.
  constexpr std::array<ui::WidgetRow, 1> kHelpAsText{{ui::page_rows::textBox(13, 131, "?", 30, 60, 10, 0.5f, 0)}};
  LevelKind helpAsText = kWhole;
  helpAsText.hud = kHelpAsText;
  // Two help boxes for the same event, 131; the fault is HelpBoxesTwice, reported with the second
  // box's text.
  constexpr std::array<HelpBoxes, 2> kEventTwice{{{131, "first"}, {131, "second"}}};
  LevelKind boxesTwice = kWhole;
  boxesTwice.helpBoxes = kEventTwice;
  // A failure row that the check finds shared; the fault is reported with that row's words as its
  // stage.
  constexpr std::array<FailureWords, 1> kSharedReason{{{2, "Out of candle!"}}};
  LevelKind sharedReason = kWhole;
  sharedReason.failures = kSharedReason;
  // A failure reason with empty words gives FailureWithoutWords and an empty stage name.
  constexpr std::array<FailureWords, 1> kWordless{{{7, ""}}};
  LevelKind wordless = kWhole;
  wordless.failures = kWordless;
  const std::vector<Case> cases{
      {withStep({S::Pointer, S::Pauser, S::Gui, S::ParseGui, S::Candle, S::Weather, BrokenRowStep::First, S::EndOfGame,
                 S::Help, BrokenRowStep::Second}),
       FrameStageMissing, "step", "PausedEnd"},
      {withStep({S::Pauser, S::PausedEnd, S::Candle, S::Weather, BrokenRowStep::First, S::Help, S::EndOfGame, S::Help,
                 BrokenRowStep::Second}),
       FrameStageTwice, "step", "Help"},
      {withStep({S::Pauser, S::PausedEnd, S::Candle, S::Weather, BrokenRowStep::First, S::EndOfGame, S::Help}),
       KindStageMissing, "step", "second"},
      {withStep({S::Pauser, S::PausedEnd, S::Candle, S::Weather, BrokenRowStep::First, S::EndOfGame, S::Help,
                 BrokenRowStep::First, BrokenRowStep::Second}),
       KindStageTwice, "step", "first"},
      {withStep({S::Pauser, S::PausedEnd, S::Candle, S::Weather, BrokenRowStep::First, S::EndOfGame, S::Help,
                 BrokenRowLayer::Play, BrokenRowStep::Second}),
       KindStagesOfTwoKinds, "step", "play"},
      {withStep({S::Pauser, S::PausedEnd, S::Weather, S::Candle, BrokenRowStep::First, S::EndOfGame, S::Help,
                 BrokenRowStep::Second}),
       DepartureWithoutReason, "step", ""},
      {noCandle, CandleDisagrees, "step", "Candle"},
      {withDraw({D::Weather, D::Background, unlessPaused(BrokenRowLayer::Play), D::Border, D::Candle, D::Hud,
                 D::HelpBoxes, D::HelpBubble, D::PauseBackdrop, D::Page, D::WindowBox, D::ScreenFader, D::Pointer}),
       BackgroundNotFirst, "frame", "Weather"},
      {withDraw({D::Background, D::Weather, D::Border, D::Candle, D::Hud, D::HelpBoxes, D::HelpBubble, D::PauseBackdrop,
                 D::Page, D::WindowBox, D::Pointer, D::ScreenFader}),
       PointerNotLast, "frame", "ScreenFader"},
      {withDraw({D::Background, D::Weather, D::Border, D::Candle, D::Hud, D::HelpBoxes, D::PauseBackdrop, D::Page,
                 D::WindowBox, D::ScreenFader, D::Pointer}),
       FrameStageMissing, "frame", "HelpBubble"},
      {withDraw({D::Background, D::Weather, D::Kind, D::Border, D::Candle, D::Hud, D::HelpBoxes, D::HelpBubble,
                 D::PauseBackdrop, D::Page, D::WindowBox, D::ScreenFader, D::Pointer}),
       KindStageUnnamed, "frame", "Kind"},
      {reasoned, ReasonWithoutDeparture, "frame", ""},
      {pastTheLast, PagePastTheLast, "page", ""},
      {otherPage, HudOffPage, "hud", "?"},
      {otherHelp, HelpButtonMissing, "hud", "?"},
      {helpAsText, HelpButtonMissing, "hud", "?"},
      {boxesTwice, HelpBoxesTwice, "helpBoxes", "second"},
      {sharedReason, FailureShared, "failures", "Out of candle!"},
      {wordless, FailureWithoutWords, "failures", ""},
  };
  // Each case is checked on its own, so one wrong expectation does not hide the others.
  for (const Case& c : cases) {
    const RowCheck check = checkRow(c.kind);
    EXPECT_EQ(check.fault, c.fault) << c.row << " " << c.stage;
    // Always "tWhole", because every case starts from kWhole and keeps its controller.
    EXPECT_EQ(std::string_view(check.kind.text), "tWhole");
    // Streaming the other field names the failing case, since several cases share a fault or a
    // row.
    EXPECT_EQ(std::string_view(check.row.text), c.row) << c.stage;
    EXPECT_EQ(std::string_view(check.stage.text), c.stage) << c.row;
  }
}

// sharedKindId on two kinds: the pair with no clash must pass, and each clash must name the second
// kind, the id and the gears kind's controller.
TEST(LevelRows, TwoKindsSharingAnIdAreNamedWithTheId) {
  constexpr std::array<HelpBoxes, 1> kBoxes{{{2002, "gears_firstlast"}}};
  constexpr std::array<int, 1> kStuckCog{{404}};
  // A kind of its own beside the gears, then the same with one of the gears' ids.
  LevelKind own = kWhole;
  // Keyword, bank and startEvent are changed from kWhole's so that the pair checked alone with the
  // gears reports no fault.
  own.keyword = "LANTERN";
  own.bank = {90, "lantern", {}, {}};
  own.startEvent = 9001;
  // Copies own and applies one change, so each case differs from the passing pair by a single
  // field.
  const auto with = [&own](auto change) {
    LevelKind k = own;
    change(k);
    return k;
  };
  struct Case {
    LevelKind kind;
    std::string_view id;
  };
  // Five cases are reported under the single name "help event", so a clash counts whichever event
  // field of either kind holds the id.
  const std::vector<Case> cases{
      {with([](LevelKind& k) { k.keyword = "GEARS"; }), "keyword"},
      {with([](LevelKind& k) { k.page = kGearsKind.page; }), "page"},
      {with([](LevelKind& k) { k.bank.area = kGearsKind.bank.area; }), "sound area"},
      {with([](LevelKind& k) { k.startEvent = 403; }), "help event"},           // one of the gears' boxes
      {with([](LevelKind& k) { k.helpEvent = 401; }), "help event"},            // the gears' start
      {with([&kBoxes](LevelKind& k) { k.helpBoxes = kBoxes; }), "help event"},  // the gears' "?"
      {with([](LevelKind& k) { k.startEvent = 404; }), "help event"},           // one the gears' code fires
      {with([&kStuckCog](LevelKind& k) { k.codeEvents = kStuckCog; }), "help event"},
  };
  const std::array<const LevelKind*, 2> alone{&kGearsKind, &own};
  // The baseline for the cases: without a clash the check must report None, so each IdShared below
  // comes from its one change.
  EXPECT_EQ(sharedKindId(alone).fault, RowFault::None);
  for (const Case& c : cases) {
    // The gears kind comes first in each pair, and the checks expect the clash to be reported
    // against the second kind, with the first kind's controller as the stage.
    const std::array<const LevelKind*, 2> kinds{&kGearsKind, &c.kind};
    const RowCheck check = sharedKindId(kinds);
    EXPECT_EQ(check.fault, RowFault::IdShared) << c.id;
    EXPECT_EQ(std::string_view(check.kind.text), "tWhole") << c.id;
    EXPECT_EQ(std::string_view(check.row.text), c.id);
    EXPECT_EQ(std::string_view(check.stage.text), "tGearsGame") << c.id;
  }
}

}  // namespace
}  // namespace games
