// Every level of the game's own level table in its kind's costliest state, headless on the software
// renderer through the real level start, with the level's file as it ships: one logic step plus one
// drawn frame as a share of the 16.7 ms frame, this thread's CPU time, as in the other level
// benchmarks. Each kind's solver plays by pointer, and on top of it:
//
// - a curse level sets every blob alight a few steps in, each with its arc from the nearest blob
//   already alight, as a chain runs from blob to touching blob (the blobs swell to size 1), and
//   keeps them burning while the frames are measured. The turned copies the blobs asked a helper
//   thread for in a step are finished before the next: in the game the helper makes them in the
//   time the game's thread sleeps between frames, where the benchmark's frames follow one another
//   without sleeping (the helper's time is not counted);
// - a match-three level keeps a spell's build-up and explosion running, as while a potion is cast.
//
// The rows are BM_ShippedLevel/<level>, one for each level the table gives a kind this build plays
// (app::playableLevels). A row fails (SkipWithError, and the run exits with an error) when its 95th
// percentile passes the 15 % target, or when the level's kind has no costliest state here: take
// that verdict from a quiet machine. Run pinned to one core:
//
//   SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null taskset -c 1 ./qh-bench --benchmark_filter=ShippedLevel
#include "shipped_levels.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/playable_levels.h"
#include "games/level_kinds.h"
#include "games/level_solver.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "level/electric.h"
#include "level/level_parameters.h"
#include "curse_alight.h"
#include "level_run.h"

namespace {

constexpr int kShippedWarmUpFrames = 60;
constexpr int kShippedMeasuredFrames = 240;
constexpr int kShippedFewestFrames = 60;  // a level that ends sooner is not measured in play
constexpr int kShippedSetAlight = 5;      // the curse's step, after the warm-up, that sets every blob alight
constexpr double kShippedTargetPct = 15;
constexpr int kShippedMostFrames = 6000;  // a level that has not been measured by then never will be

// A shipped level of the kind whose controller is `Level`, played by its kind's solver in the
// kind's costliest state; the frames are measured while the level plays.
template <typename Level>
class Shipped : public bench::TimedLevel<Level> {
 public:
  explicit Shipped(std::string_view keyword)
      : bench::TimedLevel<Level>(kShippedWarmUpFrames),
        solver_(std::is_same_v<Level, games::tGearsGame> ? nullptr : games::makeLevelSolver(keyword)) {}

  void initialise() override {
    Level::initialise();
    // The mirror rooms without the amulet lock before them, as their own benchmark plays them.
    if constexpr (std::is_same_v<Level, games::tMirrors>) this->amulet.reset();
  }
  void buildLevel() override {
    // Never won while it is measured (what the level draws is its own): the curse's blobs burn on,
    // the zodiac board fills until no place is left.
    if constexpr (std::is_same_v<Level, games::tCurseGame>) {
      level::tCurseParameters& p = level::levelParameters->curse;
      p.percentRequired = 2;
      p.deathTime = 100000;
    } else if constexpr (std::is_same_v<Level, games::tZodiacTiles>) {
      level::levelParameters->zodiac.percentRequired = 2;
    }
    Level::buildLevel();
  }
  void drive() override {
    const int step = ++steps_;
    if (step > kShippedWarmUpFrames && solver_) solver_->onFrame();
    if (!playing()) return;
    if constexpr (std::is_same_v<Level, games::tCurseGame>) {
      // The copies asked for by the step before are made, as in the time the game sleeps.
      if (step > kShippedWarmUpFrames) this->blobs->finishCopies();
      if (step == kShippedWarmUpFrames + kShippedSetAlight) {
        bench::setEveryBlobAlight(*this->blobs, *this->electric,
                                  static_cast<float>(this->blobs->borderLeft + this->blobs->borderRight) / 2,
                                  static_cast<float>(this->blobs->borderTop + this->blobs->borderBottom) / 2);
      }
    } else if constexpr (std::is_same_v<Level, games::tGearsGame>) {
      carryCog(step - kShippedWarmUpFrames);
    } else if constexpr (std::is_same_v<Level, games::tMatchThree>) {
      if (this->spellcastManager->effects().empty()) {
        const auto x = static_cast<float>(this->board.boardCentreX), y = static_cast<float>(this->board.boardCentreY);
        this->startEffect(this->spellcastManager, "spellcast 3", x, y, 0);
        this->startEffect(this->particleManager, "Explosion Large", x, y, 1.4f);
      }
    }
  }
  bool measuring() const override {
    if constexpr (std::is_same_v<Level, games::tCurseGame>)
      return playing() && steps_ > kShippedWarmUpFrames + kShippedSetAlight;
    return playing();
  }
  bool loopDone() const override {
    return static_cast<int>(this->frameMs.size()) >= kShippedMeasuredFrames ||
           (this->frames() > kShippedWarmUpFrames && !playing()) || this->frames() > kShippedMostFrames ||
           Level::loopDone();
  }
  int moves() const { return solver_ ? solver_->movesPlayed() : 0; }
  int heldFrames() const { return heldFrames_; }  // the gears' measured frames with a cog in the hand

 private:
  bool playing() const { return this->levelStatus == app::LEVEL_PLAYING; }
  // The gears' costliest state: a cog picked up (a click on it) and carried over the board, the
  // pointer sweeping it from spindle to spindle without putting it down.
  void carryCog(int step) {
    using Kind = games::tPointerAction::Kind;
    if (step < 1) return;
    if (step <= 2) {
      for (const gears::SpindlePtr& s : this->cogs.list) {
        if (!s->hasCog() || s == this->cogs.firstCog || s == this->cogs.lastCog) continue;
        const auto x = static_cast<float>(s->x), y = static_cast<float>(s->y);
        return games::injectPointerActions({{Kind::Move, x, y}, {step == 1 ? Kind::Down : Kind::Up, x, y}});
      }
      return;
    }
    const gears::SpindlePtr& over = this->cogs.list[static_cast<std::size_t>(step / 4) % this->cogs.list.size()];
    const float wobble = static_cast<float>(step % 4) * 3;
    games::injectPointerActions({{Kind::Move, static_cast<float>(over->x) + wobble, static_cast<float>(over->y)}});
  }
  void frameCounted() override {
    if constexpr (std::is_same_v<Level, games::tGearsGame>) heldFrames_ += this->mouse.cogHeld != nullptr;
  }
  std::unique_ptr<games::tLevelSolver> solver_;
  int steps_ = 0, heldFrames_ = 0;
};

// The controllers of the kinds whose costliest state is defined here. A kind's row makes its
// controller; the one of these that it is decides the state.
using Controllers =
    std::tuple<games::tMatchThree, tubes::tTubes, games::tGearsGame, games::tJigsaw, games::tSolitaireGame,
               games::tPairsGame, games::tCurseGame, games::tZodiacTiles, games::tMirrors>;

template <typename Level>
void measure(benchmark::State& state, int levelNumber, std::string_view keyword, bool judgeFrames) {
  bench::LevelFactory<Shipped<Level>> factory(std::make_shared<Shipped<Level>>(keyword));
  bench::runLevelHeadless(factory, levelNumber, "qh-shipped-bench");
  const Shipped<Level>& s = *factory.level;
  if (static_cast<int>(s.frameMs.size()) < kShippedFewestFrames) {
    return state.SkipWithError(("the level ended after " + std::to_string(s.frameMs.size()) +
                                " frames in play, before its frames were measured")
                                   .c_str());
  }
  // A match-three board nobody plays measures about half a player's frame: no swaps, no cascades.
  if (std::is_same_v<Level, games::tMatchThree> && s.moves() == 0)
    return state.SkipWithError("the solver made no move: the board stood idle while it was measured");
  const double n = bench::reportFrameShares(state, s.logicMs, s.drawMs, s.frameMs);
  state.counters["moves"] = s.moves();
  if constexpr (std::is_same_v<Level, games::tGearsGame>) state.counters["cog_held_frames"] = s.heldFrames();
  state.counters["share_max_pct"] = bench::sharePct(bench::percentile(s.frameMs, 1));
  const double p95 = bench::sharePct(bench::percentile(s.frameMs, 0.95));
  if (judgeFrames && p95 > kShippedTargetPct) {
    // A failed row shows no counters: its figures go into the message.
    char text[160];
    std::snprintf(text, sizeof text,
                  "level %d: the 95th percentile frame is %.1f %% of the frame (mean %.1f %%, %d frames), above the "
                  "%g %% target",
                  levelNumber, p95, bench::sharePct((s.logicMs + s.drawMs) / n), static_cast<int>(s.frameMs.size()),
                  kShippedTargetPct);
    state.SkipWithError(text);
  }
}

// Runs `levelNumber` in the state of the listed controller its kind's row makes.
template <typename... Levels>
void measureByController(benchmark::State& state, int levelNumber, const games::LevelKind& kind, bool judgeFrames,
                         std::tuple<Levels...>*) {
  const std::shared_ptr<app::tLevelScreen> made = kind.level();
  const bool found = ((std::dynamic_pointer_cast<Levels>(made)
                           ? (measure<Levels>(state, levelNumber, kind.keyword, judgeFrames), true)
                           : false) ||
                      ...);
  if (!found) state.SkipWithError(("the kind " + std::string(kind.keyword) + " has no costliest state here").c_str());
}

void BM_ShippedLevel(benchmark::State& state, int levelNumber, const games::LevelKind* kind, bool judgeFrames) {
  for (auto _ : state) {
    measureByController(state, levelNumber, *kind, judgeFrames, static_cast<Controllers*>(nullptr));
  }
}

}  // namespace

namespace bench {

void registerShippedLevels(bool judgeFrames) {
  for (const app::PlayableLevel& playable : app::playableLevels()) {
    const games::LevelKind* kind = games::levelKindOf(playable.kind);
    benchmark::RegisterBenchmark(("BM_ShippedLevel/" + std::to_string(playable.level)).c_str(), BM_ShippedLevel,
                                 playable.level, kind, judgeFrames)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace bench
