// Every count or size bound of a level file, measured in the costliest state a player can drive
// the level to, with every weather bit set (rain, fog, thunder and snow). Each kind's level screen
// starts through the real level start (headless, the software renderer) with its file changed to
// the count or size asked for; one logic step plus one drawn frame, this thread's CPU time, as in
// the other level benchmarks (`p95_ms`, `max_ms`, and shares of the 16.7 ms frame). The states:
//
// - BM_MatchThreeBoard/<width>/<height>: level 1 with a board of blocks, a chained or enchanted
//   cell here and there, played by pointer (the solver to 100 x 100; beyond, where its search
//   would take minutes a move, a swap from the board's own list of moves): swaps, matches,
//   cascades, never cleared within the frames measured (`blocks_left`). BM_MatchThreeShuffle the
//   same board, FILLATTEMPTS without end, shuffled by the Shuffle potion again whenever the last
//   shuffle's effects have run out (`shuffles`); its ...AtTheBound row checks the slowest frame,
//   the shuffle's, as well.
// - BM_CurseBlobs/<count>/<size x 100>: curse level 19 with that many drifting blobs (the level's
//   opening); BM_CurseBurning the same once every blob burns with its arc, as a chain reaction with a
//   long DEATHTIME leaves them (`blobs_ms`, `arcs_ms`); BM_CurseCast a real cast by the pointer
//   into the blobs packed in a 200 x 200 play area, each blob burning with an arc from every
//   burning blob it touched (`arcs`): the costliest state.
// - BM_PairsTiles/<count>/<size x 100>: level 71 with that many rune tiles, the pairs solver
//   turning them face up and back and clearing pairs.
// - BM_SolitaireBoard/<side>/<scale x 100>: level 14 with a side x side board, every hole a peg but
//   one, a jump every 16 frames.
// - BM_ZodiacBoardSize/<side>: level 64 with a side x side board that no share wins, a tile placed
//   every 8 frames until no place is left.
// - BM_GearsSpindles/<count>: every spindle but one with the largest cog, a cog picked up and
//   dragged over the board; the tubes (BM_TubesBlobLines, BM_TubesLocks, BM_TubesLayout): the
//   solver or a lit burner, the frames measured while the blobs flow.
// - BM_Weather/8/8/<bits>: the match-three 8 x 8 board with those weather bits alone.
//
// The ...AtTheBound rows run the values the loaders allow at their bounds (the key table's ranges,
// the readers' constants, the largest counts the loaders' frame estimates take), drawn on one core,
// and fail (SkipWithError, and qh-bench exits 1) when the 95th percentile frame, scaled to the
// calibrating core by this host's pace, or the slowest of the 10 warm-up frames that open the
// level does, passes a quarter second, the hang line, by more than a run's spread, in each of
// kTries plays (`start_ms`,
// the level start before its first frame, is reported beside them); ctest runs them as
// level_bounds_at_their_lines:
//
//   SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ./qh-bench --benchmark_filter=AtTheBound
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "curse_alight.h"
#include "level_run.h"
#include "games/matchthree/board.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/solver_driver.h"
#include "games/matchthree/spell_actions.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/curse/curse_row.h"
#include "level/lens_flare.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/gears/spindles.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/pairs/pairs_solver.h"
#include "games/puzzles/pairs/runes.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tube_solver.h"
#include "games/puzzles/tubes/tube_grid.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_solver.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "level/electric.h"
#include "level/level_parameters.h"
#include "particles/engine.h"
#include "platform/input.h"
#include "platform/soft_draw_list.h"
#include "platform/turned_image.h"
#include "services/game_stats.h"
#include "services/player.h"

namespace {

constexpr int kWarmUpFrames = 10;
// A row measures kMeasuredFrames frames, or fewer where they are long: from kFewestFrames on, it
// stops once they add up to kMeasuredMs (24 frames at the hang line). A bound's row far under the
// line stops at kFarUnderFrames once its 95th percentile frame, scaled by the host's pace before
// it, is below kFarUnderShare of the line (its 95th percentile then leaves out its three slowest
// frames).
constexpr int kMeasuredFrames = 240;
constexpr int kFewestFrames = 24;
constexpr double kMeasuredMs = 6000;
constexpr int kFarUnderFrames = 60;
constexpr double kFarUnderShare = 0.2;
// A frame longer than this on one core is a hang: the game no longer answers.
constexpr double kHangMs = 250;
// The bounds stand where their costliest frame reaches the hang line on the calibrating core, so a
// row at its bound measures about kHangMs: it fails once it passes the line by more than two runs
// of a row on a busy host differ (up to a half).
constexpr double kRunSpread = 1.5;
// The calibrating core, where the bounds were set: BM_CurseLevel/19's 95th percentile frame with
// its turned copies made on the game thread, 10.2 % of the frame there (docs/performance.md). A
// row's frames are scaled by this host's figure against it. The figure is the level's code's: a
// change to what the level does on its thread moves it, and it is measured again against the
// code the bounds were set with.
constexpr double kCalibratingCurseMs = 0.102 * bench::kFrameMs;

// `pace`, the host's for a bound's row (which may stop early far under the line), or none.
bool enoughFrames(const std::vector<double>& frameMs, std::optional<double> pace) {
  const auto frames = static_cast<int>(frameMs.size());
  if (frames >= kMeasuredFrames) return true;
  if (frames < kFewestFrames) return false;
  if (pace && frames >= kFarUnderFrames && bench::percentile(frameMs, 0.95) / *pace < kHangMs * kFarUnderShare)
    return true;
  double sum = 0;
  for (const double ms : frameMs) sum += ms;
  return sum >= kMeasuredMs;
}

// `count` places in rows and columns over the 800 x 600 screen, a margin of 20 around.
std::vector<std::pair<int, int>> gridPlaces(int count) {
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 760.0 / 560.0))));
  const int rows = (count + columns - 1) / columns;
  std::vector<std::pair<int, int>> places;
  for (int i = 0; i < count; ++i) {
    const int column = i % columns, row = i / columns;
    places.emplace_back(20 + 760 * column / std::max(1, columns - 1), 20 + 560 * row / std::max(1, rows - 1));
  }
  return places;
}

// Level `number`'s file with the body of each section named in `bodies` replaced and each key of
// `keys` set (its line replaced, or added before the sections), written where level files are read
// from until the override goes; read from the pack once the game has started.
class LevelFileOverride {
 public:
  using Bodies = std::vector<std::pair<std::string, std::vector<std::string>>>;
  using Keys = std::vector<std::pair<std::string, std::string>>;
  LevelFileOverride(int number, const Bodies& bodies, const Keys& keys = {}) {
    level::setLevelFileFolder("");
    std::vector<std::string> lines = level::readLevelFile(number).value_or(std::vector<std::string>{});
    for (const auto& [name, body] : bodies) {
      const auto open = std::find(lines.begin(), lines.end(), "[" + name + "]");
      const auto close = std::find(open, lines.end(), "[/" + name + "]");
      if (close != lines.end()) lines.insert(lines.erase(open + 1, close), body.begin(), body.end());
    }
    for (const auto& keyValue : keys) {
      const std::string start = keyValue.first + ":", line = start + keyValue.second;
      const auto given =
          std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
      const auto firstSection =
          std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("["); });
      if (given != lines.end()) *given = line;
      else lines.insert(firstSection, line);
    }
    std::filesystem::create_directories(folder_);
    std::ofstream out(folder_ + "/level" + std::to_string(number) + ".bin", std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
    out.close();
    level::setLevelFileFolder(folder_);
  }
  ~LevelFileOverride() {
    level::setLevelFileFolder("");
    std::filesystem::remove_all(folder_);
  }
  LevelFileOverride(const LevelFileOverride&) = delete;
  LevelFileOverride& operator=(const LevelFileOverride&) = delete;

 private:
  std::string folder_ = (std::filesystem::temp_directory_path() / "qh-bounds-bench-levels").string();
};

// Every weather bit at once: rain, fog, thunder and snow. BM_Weather sets others for a run.
constexpr int kEveryWeather = 15;
int weatherBits = kEveryWeather;

// The frame timing of a level screen, with the pointer sweeping the screen every step. The level's
// file is read with every weather bit set and the sections and keys the screen's `bodies()` and
// `keys()` give.
template <typename Level>
class Timed : public bench::TimedLevel<Level> {
 public:
  explicit Timed(int count) : bench::TimedLevel<Level>(kWarmUpFrames), count_(count) {}
  void initialise() override {
    LevelFileOverride::Keys all = keys();
    all.emplace_back("WEATHERTYPE", std::to_string(weatherBits));
    const LevelFileOverride file(app::gameStats.levelNumber, bodies(), all);
    const double start = bench::cpuMs();
    Level::initialise();
    startMs = bench::cpuMs() - start;
  }
  void drive() override {
    const int at = steps_++;
    platform::moveMousePointer(40 + (at * 37) % 720, 40 + (at * 23) % 520);
  }
  bool loopDone() const override {
    return this->frames() >= kWarmUpFrames + kMeasuredFrames || enoughFrames() || Level::loopDone();
  }
  // A bound's row: the host's pace before it, by which its frames may stop early far under the line.
  std::optional<double> boundPace;
  // A bound's row: the host's pace about it (the slower of before and after), by which its frames
  // are scaled to the calibrating core once played.
  double hostPace = 1;
  // The level start: its file read and its board built, on this thread.
  double startMs = 0;

 protected:
  virtual LevelFileOverride::Bodies bodies() const { return {}; }
  virtual LevelFileOverride::Keys keys() const { return {}; }
  bool enoughFrames() const { return ::enoughFrames(this->frameMs, boundPace); }
  int count_;

 private:
  int steps_ = 0;
};

class CrowdedGears : public Timed<games::tGearsGame> {
 public:
  using Timed::Timed;
  void buildLevel() override {
    games::tGearsGame::buildLevel();
    gears::tGearsSection section;
    for (const auto& [x, y] : gridPlaces(count_)) section.spindles.push_back({x, y, 1});
    section.spindles[section.spindles.size() / 2].cog = 0;  // one empty spindle: a cog can move
    cogs.build(section);
    cogs.shuffle();
    refreshCollisionLayer();
  }
  // A cog picked up by a click on a spindle and carried over the board with the pointer.
  void drive() override {
    const int at = ++steps_;
    if (mouse.cogHeld || at < kWarmUpFrames) return Timed::drive();
    const std::vector<std::pair<int, int>> places = gridPlaces(count_);
    const auto [x, y] = places[static_cast<std::size_t>(at / 2) % places.size()];
    platform::injectMouseMove(static_cast<float>(x), static_cast<float>(y));
    platform::injectMouseButton(platform::MouseButton::Left, at % 2 == 0);
  }
  bool measuring() const override { return mouse.cogHeld != nullptr; }

 private:
  int steps_ = 0;
};

// Level 71 with `count` tiles of RUNESIZE `size`, which the pairs solver turns by pointer: tiles
// turning face up and back, pairs fading out.
class CrowdedPairs : public Timed<games::tPairsGame> {
 public:
  CrowdedPairs(int count, float size) : Timed(count), size_(size) {}
  explicit CrowdedPairs(int count) : CrowdedPairs(count, kMostPairsSize) {}
  void buildLevel() override {
    games::tPairsGame::buildLevel();
    runes->list.clear();
    for (const auto& [x, y] : gridPlaces(count_)) runes->add(x, y, size_);
    level::levelParameters->pairs.runeSize = size_;
    runes->populate(level::levelParameters->pairs.numRunes);
    runes->refreshCollisionLayer(true);
  }
  void drive() override { games::injectPointerActions(driver_.next(*runes, playing())); }
  bool measuring() const override { return playing(); }

 private:
  static constexpr float kMostPairsSize = 2;
  float size_;
  games::tPairsSolverDriver driver_;
};

// Level 19 with `count` blobs of size `size`, all drifting and drawn every frame.
class CrowdedCurse : public Timed<games::tCurseGame> {
 public:
  CrowdedCurse(int count, float size) : Timed(count), size_(size) {}
  void buildLevel() override {
    level::tCurseParameters& p = level::levelParameters->curse;
    p.numCurseBlobs = count_;
    p.blobsize = size_;
    games::tCurseGame::buildLevel();
  }
  bool measuring() const override { return playing(); }
  // The blobs' share and the arcs' (with their glows, sparks and the lens flare), timed apart.
  void drawKind(int layer) override {
    if (static_cast<games::CurseLayer>(layer) != games::CurseLayer::Blobs) return tCurseGame::drawKind(layer);
    blobsNow_ = bench::timedDraw([this] { blobs->Draw(electric->glow, values().electric); });
    arcsNow_ = bench::timedDraw([this] {
      electric->Draw();
      lensFlare->Draw();
    });
  }
  void frameCounted() override {
    blobsMs += blobsNow_;
    arcsMs += arcsNow_;
  }
  double blobsMs = 0, arcsMs = 0;

 private:
  double blobsNow_ = 0, arcsNow_ = 0;

 protected:
  // A level that is neither won nor lost while it is measured: more blobs required than there are,
  // a long candle, burning for as long as the level lasts.
  LevelFileOverride::Keys keys() const override {
    return {{"PERCENTREQUIRED", "2"}, {"CANDLETIME", "100000"}, {"DEATHTIME", "100000"}, {"SPELLCASTS", "5"}};
  }
  float size_;
};

// The same level once a cast has set every blob alight, as a chain reaction does: a spell blob at
// the centre, every blob burning (swollen to size 1, or dropped to it from a larger size) with its
// arc from the nearest blob already alight, as a chain runs from blob to touching blob, burning on
// while the frames are measured.
class BurningCurse : public CrowdedCurse {
 public:
  using CrowdedCurse::CrowdedCurse;
  void drive() override {
    CrowdedCurse::drive();
    if (++steps_ != kSetAlight || !playing()) return;
    bench::setEveryBlobAlight(*blobs, *electric, 400, 330);
  }
  bool measuring() const override { return playing() && steps_ > kSetAlight; }
  int burning() const { return blobs->numBurningBlobs; }

 private:
  static constexpr int kSetAlight = 5;
  int steps_ = 0;
};

// The costliest state a player drives a curse level to: `count` blobs of size `size` in a play
// area of 200 x 200 (so each touches most others), a real cast at its centre by the pointer, the
// chain running through the field and every blob burning, each with an arc from every burning blob
// it touched as it caught fire.
class CastCurse : public CrowdedCurse {
 public:
  using CrowdedCurse::CrowdedCurse;
  void drive() override {
    const int at = ++steps_;
    if (at == kCast) platform::injectMouseMove(100, 130);
    platform::injectMouseButton(platform::MouseButton::Left, at == kCast + 1);
  }
  bool measuring() const override { return playing() && steps_ > kCast + 1; }
  int burning() const { return blobs->numBurningBlobs; }
  int arcs() const { return static_cast<int>(electric->List.size()); }

 protected:
  LevelFileOverride::Keys keys() const override {
    LevelFileOverride::Keys all = CrowdedCurse::keys();
    all.emplace_back("NUMBLOBS", std::to_string(count_));
    all.emplace_back("BLOBSIZE", std::to_string(size_));
    for (const char* key : {"FRAMEX", "FRAMEY"}) all.emplace_back(key, "0");
    for (const char* key : {"FRAMEWIDTH", "FRAMEHEIGHT"}) all.emplace_back(key, "200");
    return all;
  }

 private:
  static constexpr int kCast = 5;
  int steps_ = 0;
};

// A tubes level whose solver turns the tubes and lights the burner; the frames are measured once
// the blobs flow.
class FlowingTubes : public Timed<tubes::tTubes> {
 public:
  using Timed::Timed;
  // Once the solver lights the burner, the vat is at its temperature: the blobs flow at once.
  void drive() override {
    games::injectPointerActions(driver_.next(*this));
    if (world.tubeFlame.isLit == 1) world.thermometer.temperature = world.thermometer.targetTemperature;
  }
  bool measuring() const override { return world.tubeFlame.isLit == 1 && !world.blobs.list.empty(); }
  bool loopDone() const override { return enoughFrames() || frames() > 6000 || tubes::tTubes::loopDone(); }

 private:
  tubes::tTubeSolverDriver driver_;
};

// The tubes level with its [BLOBS] lines made up to `count` by lines of blobs in the colour of its
// first line: as many vat gauges, and at the bound the largest pool they fill.
class CrowdedTubes : public FlowingTubes {
  static constexpr int kLineBlobs =
      static_cast<int>(tubes::kMostPoolBlobs / static_cast<long long>(tubes::kMostBlobLines));

 public:
  using FlowingTubes::FlowingTubes;
  void Load(int levelNumber) override {
    tubes::tTubes::Load(levelNumber);
    tubes::tTubeGrid& grid = world.grid;
    const tubes::tMaxBlob first = grid.maxBlobList.front();
    const std::vector<int> line{first.r, first.g, first.b, 5, kLineBlobs};
    const auto more = static_cast<std::size_t>(std::max(0, count_ - static_cast<int>(grid.maxBlobList.size())));
    grid.addBlobLines(std::vector<std::vector<int>>(more, line), world.gauges);
  }
};

// The tubes level with its [LOCKS] made up to `count` lines, each drawn every frame. The added
// locks lie on the feed pipe and the flasks in turn, which no turn uses, so the solver still plays.
class LockedTubes : public FlowingTubes {
 public:
  using FlowingTubes::FlowingTubes;
  void Load(int levelNumber) override {
    tubes::tTubes::Load(levelNumber);
    tubes::tTubeGrid& grid = world.grid;
    for (int i = static_cast<int>(grid.lockList.size()); i < count_; ++i) {
      const int x = (i / 2) % grid.gridWidth, y = i % 2 == 0 ? 0 : grid.gridHeight - 1;
      grid.lockList.push_back({x, y});
      grid.at(x, y).isLocked = 1;
    }
  }
};

// Level 25 with a tube grid of width x height: one red vat and pool, a row of vertical straights
// below the feed pipe, crossings down to a row of red flasks. The burner is lit and the vat hot
// from the start, and a blob is let out every step (EMITTERSPEED 1): each frame is one of the blobs
// flowing, where one in 40 was at level 25's pace.
class LargeTubes : public Timed<tubes::tTubes> {
 public:
  LargeTubes(int width, int height) : Timed(width * height), width_(width), height_(height) {}
  LevelFileOverride::Bodies bodies() const override {
    std::vector<std::string> layout{"v" + std::string(static_cast<std::size_t>(width_ - 1), '5'),
                                    std::string(static_cast<std::size_t>(width_), '6')};
    for (int row = 2; row < height_ - 1; ++row) layout.emplace_back(static_cast<std::size_t>(width_), '7');
    layout.emplace_back(static_cast<std::size_t>(width_), 'f');
    return {{"BLOBS", {"220,40,40,5,500"}},
            {"FLASKCOLORS", std::vector<std::string>(width_, "220,40,40,1")},
            {"VATCOLORS", {"220,40,40"}},
            {"CUSTOM", layout},
            {"LOCKS", {}}};
  }
  LevelFileOverride::Keys keys() const override { return {{"EMITTERSPEED", "1"}}; }
  void drive() override {
    Timed::drive();
    if (levelStatus != app::LEVEL_PLAYING) return;
    world.tubeFlame.isLit = 1;  // lit, and the vat at its temperature: the blobs flow at once
    world.thermometer.temperature = world.thermometer.targetTemperature;
  }
  bool measuring() const override { return !world.blobs.list.empty(); }
  std::pair<int, int> size() const { return {world.grid.gridWidth, world.grid.gridHeight}; }
  bool loopDone() const override { return enoughFrames() || frames() > 6000 || tubes::tTubes::loopDone(); }

 private:
  int width_, height_;
};

// Level 1 with a board of width x height cells in play: blocks under the tiles, with a chained or
// enchanted (locked) cell among them here and there, so that the solver's swaps make matches and
// cascades for many moves before the board could be cleared.
class LargeMatchThree : public Timed<games::tMatchThree> {
 public:
  LargeMatchThree(int width, int height) : Timed(width * height), width_(width), height_(height) {}
  LevelFileOverride::Bodies bodies() const override {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
      std::string row;
      for (int x = 0; x < width_; ++x) {
        const char code = (x * 7 + y * 3) % 11 == 0 ? '5' : (x + 2 * y) % 13 == 0 ? '4' : '2';
        if (x > 0) row.push_back(' ');
        row.push_back(code);
      }
      rows.push_back(row);
    }
    return {{"CUSTOM", rows}};
  }
  LevelFileOverride::Keys keys() const override { return {{"CANDLETIME", "100000"}}; }
  // The solver on a board of up to 100 x 100; on a larger one (where its search would take
  // minutes a move) a swap from the board's own list of moves, clicked tile by tile, once the board
  // is at rest.
  void drive() override {
    if (width_ * height_ <= 100 * 100) return matchthree::injectPointerActions(driver_.next(board));
    using Kind = games::tPointerAction::Kind;
    const int at = steps_++;
    if (at % 4 == 1 || at % 4 == 3) return matchthree::injectPointerActions({{Kind::Up, 0, 0}});
    if (at % 4 == 0) {
      if (board.anyTilesMoving() || board.validMoves.list.empty()) return;
      move_ = board.validMoves.list[static_cast<std::size_t>(moves_++ * 7919) % board.validMoves.list.size()];
    }
    const matchthree::tTile& t =
        at % 4 == 0 ? board.grid(move_.startX, move_.startY) : board.grid(move_.endX, move_.endY);
    matchthree::injectPointerActions({{Kind::Move, t.targetX, t.targetY}, {Kind::Down, t.targetX, t.targetY}});
  }
  bool measuring() const override { return levelStatus == app::LEVEL_PLAYING; }
  std::pair<int, int> size() const { return {board.Width, board.Height}; }
  int remaining() const { return board.remainingTiles; }

 private:
  int width_, height_;
  matchthree::tSolverDriver driver_;
  int steps_ = 0, moves_ = 0;
  matchthree::tValidMoveData move_{};
};

// The same board shuffled by the Shuffle potion once the warm-up frames are over and again as soon as
// the last shuffle's effects have run out: the board rebuilt, an effect started on every cell in one
// step, the effects running on.
class ShuffledMatchThree : public LargeMatchThree {
 public:
  using LargeMatchThree::LargeMatchThree;
  // Patterns asked without end: each build plants them until no room for one more is left.
  LevelFileOverride::Keys keys() const override {
    LevelFileOverride::Keys all = LargeMatchThree::keys();
    all.emplace_back("FILLATTEMPTS", "1000000000");
    return all;
  }
  void drive() override {
    Timed::drive();
    // The first shuffle, on fresh memory, the costliest, falls among the measured frames.
    if (frames() < kWarmUpFrames || levelStatus != app::LEVEL_PLAYING || board.anyTilesMoving() ||
        spells->SPELL_IN_PROGRESS != -1 || !spellcastManager->effects().empty() || !app::currentPlayer)
      return;
    app::currentPlayer->spellcasts[games::SPELL_SHUFFLE] = 3;
    if (spells->Cast(games::SPELL_SHUFFLE)) ++shufflesCast;
  }
  // Every frame of the run, however short: the slowest, a shuffle's, is a rare one.
  bool loopDone() const override {
    return frames() >= kWarmUpFrames + kMeasuredFrames || games::tMatchThree::loopDone();
  }
  int shufflesCast = 0;
};

// Level 14 with a board of `side` x `side` holes, every one a peg but one, at BOARDSCALE `scale`,
// played by pointer: a jump every 16 frames, the first the board offers (pegs lifted, dropped and
// fading out).
class LargeSolitaire : public Timed<games::tSolitaireGame> {
 public:
  LargeSolitaire(int side, float scale) : Timed(side), scale_(scale) {}
  LevelFileOverride::Bodies bodies() const override {
    std::vector<std::string> rows;
    for (int y = 0; y < count_; ++y) {
      std::string row = y == 1 ? "1 2" : "1 1";
      for (int x = 2; x < count_; ++x) row += " 1";
      rows.push_back(row);
    }
    return {{"CUSTOM", rows}};
  }
  LevelFileOverride::Keys keys() const override {
    return {{"BOARDWIDTH", std::to_string(count_)}, {"BOARDHEIGHT", std::to_string(count_)}, {"PEGSREQUIRED", "1"}};
  }
  void Load(int levelNumber) override {
    level::levelParameters->solitaire.boardScale = scale_;
    games::tSolitaireGame::Load(levelNumber);
  }
  void drive() override {
    using Kind = games::tPointerAction::Kind;
    if (steps_++ % 4 != 0 || levelStatus != app::LEVEL_PLAYING) return;
    const int phase = phase_++ % 4;
    if (phase == 1 || phase == 3) return games::injectPointerActions({{Kind::Up, 0, 0}});
    if (phase == 0) {
      if (board.validMoveList.empty()) return;
      move_ = board.validMoveList[static_cast<std::size_t>(jumps_++) % board.validMoveList.size()];
    }
    const solitaire::tSolitaireHole* hole =
        phase == 0 ? board.hole(move_.startX, move_.startY) : board.hole(move_.endX, move_.endY);
    if (!hole) return;
    const auto x = static_cast<float>(hole->actualX), y = static_cast<float>(hole->actualY);
    games::injectPointerActions({{Kind::Move, x, y}, {Kind::Down, x, y}});
  }
  bool measuring() const override { return levelStatus == app::LEVEL_PLAYING; }
  int jumps() const { return jumps_; }

 private:
  float scale_;
  int steps_ = 0, phase_ = 0, jumps_ = 0;
  solitaire::tSolitaireValidMove move_{};
};

// Level 64 with a board of `side` x `side` cells that no share can win, the solver placing a
// tile every 8 frames until the board holds no place for the next: tiles spinning in, sparks, the
// board filling.
class LargeZodiac : public Timed<games::tZodiacTiles> {
 public:
  LargeZodiac(int side, float) : Timed(side) {}
  LevelFileOverride::Keys keys() const override { return {{"PERCENTREQUIRED", "2"}, {"CANDLETIME", "100000"}}; }
  void buildLevel() override {
    level::tZodiacTilesParameters& p = level::levelParameters->zodiac;
    p.gridWidth = p.gridHeight = count_;
    p.startX = p.startY = count_ / 2;
    games::tZodiacTiles::buildLevel();
  }
  void drive() override {
    if (pressed_) platform::injectMouseButton(platform::MouseButton::Left, false);
    pressed_ = false;
    if (!playing() || ++steps_ % 8 != 0) return;
    // The middle one of the places the next tile fits (the solver's search would take minutes on
    // a large board; the frames are the same).
    const auto fits = grid.validMoves(nextPieces.current());
    if (fits.empty()) return;
    const games::tZodiacTile& t = *fits[fits.size() / 2];
    platform::injectMouseMove(t.x, t.y);
    platform::injectMouseButton(platform::MouseButton::Left, true);
    pressed_ = true;
    ++placed_;
  }
  bool measuring() const override { return playing(); }
  bool loopDone() const override {
    return (frames() > kWarmUpFrames && !playing()) || enoughFrames() || frames() > 4000 ||
           games::tZodiacTiles::loopDone();
  }
  int placed() const { return placed_; }

 private:
  int steps_ = 0, placed_ = 0;
  bool pressed_ = false;
};

// This host's pace against the calibrating core: a frame here takes this many times as long.
// The level's turned copies are made on its thread, as the draws need them: made ahead by helper
// threads, the thread's share of the work would follow how far the helpers got.
double hostFactor() {
  platform::setTurningAhead(false);
  const double curseMs = bench::curseLevelP95Ms(19);
  platform::setTurningAhead(true);
  return curseMs / kCalibratingCurseMs;
}

// The pace measured after the last bound's row, which the next one takes as its pace before when
// nothing ran between them; taken once.
std::optional<double> paceAfterLastRow;
double paceBefore() {
  const std::optional<double> pace = std::exchange(paceAfterLastRow, std::nullopt);
  return pace ? *pace : hostFactor();
}

// A one-off frame on fresh memory (the first shuffle, a level's first frames) is held to this many
// times the hang line: the bound stands at the line on the calibrated core, where a busy host
// measured such a frame 2 to 2.9 times as long, the system clearing fresh pages counted in the
// thread's CPU time and slowed by the other processes' memory traffic (docs/performance.md, "Bounds
// of the level values"). A freeze as the level opens, seconds long, is past it.
constexpr double kBusyHost = 3;

// Whether a shuffled board's slowest frame (a shuffle's, too rare a frame to show in the 95th
// percentile, a one-off on fresh memory), scaled to the calibrating core by the host's pace, passes
// kBusyHost times the hang line.
template <typename Screen>
bool shuffleOverTheLine(const Screen& s) {
  return bench::percentile(s.frameMs, 1) / s.hostPace > kHangMs * kBusyHost;
}

// Whether a bound's row's frames, scaled to the calibrating core by the host's pace, pass their
// line: the 95th percentile frame past the hang line by more than a run's spread, or the slowest
// first frame (the level start's, on fresh memory) past kBusyHost times the line.
template <typename Screen>
bool framesOverTheLine(const Screen& s) {
  return bench::percentile(s.frameMs, 0.95) / s.hostPace > kHangMs * kRunSpread ||
         bench::percentile(s.firstFrameMs, 1) / s.hostPace > kHangMs * kBusyHost;
}

// Whether a bound's row passes its line: its frames, or a shuffled board's shuffle.
template <typename Screen>
bool overTheLine(const Screen& s) {
  if constexpr (requires { s.shufflesCast; }) {
    if (shuffleOverTheLine(s)) return true;
  }
  return framesOverTheLine(s);
}

// The figures of a measured run; with `check`, an error when its frames pass their line
// (framesOverTheLine; a shuffle's frame is checkShuffles'). A level that refused its file, or ended
// before its frames were measured, is an error too.
template <typename Screen>
void reportRun(benchmark::State& state, const Screen& s, int count, bool check) {
  if (!s.loadError.empty()) return state.SkipWithError(s.loadError.c_str());
  if (static_cast<int>(s.frameMs.size()) < kFewestFrames)
    return state.SkipWithError("the level ended before its frames were measured");
  bench::reportFrameShares(state, s.logicMs, s.drawMs, s.frameMs);
  state.counters["count"] = count;
  state.counters["share_max_pct"] = bench::percentile(s.frameMs, 1) / bench::kFrameMs * 100;
  const double p95 = bench::percentile(s.frameMs, 0.95);
  state.counters["p95_ms"] = p95;
  state.counters["max_ms"] = bench::percentile(s.frameMs, 1);
  state.counters["start_ms"] = s.startMs;
  const double first = bench::percentile(s.firstFrameMs, 1);
  state.counters["first_max_ms"] = first;
  if (!check) return;
  const double factor = s.hostPace;
  state.counters["host_factor"] = factor;
  state.counters["p95_calibrated_ms"] = p95 / factor;
  state.counters["first_max_calibrated_ms"] = first / factor;
  if (framesOverTheLine(s)) {
    const bool frames = p95 / factor > kHangMs * kRunSpread;
    state.SkipWithError(((frames ? "the 95th percentile frame takes " : "the slowest of the first frames takes ") +
                         std::to_string((frames ? p95 : first) / factor) +
                         " ms on the calibrating core at the bound of " + std::to_string(count) + ", past the " +
                         std::to_string(kHangMs) + " ms hang line" +
                         (frames ? "" : " " + std::to_string(kBusyHost) + " times over"))
                            .c_str());
  }
}

// The shuffles cast; at the bound, an error when a shuffle's frame passes its line
// (shuffleOverTheLine).
template <typename Screen>
void checkShuffles(benchmark::State& state, const Screen& s, bool atTheBound) {
  state.counters["shuffles"] = s.shufflesCast;
  if (s.shufflesCast == 0) return state.SkipWithError("no shuffle was cast");
  const double slowest = bench::percentile(s.frameMs, 1) / s.hostPace;
  if (atTheBound && shuffleOverTheLine(s))
    state.SkipWithError(("a shuffle's frame takes " + std::to_string(slowest) + " ms on the calibrating core, past " +
                         std::to_string(kBusyHost) + " times the " + std::to_string(kHangMs) + " ms hang line")
                            .c_str());
}

// The canvas drawn serially while a bound is measured: the hang line is a frame on one core.
class OneCore {
 public:
  OneCore() : was_(platform::soft::canvasBandThreadsForced() ? platform::soft::canvasBandThreads() : 0) {
    platform::soft::setCanvasBandThreads(1);
  }
  ~OneCore() { platform::soft::setCanvasBandThreads(was_); }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  int was_;
};

// Level `levelNumber` played on the screen `make()` gives, reported; with `check`, on one core,
// scaled by the host's pace measured before and after it (the pace after one row is the next one's
// before, and the pace after a try the next one's), and played again, up to kTries plays in all,
// while it passes the line (a host's passing load). Returns the screen reported.
// A busy host's load comes and goes within a row, between its paces: at 55f3485's CI run (load 5)
// peg solitaire's `/1100/-200`, 338 ms scaled on a quieter run, failed both of two plays (384 ms
// the second).
constexpr int kTries = 3;

template <typename Screen, typename Make>
std::shared_ptr<Screen> playRow(benchmark::State& state, int levelNumber, int count, bool check, const Make& make) {
  std::optional<OneCore> oneCore;
  if (check) oneCore.emplace();
  else paceAfterLastRow.reset();
  std::shared_ptr<Screen> screen;
  for (int run = 0; run < (check ? kTries : 1); ++run) {
    const double before = check ? paceBefore() : 1;
    bench::LevelFactory<Screen> factory(make());
    if (check) factory.level->boundPace = before;
    bench::runLevelHeadless(factory, levelNumber, "qh-bounds-bench");
    screen = factory.level;
    if (!check || !screen->loadError.empty()) break;
    paceAfterLastRow = hostFactor();
    screen->hostPace = std::max(before, *paceAfterLastRow);  // the host's pace about the row, its slower side
    if (!overTheLine(*screen)) break;
  }
  reportRun(state, *screen, count, check);
  return screen;
}

// A board of state.range(0) x state.range(1) cells on level `levelNumber`.
template <typename Screen>
void runLarge(benchmark::State& state, int levelNumber, bool atTheBound) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const auto level = playRow<Screen>(state, levelNumber, width * height, atTheBound,
                                       [&] { return std::make_shared<Screen>(width, height); });
    if (level->loadError.empty() && level->size() != std::pair{width, height}) {
      state.SkipWithError("the level did not load the board asked for");
      return;
    }
    if constexpr (requires { level->remaining(); }) state.counters["blocks_left"] = level->remaining();
    if constexpr (requires { level->shufflesCast; }) checkShuffles(state, *level, atTheBound);
  }
}

template <typename Screen>
void runCrowded(benchmark::State& state, int levelNumber, int count, bool check) {
  for (auto _ : state)
    playRow<Screen>(state, levelNumber, count, check, [&] { return std::make_shared<Screen>(count); });
}

// A screen made with state.range(0) pieces (or a side of that many) of size state.range(1) / 100;
// with `check`, the bound's run.
template <typename Screen>
void runSized(benchmark::State& state, int levelNumber, bool check = false) {
  const int count = static_cast<int>(state.range(0));
  const auto size = static_cast<float>(state.range(1)) / 100;
  for (auto _ : state) {
    const auto level =
        playRow<Screen>(state, levelNumber, count, check, [&] { return std::make_shared<Screen>(count, size); });
    if (!level->loadError.empty()) continue;  // refused: nothing was built
    if constexpr (requires { level->blobsMs; }) {
      const double frames = static_cast<double>(std::max<std::size_t>(1, level->frameMs.size()));
      state.counters["blobs_ms"] = level->blobsMs / frames;
      state.counters["arcs_ms"] = level->arcsMs / frames;
    }
    if constexpr (requires { level->burning(); }) state.counters["burning"] = level->burning();
    if constexpr (requires { level->arcs(); }) state.counters["arcs"] = level->arcs();
    if constexpr (requires { level->jumps(); }) state.counters["jumps"] = level->jumps();
    if constexpr (requires { level->placed(); }) state.counters["placed"] = level->placed();
  }
}

void BM_GearsSpindles(benchmark::State& state) {
  runCrowded<CrowdedGears>(state, 3, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_GearsSpindles)->Arg(14)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GearsAtTheBound(benchmark::State& state) {
  runCrowded<CrowdedGears>(state, 3, static_cast<int>(gears::kMostSpindles), true);
}
BENCHMARK(BM_GearsAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bounds of a level value as the loader's key table gives them.
double highest(std::string_view key) { return level::keyRange(key)->hi; }

// Drifting blobs: the state the level opens in.
void BM_CurseBlobs(benchmark::State& state) { runSized<CrowdedCurse>(state, 19); }
BENCHMARK(BM_CurseBlobs)
    ->Args({30, 50})
    ->Args({45, 40})
    ->Args({45, -42})
    ->Args({1, 1000})
    ->Args({1000, 42})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Every blob burning, each with its arc and the arc's two glows: the costliest state of a curse
// level. Levels 19 and 65 (30 blobs of 0.5, 45 of 0.4), then counts and sizes about them.
void BM_CurseBurning(benchmark::State& state) { runSized<BurningCurse>(state, 19); }
BENCHMARK(BM_CurseBurning)
    ->Args({20, 50})
    ->Args({30, 50})
    ->Args({45, 40})
    ->Args({60, 30})
    ->Args({100, 10})
    ->Args({200, 10})
    ->Args({8, 100})
    ->Args({4, 141})
    ->Args({1, 283})
    ->Args({45, -40})
    ->Args({45, -20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A real cast into a dense field: level 65's 45 blobs at 0.42 in 200 x 200, then more, larger and
// mirrored (the loader refuses a level past the hang line: docs/performance.md has the figures
// measured beyond it).
void BM_CurseCast(benchmark::State& state) { runSized<CastCurse>(state, 19); }
BENCHMARK(BM_CurseCast)
    ->Args({45, 42})
    ->Args({100, 42})
    ->Args({45, 100})
    ->Args({45, -42})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The most blobs of BLOBSIZE `size` a level that plays may give: where a cast among them all stays
// within the loader's frame.
std::int64_t mostCastBlobs(double size) {
  int blobs = 1;
  while (blobs < highest("NUMBLOBS") &&
         games::curseFrameMs(blobs + 1, size, true, games::curseTouching(size, 200, 200)) <= games::kCurseFrameMs)
    ++blobs;
  return blobs;
}

// The curse's bounds in their costliest states: a real cast among the most blobs the loader takes
// at level 65's size and at sizes whose arcs' glows cover the screen, straight and mirrored.
void BM_CurseAtTheBound(benchmark::State& state) { runSized<CastCurse>(state, 19, true); }
BENCHMARK(BM_CurseAtTheBound)
    ->Args({mostCastBlobs(0.42), 42})
    ->Args({mostCastBlobs(2), 200})
    ->Args({mostCastBlobs(-2), -200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The most blobs drifting, at a size below 0.5 and at one whose blobs cover the screen: a level
// won or lost at once shows them too.
std::int64_t mostDriftingBlobs(double size) {
  int blobs = 1;
  while (blobs < highest("NUMBLOBS") && games::curseFrameMs(blobs + 1, size, false, 1) <= games::kCurseFrameMs) ++blobs;
  return blobs;
}

void BM_CurseDriftingAtTheBound(benchmark::State& state) { runSized<CrowdedCurse>(state, 19, true); }
BENCHMARK(BM_CurseDriftingAtTheBound)
    ->Args({mostDriftingBlobs(0.42), 42})
    ->Args({mostDriftingBlobs(10), 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A peg board of state.range(0) x state.range(0) holes at BOARDSCALE state.range(1) / 100, in play:
// level 69's 7 x 7, and the largest board at the largest scale and mirrored.
void BM_SolitaireBoard(benchmark::State& state) { runSized<LargeSolitaire>(state, 14); }
BENCHMARK(BM_SolitaireBoard)
    ->Args({7, 100})
    ->Args({40, 200})
    ->Args({100, 200})
    ->Args({100, -200})
    ->Args({40, 1000})
    ->Args({40, -1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The largest board, straight and mirrored (a scale beyond the screen draws about a screen of holes).
void BM_SolitaireAtTheBound(benchmark::State& state) { runSized<LargeSolitaire>(state, 14, true); }
BENCHMARK(BM_SolitaireAtTheBound)
    ->Args({static_cast<std::int64_t>(highest("BOARDWIDTH")), 200})
    ->Args({static_cast<std::int64_t>(highest("BOARDWIDTH")), -200})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// state.range(0) rune tiles at RUNESIZE state.range(1) / 100, the solver turning them: level 71's
// 30, and more, at the largest size and mirrored.
void BM_PairsTiles(benchmark::State& state) { runSized<CrowdedPairs>(state, 71); }
BENCHMARK(BM_PairsTiles)
    ->Args({30, 200})
    ->Args({160, 10})
    ->Args({160, 200})
    ->Args({500, 200})
    ->Args({1000, 200})
    ->Args({160, -200})
    ->Args({30, 2000})
    ->Args({30, -2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The most tiles of RUNESIZE `size` the loader takes.
std::int64_t mostPairsTiles(double size) {
  std::size_t tiles = 2;
  while (tiles < games::kMostPairsTiles && games::pairsFrameMs(tiles + 1, size) <= games::kPairsFrameMs) ++tiles;
  return static_cast<std::int64_t>(tiles);
}

// The most tiles at a small size, and at sizes that cover the screen, straight and mirrored.
void BM_PairsAtTheBound(benchmark::State& state) { runSized<CrowdedPairs>(state, 71, true); }
BENCHMARK(BM_PairsAtTheBound)
    ->Args({mostPairsTiles(0.5), 50})
    ->Args({mostPairsTiles(20), 2000})
    ->Args({mostPairsTiles(-20), -2000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A zodiac board of state.range(0) x state.range(0) cells filling up: level 64's width, and the
// largest board.
void BM_ZodiacBoardSize(benchmark::State& state) { runSized<LargeZodiac>(state, 64); }
BENCHMARK(BM_ZodiacBoardSize)
    ->Args({8, 0})
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ZodiacAtTheBound(benchmark::State& state) { runSized<LargeZodiac>(state, 64, true); }
BENCHMARK(BM_ZodiacAtTheBound)
    ->Args({static_cast<std::int64_t>(highest("WIDTH")), 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_TubesBlobLines(benchmark::State& state) {
  runCrowded<CrowdedTubes>(state, 25, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_TubesBlobLines)->Arg(4)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TubesAtTheBound(benchmark::State& state) {
  runCrowded<CrowdedTubes>(state, 25, static_cast<int>(tubes::kMostBlobLines), true);
}
BENCHMARK(BM_TubesAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TubesLocks(benchmark::State& state) {
  runCrowded<LockedTubes>(state, 25, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_TubesLocks)->Arg(2)->Arg(512)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TubeLocksAtTheBound(benchmark::State& state) {
  runCrowded<LockedTubes>(state, 25, static_cast<int>(tubes::kMostLocks), true);
}
BENCHMARK(BM_TubeLocksAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TubesLayout(benchmark::State& state) { runLarge<LargeTubes>(state, 25, false); }
BENCHMARK(BM_TubesLayout)->Args({12, 6})->Args({24, 16})->Args({64, 48})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TubesLayoutAtTheBound(benchmark::State& state) { runLarge<LargeTubes>(state, 25, true); }
BENCHMARK(BM_TubesLayoutAtTheBound)
    ->Args({tubes::kMaxGridWidth, tubes::kMaxGridHeight})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_MatchThreeBoard(benchmark::State& state) { runLarge<LargeMatchThree>(state, 1, false); }
BENCHMARK(BM_MatchThreeBoard)
    ->Args({8, 8})
    ->Args({40, 40})
    ->Args({100, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_MatchThreeAtTheBound(benchmark::State& state) { runLarge<LargeMatchThree>(state, 1, true); }
BENCHMARK(BM_MatchThreeAtTheBound)
    ->Args({matchthree::kMostBoardSide, matchthree::kMostBoardSide})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The board shuffled again and again: the frame of the shuffle itself, not only the 95th
// percentile, stays under the hang line at the bound.
void shuffledBoard(benchmark::State& state, bool atTheBound) { runLarge<ShuffledMatchThree>(state, 1, atTheBound); }
void BM_MatchThreeShuffle(benchmark::State& state) { shuffledBoard(state, false); }
BENCHMARK(BM_MatchThreeShuffle)->Args({40, 40})->Args({100, 100})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MatchThreeShuffleAtTheBound(benchmark::State& state) { shuffledBoard(state, true); }
BENCHMARK(BM_MatchThreeShuffleAtTheBound)
    ->Args({matchthree::kMostBoardSide, matchthree::kMostBoardSide})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Match-three level 1's 8 x 8 board in play with the weather bits state.range(0): what the weather
// adds to a frame.
void BM_Weather(benchmark::State& state) {
  weatherBits = static_cast<int>(state.range(2));
  runLarge<LargeMatchThree>(state, 1, false);
  weatherBits = kEveryWeather;
}
BENCHMARK(BM_Weather)->Args({8, 8, 0})->Args({8, 8, 15})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
