#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "audio/sound_banks.h"
#include "ui/menu_pages.h"

namespace app {
class tLevelScreen;
}
namespace help {
struct NamedHighlight;
}
namespace ui {
class tMenuPage;
}

namespace games {

class tLevelFrame;
class tLevelSolver;

// The stages of one logic step, run in the order of the kind's row. The frame runs each; `Kind`
// is one of the kind's own stages, named in the row by the kind's enum.
enum class StepStage : std::uint8_t {
  Pointer,          // the mouse pointer
  Music,            // the music handler
  Pauser,           // the pause screen, with levelStatus
  Gui,              // the GUI's update (hover, clicks of this step)
  WeatherSound,     // the weather's sound bank
  PausedEnd,        // while the pause screen is up, the step ends here
  ParseGui,         // parseGUI
  ScreenFader,      // FULLSCREENFADER
  BackgroundFader,  // the background's fader
  Candle,           // the candle
  TimerDisplay,     // the HUD clock
  Weather,          // the weather's particles
  Scroll,           // the level-end scroll
  Kind,             // one of the kind's own stages
  LevelDone,        // isLevelDone, while playing
  EndOfGame,        // endOfGameChecker
  Help,             // the help system
};

// The layers of one frame, back to front. `Kind` is one of the kind's own layers; `KindUnpaused`
// one that is left out while the pause screen is up.
enum class DrawStage : std::uint8_t {
  Background,
  Weather,
  Kind,
  KindUnpaused,
  Border,
  Candle,
  Hud,  // every visible page but the pause page
  TimerDisplay,
  HelpBoxes,  // the help highlight boxes, at highlightFader
  HelpBubble,
  Scroll,
  PauseBackdrop,
  Page,  // every visible page but the HUD page (the pause page when it is up)
  WindowBox,
  ScreenFader,
  Pointer,
};

constexpr std::string_view frameStageName(StepStage s) {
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
  return {};
}

constexpr std::string_view frameStageName(DrawStage s) {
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
  return {};
}

// A kind's own stages: an enum with values 0, 1, ... and, beside it, a constexpr `stageName` that
// names each value and gives "" for any other. The kind handles them in a switch without default,
// so a stage it does not handle fails the build; a row must run each of them exactly once.
template <class E>
concept KindStages = std::is_enum_v<E> && requires(E e) {
  { stageName(e) } -> std::convertible_to<std::string_view>;
};

template <KindStages E>
constexpr std::string_view kindStageName(std::uint8_t id) {
  return stageName(static_cast<E>(id));
}

// One place of a row: a frame stage, or one of the kind's own stages.
template <class Stage>
struct RowEntry {
  Stage stage{};
  std::uint8_t kindStage = 0;                             // the kind's stage, when kindNames is set
  std::string_view (*kindNames)(std::uint8_t) = nullptr;  // names the values of the kind's enum

  constexpr RowEntry() = default;
  constexpr RowEntry(Stage s) : stage(s) {}  // NOLINT: rows list stages
  template <KindStages E>
  requires(!std::same_as<E, Stage>) constexpr RowEntry(E s)  // NOLINT: rows list stages
      : stage(Stage::Kind), kindStage(static_cast<std::uint8_t>(s)), kindNames(&kindStageName<E>) {}

  constexpr bool isKind() const { return kindNames != nullptr; }
  constexpr std::string_view name() const { return isKind() ? kindNames(kindStage) : frameStageName(stage); }
};

// A kind's layer that is left out while the pause screen is up.
template <KindStages E>
constexpr RowEntry<DrawStage> unlessPaused(E s) {
  RowEntry<DrawStage> e(s);
  e.stage = DrawStage::KindUnpaused;
  return e;
}

inline constexpr std::size_t kMaxStages = 24;

// A kind's order of stages; unused places at the end are empty.
template <class Stage>
struct StageRow {
  std::array<RowEntry<Stage>, kMaxStages> stages{};
  std::size_t count = 0;
  constexpr StageRow(std::initializer_list<RowEntry<Stage>> list) {
    for (const RowEntry<Stage>& s : list) stages[count++] = s;
  }
  constexpr const RowEntry<Stage>* begin() const { return stages.data(); }
  constexpr const RowEntry<Stage>* end() const { return stages.data() + count; }
  constexpr int countOf(Stage s) const {
    int n = 0;
    for (const RowEntry<Stage>& e : *this) n += (!e.isKind() && e.stage == s) ? 1 : 0;
    return n;
  }
  constexpr bool has(Stage s) const { return countOf(s) > 0; }
};
using StepRow = StageRow<StepStage>;
using DrawRow = StageRow<DrawStage>;

// The common orders of the shared stages. Before PausedEnd the order is free; a row whose shared
// stages (those it has) run in another order says why.
inline constexpr std::array kCommonPausedStep{StepStage::Pointer, StepStage::Music, StepStage::Pauser, StepStage::Gui,
                                              StepStage::WeatherSound};
inline constexpr std::array kCommonStep{StepStage::ParseGui, StepStage::ScreenFader,  StepStage::BackgroundFader,
                                        StepStage::Candle,   StepStage::TimerDisplay, StepStage::Weather,
                                        StepStage::Scroll,   StepStage::LevelDone,    StepStage::EndOfGame,
                                        StepStage::Help};
inline constexpr std::array kCommonDraw{
    DrawStage::Background,   DrawStage::Weather,   DrawStage::Border,      DrawStage::Candle, DrawStage::Hud,
    DrawStage::TimerDisplay, DrawStage::HelpBoxes, DrawStage::HelpBubble,  DrawStage::Scroll, DrawStage::PauseBackdrop,
    DrawStage::Page,         DrawStage::WindowBox, DrawStage::ScreenFader, DrawStage::Pointer};

// A help event with highlight boxes and the generator, by name, that draws them.
struct HelpBoxes {
  int event = 0;
  std::string_view generator;
};

// A reason of a kind's own for failing its level, and the words the level-end scroll shows for it.
struct FailureWords {
  int reason = 0;
  std::string_view words;
};
// The reasons every kind may fail with, whose words the level-end scroll has: 1 "Level failed!", 2
// "Out of time!", 3 "No moves remaining!".
inline constexpr int kLastSharedFailure = 3;

// The values each level controller gives the frame: one row per controller, in the kind's folder.
// What the layers below keep of a kind (its HUD widgets, its sound bank, its help events' boxes, the
// level keys it reads) comes from here: start-up registers it with them (registerLevelKinds).
struct LevelKind {
  std::string_view controller = {};  // for messages
  std::string_view keyword = {};     // the level table's kind keyword ("" for the amulet lock)
  audio::BankLayout bank = {};       // its sound bank: area, the handler's field name, sounds, channels
  int soundChannels = 0;
  int page = 0;        // the HUD page
  int startEvent = 0;  // fired unforced when play starts; 0 when the kind fires its own
  int helpGadget = 0;  // the page's "?" button
  int helpEvent = 0;   // what the "?" button fires (forced), 0 when the kind decides
  // The HUD page's widgets, all on `page`, the "?" among them.
  std::span<const ui::WidgetRow> hud = {};
  // Sets the kind's own widgets of its page each time the frame shows it (the frame sets the "?"
  // and the level-end buttons); none for a kind without such widgets.
  void (*pageStates)(ui::tMenuPage& page) = nullptr;
  bool weather = false;
  bool candle = false;      // a candle and the HUD clock
  bool pageInPlay = false;  // the HUD page is shown by Play, not by initialise
  // Load reads the kind's section before the level parameters are made (it needs none of them).
  bool loadsBeforeParameters = false;
  // The kind's effect archives, checked when the level opens with the level-end scroll's.
  std::array<std::string_view, 2> effectArchives{};
  StepRow step{};                       // one logic step
  std::string_view stepDeparture = {};  // why the shared stages leave the common order ("" when they keep it)
  DrawRow draw{};                       // one frame, back to front
  std::string_view drawDeparture = {};  // why the shared layers leave the common order ("" when they keep it)
  std::unique_ptr<tLevelSolver> (*solver)() = nullptr;  // its solver's maker; none for a kind without one
  // Makes its controller (which makes its retry store, tLevelFrame::makeStore); none for a stage of
  // another level.
  std::shared_ptr<app::tLevelScreen> (*level)() = nullptr;
  bool timeTrial = false;  // the kind that plays the trophy room's time-trial levels
  // Its help highlight generators, by the names the help events use; none for a kind without boxes.
  std::span<const help::NamedHighlight> (*highlights)() = nullptr;
  // The help events it fires that frame something, with their generators' names (its own or shared
  // ones such as "candle").
  std::span<const HelpBoxes> helpBoxes = {};
  // The help events its code fires beyond its start and "?" events (those with boxes and a relaxed
  // player's variants, help::HELP_RELAXED_OFFSET above their events, among them), which no other kind
  // and no screen of no kind may fire.
  std::span<const int> codeEvents = {};
  // Its own reasons for failing a level (above kLastSharedFailure), each with the scroll's words.
  std::span<const FailureWords> failures = {};
  // The keys of its level file beyond those every level reads, each a row of the level file reader's
  // table (level/level_parameters.cpp) that keeps its value in the kind's record; none for a kind
  // whose file gives none of its own.
  std::span<const std::string_view> levelKeys = {};
};

// ---- Row checks

enum class RowFault : std::uint8_t {
  None,
  FrameStageMissing,       // a stage every row runs (PausedEnd, EndOfGame, Help, a fixed layer)
  FrameStageTwice,         // a fixed layer drawn twice, a frame stage run twice
  CandleDisagrees,         // the candle's stage against the row's candle flag
  WeatherDisagrees,        // the weather's stage against the row's weather flag
  BackgroundNotFirst,      // the frame does not begin with the background
  PointerNotLast,          // the frame does not end with the pointer
  KindStageMissing,        // one of the kind's stages is in no place of the row
  KindStageTwice,          // one of the kind's stages is in two places
  KindStagesOfTwoKinds,    // the row names stages of two enums
  KindStageUnnamed,        // a Kind place that names none of the kind's stages
  DepartureWithoutReason,  // the shared stages leave the common order and the row does not say why
  ReasonWithoutDeparture,  // the row gives a reason, but keeps the common order
  PagePastTheLast,         // the HUD page is not one of the GUI's pages (0 to ui::kPageCount - 1)
  HudOffPage,              // a HUD widget on another page than the row's
  HelpButtonMissing,       // the HUD has no button of the row's help gadget
  HelpBoxesTwice,          // two help-box rows of one event
  FailureShared,           // a failure reason of its own that is one every kind may fail with
  FailureWithoutWords,     // a failure reason of its own without the scroll's words
  IdShared,                // an id another kind's row has: the id in `row`, the other kind in `stage`
};

// A fixed text for a compile-time message.
struct RowText {
  char text[48]{};
  constexpr RowText() = default;
  constexpr RowText(std::string_view s) {  // NOLINT: built from names
    for (std::size_t i = 0; i < s.size() && i + 1 < sizeof text; ++i) text[i] = s[i];
  }
  constexpr bool operator==(const RowText&) const = default;
};

// What is wrong with a row: the kind, "step" or "frame", and the stage at fault.
struct RowCheck {
  RowFault fault = RowFault::None;
  RowText kind;
  RowText row;
  RowText stage;
  constexpr bool operator==(const RowCheck&) const = default;
};

constexpr RowCheck rowFault(RowFault f, std::string_view kind, std::string_view row, std::string_view stage = {}) {
  return {f, RowText(kind), RowText(row), RowText(stage)};
}

namespace row_checks {

template <class Stage>
constexpr RowCheck kindStagesOnce(const LevelKind& k, std::string_view which, const StageRow<Stage>& row) {
  std::string_view (*names)(std::uint8_t) = nullptr;
  for (const RowEntry<Stage>& e : row) {
    if (!e.isKind() && e.stage == Stage::Kind) return rowFault(RowFault::KindStageUnnamed, k.controller, which, "Kind");
    if constexpr (std::same_as<Stage, DrawStage>) {
      if (!e.isKind() && e.stage == DrawStage::KindUnpaused)
        return rowFault(RowFault::KindStageUnnamed, k.controller, which, "KindUnpaused");
    }
    if (!e.isKind()) continue;
    if (names && names != e.kindNames) return rowFault(RowFault::KindStagesOfTwoKinds, k.controller, which, e.name());
    names = e.kindNames;
  }
  if (!names) return {};
  for (int id = 0; id < 256 && !names(static_cast<std::uint8_t>(id)).empty(); ++id) {
    int n = 0;
    for (const RowEntry<Stage>& e : row) n += (e.isKind() && e.kindStage == id) ? 1 : 0;
    const std::string_view name = names(static_cast<std::uint8_t>(id));
    if (n == 0) return rowFault(RowFault::KindStageMissing, k.controller, which, name);
    if (n > 1) return rowFault(RowFault::KindStageTwice, k.controller, which, name);
  }
  return {};
}

// Whether the row's shared stages in [from, to) run in the common order of those it has.
template <class Stage, std::size_t N>
constexpr bool keepsOrder(const StageRow<Stage>& row, std::size_t from, std::size_t to,
                          const std::array<Stage, N>& common) {
  std::size_t at = 0;
  for (std::size_t i = from; i < to; ++i) {
    const RowEntry<Stage>& e = row.stages[i];
    if (e.isKind()) continue;
    while (at < N && common[at] != e.stage) ++at;
    if (at == N) return false;
    ++at;
  }
  return true;
}

constexpr std::size_t placeOf(const StepRow& row, StepStage s) {
  for (std::size_t i = 0; i < row.count; ++i) {
    if (!row.stages[i].isKind() && row.stages[i].stage == s) return i;
  }
  return row.count;
}

// Before PausedEnd any order of the common stages; after it, the common order.
constexpr bool stepKeepsOrder(const StepRow& row) {
  const std::size_t pause = placeOf(row, StepStage::PausedEnd);
  for (std::size_t i = 0; i < pause; ++i) {
    const RowEntry<StepStage>& e = row.stages[i];
    bool common = false;
    for (StepStage c : kCommonPausedStep) common = common || c == e.stage;
    if (!e.isKind() && !common) return false;
  }
  for (StepStage c : kCommonPausedStep) {
    if (placeOf(row, c) > pause && placeOf(row, c) < row.count) return false;
  }
  return keepsOrder(row, pause + 1, row.count, kCommonStep);
}

}  // namespace row_checks

// The first fault of a kind's row, or RowFault::None.
constexpr RowCheck checkRow(const LevelKind& k) {
  using row_checks::placeOf;
  if (k.page < 0 || k.page >= ui::kPageCount) return rowFault(RowFault::PagePastTheLast, k.controller, "page");
  bool helpButton = false;
  for (const ui::WidgetRow& w : k.hud) {
    if (w.page != k.page) return rowFault(RowFault::HudOffPage, k.controller, "hud", w.text);
    helpButton = helpButton || (w.kind == ui::WidgetKind::Button && w.id == k.helpGadget);
  }
  if (!helpButton) return rowFault(RowFault::HelpButtonMissing, k.controller, "hud", "?");
  for (std::size_t i = 0; i < k.helpBoxes.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (k.helpBoxes[j].event == k.helpBoxes[i].event)
        return rowFault(RowFault::HelpBoxesTwice, k.controller, "helpBoxes", k.helpBoxes[i].generator);
    }
  }
  for (const FailureWords& f : k.failures) {
    if (f.reason <= kLastSharedFailure) return rowFault(RowFault::FailureShared, k.controller, "failures", f.words);
    if (f.words.empty()) return rowFault(RowFault::FailureWithoutWords, k.controller, "failures");
  }
  for (StepStage once : {StepStage::PausedEnd, StepStage::EndOfGame, StepStage::Help}) {
    if (k.step.countOf(once) == 0)
      return rowFault(RowFault::FrameStageMissing, k.controller, "step", frameStageName(once));
  }
  for (const RowEntry<StepStage>& e : k.step) {
    if (!e.isKind() && k.step.countOf(e.stage) > 1)
      return rowFault(RowFault::FrameStageTwice, k.controller, "step", e.name());
  }
  for (DrawStage once :
       {DrawStage::Background, DrawStage::Border, DrawStage::Hud, DrawStage::HelpBoxes, DrawStage::HelpBubble,
        DrawStage::PauseBackdrop, DrawStage::Page, DrawStage::WindowBox, DrawStage::ScreenFader, DrawStage::Pointer}) {
    if (k.draw.countOf(once) == 0)
      return rowFault(RowFault::FrameStageMissing, k.controller, "frame", frameStageName(once));
  }
  for (const RowEntry<DrawStage>& e : k.draw) {
    if (!e.isKind() && k.draw.countOf(e.stage) > 1)
      return rowFault(RowFault::FrameStageTwice, k.controller, "frame", e.name());
  }
  if (k.step.has(StepStage::Candle) != k.candle)
    return rowFault(RowFault::CandleDisagrees, k.controller, "step", "Candle");
  if (k.draw.has(DrawStage::Candle) != k.candle)
    return rowFault(RowFault::CandleDisagrees, k.controller, "frame", "Candle");
  if (k.step.has(StepStage::Weather) != k.weather)
    return rowFault(RowFault::WeatherDisagrees, k.controller, "step", "Weather");
  if (k.draw.has(DrawStage::Weather) != k.weather)
    return rowFault(RowFault::WeatherDisagrees, k.controller, "frame", "Weather");
  if (k.draw.stages[0].isKind() || k.draw.stages[0].stage != DrawStage::Background)
    return rowFault(RowFault::BackgroundNotFirst, k.controller, "frame", k.draw.stages[0].name());
  const RowEntry<DrawStage>& last = k.draw.stages[k.draw.count - 1];
  if (last.isKind() || last.stage != DrawStage::Pointer)
    return rowFault(RowFault::PointerNotLast, k.controller, "frame", last.name());
  if (RowCheck c = row_checks::kindStagesOnce(k, "step", k.step); c.fault != RowFault::None) return c;
  if (RowCheck c = row_checks::kindStagesOnce(k, "frame", k.draw); c.fault != RowFault::None) return c;
  const bool stepKeeps = row_checks::stepKeepsOrder(k.step);
  if (!stepKeeps && k.stepDeparture.empty()) return rowFault(RowFault::DepartureWithoutReason, k.controller, "step");
  if (stepKeeps && !k.stepDeparture.empty()) return rowFault(RowFault::ReasonWithoutDeparture, k.controller, "step");
  const bool drawKeeps = row_checks::keepsOrder(k.draw, 0, k.draw.count, kCommonDraw);
  if (!drawKeeps && k.drawDeparture.empty()) return rowFault(RowFault::DepartureWithoutReason, k.controller, "frame");
  if (drawKeeps && !k.drawDeparture.empty()) return rowFault(RowFault::ReasonWithoutDeparture, k.controller, "frame");
  return {};
}

// Instantiated with a row's check: a broken row fails here, its kind, step or frame, stage and
// fault shown in the template argument.
template <RowCheck C>
struct RowHolds {
  static_assert(C.fault == RowFault::None, "a level kind's row is broken: see the kind, row, stage and fault above");
  static constexpr bool value = true;
};
template <const LevelKind& K>
inline constexpr bool rowHolds = RowHolds<checkRow(K)>::value;

// Whether a kind fires help event `id`: at its start, from its "?", with boxes or from its code.
constexpr bool firesHelpEvent(const LevelKind& k, int id) {
  if (id == 0) return false;
  if (k.startEvent == id || k.helpEvent == id) return true;
  for (const HelpBoxes& b : k.helpBoxes)
    if (b.event == id) return true;
  for (const int e : k.codeEvents)
    if (e == id) return true;
  return false;
}

// The first id a row shares with an earlier row: its keyword, HUD page, sound area or one of the
// help events it fires (at its start, from its "?", with boxes or from its code). The fault names the later kind, the id and the earlier kind.
constexpr RowCheck sharedKindId(std::span<const LevelKind* const> kinds) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const LevelKind& k = *kinds[i];
    for (std::size_t j = 0; j < i; ++j) {
      const LevelKind& other = *kinds[j];
      if (!k.keyword.empty() && k.keyword == other.keyword)
        return rowFault(RowFault::IdShared, k.controller, "keyword", other.controller);
      if (k.page == other.page) return rowFault(RowFault::IdShared, k.controller, "page", other.controller);
      if (k.bank.area != 0 && k.bank.area == other.bank.area)
        return rowFault(RowFault::IdShared, k.controller, "sound area", other.controller);
      bool sharedEvent = firesHelpEvent(other, k.startEvent) || firesHelpEvent(other, k.helpEvent);
      for (const HelpBoxes& b : k.helpBoxes) sharedEvent = sharedEvent || firesHelpEvent(other, b.event);
      for (const int e : k.codeEvents) sharedEvent = sharedEvent || firesHelpEvent(other, e);
      if (sharedEvent) return rowFault(RowFault::IdShared, k.controller, "help event", other.controller);
    }
  }
  return {};
}

// Instantiated with the check of every row: two rows sharing an id fail here, the kinds and the id
// shown in the template argument.
template <RowCheck C>
struct KindIdsDistinct {
  static_assert(C.fault == RowFault::None,
                "two level kinds share an id: see the kind, the id and the other kind above");
  static constexpr bool value = true;
};

}  // namespace games
