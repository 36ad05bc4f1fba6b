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
std::shared_ptr<app::tLevelScreen> makeCurseLevel();
// Its solver and help highlights.
std::unique_ptr<tLevelSolver> makeCurseSolver();
std::span<const help::NamedHighlight> curseHighlights();

// The curse's own stages of a logic step.
enum class CurseStep : std::uint8_t {
  Time,  // the candle lights once the pointer has moved
  Wands,
  Blobs,
  Gauge,
};
constexpr std::string_view stageName(CurseStep s) {
  switch (s) {
    case CurseStep::Time:
      return "time, the pointer's start distance";
    case CurseStep::Wands:
      return "the wands";
    case CurseStep::Blobs:
      return "blobs, pointer, lens flare, arcs, the curse bank";
    case CurseStep::Gauge:
      return "the gauge";
  }
  return {};
}

// Its layers.
enum class CurseLayer : std::uint8_t {
  Blobs,
  Hud,
};
constexpr std::string_view stageName(CurseLayer s) {
  switch (s) {
    case CurseLayer::Blobs:
      return "blobs, arcs, lens flare";
    case CurseLayer::Hud:
      return "gauge, wands";
  }
  return {};
}

// Its sound bank: a row per sound field (true: looping) and per looping channel.
inline constexpr auto kCurseSounds = std::to_array<audio::BankSound>({
    {"sndArc", "sounds/curse/arc1.ogg"},
    {"sndArc", "sounds/curse/arc2.ogg"},
    {"sndArc", "sounds/curse/arc3.ogg"},
    {"sndElecLoop", "sounds/curse/elecloop.ogg", true},
    {"sndSpellcast", "sounds/curse/spellcast.ogg"},
    {"sndExplode", "sounds/curse/explode.ogg"},
});
inline constexpr auto kCurseChannels = std::to_array<audio::BankChannel>({{"chanElecLoop"}, {"chanSpellcast"}});

// Its HUD page.
inline constexpr auto kCurseHud = std::to_array<ui::WidgetRow>({
    ui::page_rows::clock(ui::PAGE_CURSE),
    ui::page_rows::textBox(ui::PAGE_CURSE, ui::GADGET_WANDS_TEXT, "", 735, 80, 100, 0.75f, 2),
    ui::page_rows::help(ui::PAGE_CURSE, 72),
    ui::page_rows::backToMap(ui::PAGE_CURSE),
    ui::page_rows::tryAgain(ui::PAGE_CURSE),
});

// Its help events with boxes.
inline constexpr auto kCurseHelpBoxes = std::to_array<HelpBoxes>({
    {460, "curse_gameAreaWands"},
    {461, "curse_progress"},
});

// The keys of its level file beyond the common ones.
inline constexpr auto kCurseLevelKeys = std::to_array<std::string_view>(
    {"NUMBLOBS", "PERCENTREQUIRED", "SPELLCASTS", "MINSPEED", "MAXSPEED", "DEATHTIME", "BLOBSIZE"});

// The help events its code fires beyond its start and "?" events.
inline constexpr auto kCurseCodeEvents = std::to_array<int>({461});

// Its own reasons for failing a level, and the scroll's words.
inline constexpr int FAIL_CURSE = 6;
inline constexpr auto kCurseFailures = std::to_array<FailureWords>({
    {FAIL_CURSE, "The curse was too powerful!"},
});

inline constexpr LevelKind kCurseKind{
    .controller = "tCurseGame",
    .keyword = "CURSE",
    .bank = {audio::AREA_CURSE, "curse", kCurseSounds, kCurseChannels},
    .soundChannels = 8,
    .page = ui::PAGE_CURSE,
    .startEvent = 460,
    .helpGadget = 72,
    .helpEvent = 2008,
    .hud = kCurseHud,
    .weather = true,
    .candle = true,
    .loadsBeforeParameters = true,
    .effectArchives = {"fx/curse.fx"},
    .step =
        [] {
          using enum StepStage;
          using S = CurseStep;
          return StepRow{Pointer,         Music,  WeatherSound, Pauser,       Gui,      PausedEnd, ParseGui,
                         S::Time,         Candle, S::Wands,     TimerDisplay, S::Blobs, Weather,   ScreenFader,
                         BackgroundFader, Scroll, LevelDone,    EndOfGame,    S::Gauge, Help};
        }(),
    .stepDeparture = "the candle and the clock tick between the curse's stages, the weather before the faders",
    .draw =
        [] {
          using enum DrawStage;
          using L = CurseLayer;
          return DrawRow{Background, L::Blobs,   Weather, Border,        Candle, Hud,       TimerDisplay, L::Hud,
                         HelpBoxes,  HelpBubble, Scroll,  PauseBackdrop, Page,   WindowBox, ScreenFader,  Pointer};
        }(),
    .solver = &makeCurseSolver,
    .level = &makeCurseLevel,
    .highlights = &curseHighlights,
    .helpBoxes = kCurseHelpBoxes,
    .codeEvents = kCurseCodeEvents,
    .failures = kCurseFailures,
    .levelKeys = kCurseLevelKeys,
};
static_assert(rowHolds<kCurseKind>);

}  // namespace games
