// The sounds of each level kind's events, heard through the fake audio: a table per kind of the
// events its solver brings about by pointer in the first seconds of one short level (the gears
// level to its win), and the match-three screen's own events played by clicks. Each event must be
// heard, at a volume above silence, from the sound the game gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "audio/audio_test_support.h"
#include "games/level_kinds.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "games/matchthree/match_three_test_support.h"
#include "games/matchthree/potion_shelf.h"
#include "games/matchthree/spell_actions.h"
#include "games/matchthree/spells.h"
#include "games/puzzles/amulets/amulets.h"
#include "level/candle_timer.h"
#include "platform/harness.h"
#include "services/screens.h"
#include "ui/gui.h"

namespace {

// An event and the sounds that answer it (any one of them), by their paths in the pack.
struct EventSound {
  // Used only in failure messages, to name which expected event went unheard.
  const char* event;
  // Any one of these paths counts as the event being heard. Heard::any matches them as endings of
  // the played paths, so a played path may carry a folder prefix before them.
  std::vector<std::string> sounds;
};

// One parameterised case: the level kind whose sounds are checked, the level to start at, the
// solver that plays it, and the events it must make audible.
struct KindSounds {
  const char* name;
  // HoldsEveryLevelKind also uses this pointer, to demand that the row lists at least one path
  // from this kind's own bank.
  const games::LevelKind* kind;  // whose bank's sounds the row listens for
  int level;
  // Passed to games::makeLevelSolver; if that returns nothing, the test fails at once.
  const char* solver;  // the level table's keyword of the solver that plays it
  std::vector<EventSound> events;
  // Only the mirrors row sets this. While its level is playing, onFrame pushes the amulet lock's
  // progress to LOCK_OPENING.
  bool openLock = false;  // the mirror level's lock is opened at once, to reach its rooms
};

const std::string kFaerieSpoke = "sounds/help/notify.ogg";
const std::string kCandleLit = "sounds/generic/candle_light.ogg";
const std::string kGaugeMoved = "sounds/generic/levelprogress.ogg";

// The table is a function-local static, built once. ValuesIn feeds it to the parameterised suite,
// and HoldsEveryLevelKind reads it directly. The amuletlock and mirrors rows share level 73 and
// the MIRROR solver, but listen for different kinds' sounds.
const std::vector<KindSounds>& kinds() {
  static const std::vector<KindSounds> rows = {
      {"matchthree",
       &games::kMatchThreeKind,
       1,
       "MATCHTHREE",
       {{"a tile picked", {"sounds/matchthree/select.ogg"}},
        {"two tiles swapped", {"sounds/matchthree/swap.ogg"}},
        {"a run matched",
         {"sounds/matchthree/boost1.ogg", "sounds/matchthree/boost2.ogg", "sounds/matchthree/boost3.ogg"}},
        {"tiles landed", {"sounds/matchthree/drop.ogg"}},
        {"a block cleared",
         {"sounds/matchthree/chime1.ogg", "sounds/matchthree/chime2.ogg", "sounds/matchthree/chime3.ogg"}},
        {"the candle lit", {kCandleLit}},
        {"the faerie spoke", {kFaerieSpoke}}}},
      {"gears",
       &games::kGearsKind,
       3,
       "GEARS",
       {{"a cog picked up", {"sounds/gears/gear_pickup.ogg"}},
        {"a cog dropped", {"sounds/gears/gear_drop.ogg"}},
        {"a cog connected", {"sounds/gears/gear_connect.ogg"}},
        {"the gears turning at the win", {"sounds/gears/gear_turn.ogg"}},
        {"the gears ticking at the win", {"sounds/gears/gear_click.ogg"}},
        {"the level won", {"music/level_win.ogg"}},
        {"the faerie spoke", {kFaerieSpoke}}}},
      {"pairs",
       &games::kPairsKind,
       8,
       "PAIRS",
       {{"a stone turned", {"sounds/pairs/stoneturn.ogg"}},
        {"a pair matched", {"sounds/pairs/match.ogg"}},
        {"a pair that differs turned back", {"sounds/pairs/stoneturnback.ogg"}},
        {"the gauge moved", {kGaugeMoved}},
        {"the candle lit", {kCandleLit}}}},
      {"picturepuzzle",
       &games::kJigsawKind,
       10,
       "JIGSAW",
       {{"a piece picked", {"sounds/jigsaw/pickup.ogg"}},
        {"pieces swapped", {"sounds/jigsaw/drop.ogg"}},
        {"a piece home", {"sounds/jigsaw/drop_correct.ogg"}},
        {"the candle lit", {kCandleLit}}}},
      {"pegsolitaire",
       &games::kSolitaireKind,
       14,
       "SOLITAIRE",
       {{"a peg picked up", {"sounds/solitaire/pegpickup.ogg"}},
        {"a peg jumped", {"sounds/solitaire/pegdrop.ogg"}},
        {"the gauge moved", {kGaugeMoved}}}},
      {"zodiac",
       &games::kZodiacKind,
       21,
       "ZODIAC",
       {{"a sign placed", {"sounds/zodiactiles/spark.ogg"}},
        {"a placed sign grown", {"sounds/zodiactiles/thud.ogg"}},
        {"the gauge moved", {kGaugeMoved}}}},
      {"tubes",
       &games::kTubesKind,
       6,
       "TUBES",
       {{"a pipe turned", {"sounds/alchemy/tube_turn.ogg"}},
        {"the flame lit", {"sounds/alchemy/gas_hiss.ogg"}},
        {"the liquid boiling", {"sounds/alchemy/boil.ogg"}},
        {"the liquid flowing", {"sounds/alchemy/blob.ogg"}},
        {"a flask filled", {"sounds/alchemy/blob_right.ogg"}}}},
      {"curse",
       &games::kCurseKind,
       19,
       "CURSE",
       {{"a spell cast", {"sounds/curse/spellcast.ogg"}},
        {"a blob burning", {"sounds/curse/elecloop.ogg"}},
        {"sparks arcing", {"sounds/curse/arc1.ogg", "sounds/curse/arc2.ogg", "sounds/curse/arc3.ogg"}},
        {"a blob exploded", {"sounds/curse/explode.ogg"}}}},
      {"amuletlock",
       &games::kAmuletsKind,
       73,
       "MIRROR",
       {{"an amulet picked up", {"sounds/amulets/pickup.ogg"}},
        {"an amulet set", {"sounds/amulets/drop.ogg"}},
        {"a light lit", {"sounds/amulets/firelight.ogg"}},
        {"the amulets accepted", {"sounds/amulets/amuletsdone.ogg"}},
        {"a gem's note",
         {"sounds/amulets/0.ogg", "sounds/amulets/1.ogg", "sounds/amulets/2.ogg", "sounds/amulets/3.ogg",
          "sounds/amulets/4.ogg", "sounds/amulets/5.ogg", "sounds/amulets/6.ogg", "sounds/amulets/7.ogg"}},
        {"the key turning", {"sounds/amulets/centre_turn.ogg"}},
        {"the lock opened", {"sounds/amulets/centre_stop.ogg"}}}},
      {"mirrors",
       &games::kMirrorsKind,
       73,
       "MIRROR",
       {{"the beam switched on", {"sounds/mirrors/laseron.ogg"}},
        {"the beam running", {"sounds/mirrors/laser.ogg"}},
        {"a machine destroyed", {"sounds/mirrors/explosion.ogg"}},
        {"the beam's end burning", {"sounds/mirrors/laserend.ogg"}},
        {"the beam switched off", {"sounds/mirrors/laseroff.ogg"}}},
       true},
  };
  return rows;
}

// Gives gtest the row's name to print for a parameter, instead of a dump of its bytes.
void PrintTo(const KindSounds& row, std::ostream* os) { *os << row.name; }

// The size check keeps the subtraction from wrapping below zero. For example, "pack/sounds/a.ogg"
// ends with "sounds/a.ogg" because its last 12 characters compare equal.
bool pathEndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The sounds the fake audio has played audibly: started, at a volume above 0 at some look.
class Heard {
 public:
  // Keeps a reference, so the FakeAudio must outlive this object; both tests declare it just
  // before.
  explicit Heard(const audio::testing::FakeAudio& audio) : audio_(audio) {}
  // Records only what is audible at the moment of the call. Cued channels, silent channels and
  // channels with no path are skipped, and a sound that starts and ends between two calls is never
  // recorded. The set keeps each path once.
  void look() {
    for (std::size_t i = 0; i < audio_.channels.size(); ++i) {
      const auto& c = audio_.channels[i];
      if (c->state != audio::testing::FakeChannel::State::Cued && c->volume > 0 && !c->soundPath.empty())
        paths_.insert(c->soundPath);
    }
  }
  // Compares every recorded path with every expected one, and returns true on the first suffix
  // match.
  bool any(const std::vector<std::string>& sounds) const {
    for (const std::string& path : paths_)
      for (const std::string& s : sounds)
        if (pathEndsWith(path, s)) return true;
    return false;
  }

 private:
  const audio::testing::FakeAudio& audio_;
  std::set<std::string> paths_;
};

// "a or b or c", for failures.
std::string anyOf(const std::vector<std::string>& sounds) {
  std::string text;
  // For example, {"a", "b", "c"} becomes "a or b or c"; an empty list gives an empty string.
  for (const std::string& s : sounds) text += (text.empty() ? "" : " or ") + s;
  return text;
}

// The match-three test below uses this fixture without a parameter, through TEST_F.
class BoardSounds : public games::testing_support::LevelRunTest, public ::testing::WithParamInterface<KindSounds> {};

TEST_P(BoardSounds, EachEventOfPlayIsHeard) {
  const KindSounds& row = GetParam();
  audio::testing::FakeAudio audio;
  Heard heard(audio);
  auto solver = games::makeLevelSolver(row.solver);
  ASSERT_TRUE(solver);
  app::RunOptions run = headlessRun();
  // The run starts directly at the row's level, on a headless run.
  run.startLevel = row.level;

  // If the events are not all heard by this frame, the harness ends the run and the EXPECTs below
  // report each missing event.
  constexpr int kMaxFrames = 4000;
  int frames = 0;
  // True only once every event of the row has at least one of its sounds recorded.
  const auto allHeard = [&] {
    for (const EventSound& e : row.events)
      if (!heard.any(e.sounds)) return false;
    return true;
  };
  platform::HarnessOptions options;
  options.maxFrames = kMaxFrames;
  options.onFrame = [&](int frame) {
    frames = frame;
    // The lock is pushed only while its level is playing and its progress is below LOCK_OPENING. A
    // row without openLock never touches it.
    if (const auto lock = games::tAmulets::playing();
        row.openLock && lock && lock->levelStatus == app::LEVEL_PLAYING && lock->progress < games::LOCK_OPENING) {
      lock->setProgressStage(games::LOCK_OPENING);
    }
    // The solver gets a chance to act every frame, before the sounds are looked at.
    solver->onFrame();
    // Sounds are sampled every tenth frame. As soon as all of them are heard, throwing HarnessStop
    // ends runGame early.
    if (frame % 10 == 0) {
      heard.look();
      if (allHeard()) throw platform::HarnessStop();
    }
  };
  {
    platform::Harness harness(options);
    try {
      app::runGame(run);
    } catch (const platform::HarnessStop&) {
    }
  }
  // Picks up any sounds that started after the last tenth-frame look, such as when the run ends at
  // frame 3995.
  heard.look();
  for (const EventSound& e : row.events) {
    // The message reports the frame count and the number of moves played, to tell a short run
    // apart from a missing sound.
    EXPECT_TRUE(heard.any(e.sounds)) << "no sound for " << e.event << " (" << anyOf(e.sounds) << ") in " << frames
                                     << " frames of play (" << solver->movesPlayed() << " moves)";
  }
}

// The match-three screen's own events, played by clicks: a tile picked and put back, the "?"
// button, a spell picked from the shelf and cast on a block, then a candle that burns out and the
// failed level's Back to Map.
TEST_F(BoardSounds, TheMatchThreeScreensEventsAreHeard) {
  const std::vector<EventSound> events = {
      {"a tile put back", {"sounds/matchthree/deselect.ogg"}},
      {"a button clicked", {"sounds/gui/click.ogg"}},
      {"the faerie spoke", {kFaerieSpoke}},
      {"a potion picked", {"sounds/matchthree/spells/spellselect.ogg"}},
      {"a spell cast", {"sounds/matchthree/spells/spellcast.ogg"}},
      {"the spell building up", {"sounds/matchthree/spells/grow1.ogg"}},
      {"a tile vanished", {"sounds/matchthree/spells/smallexplosion.ogg"}},
      {"the level lost", {"music/level_fail.ogg"}},
  };
  audio::testing::FakeAudio audio;
  Heard heard(audio);
  games::WatchedFactory factory;
  potions = 1;
  matchthree::tSolverDriver driver;
  // The stages of a click script. Each stage acts once, timed by the steps counted since stageAt.
  enum Stage { Settling, Picked, PutBack, Helped, Potion, Casting, Burning, Failed, Left };
  Stage stage = Settling;
  int stageAt = 0;
  // Moves to a new stage and restarts its step count from m.steps.
  const auto next = [&](games::WatchedMatchThree& m, Stage s) {
    stage = s;
    stageAt = m.steps;
  };
  // The board counts as at rest when no fade is running, no tile is moving and SPELL_IN_PROGRESS
  // holds -1.
  const auto atRest = [](const games::WatchedMatchThree& m) {
    return m.fader->status == 0 && !m.board.anyTilesMoving() && m.spells->SPELL_IN_PROGRESS == -1;
  };
  // Returns the first available tile with the given status and an image, or nullptr if there is
  // none.
  const auto cellWithStatus = [](const games::WatchedMatchThree& m, int status) -> const matchthree::tTile* {
    for (const matchthree::tTile* t : m.board.tileList)
      if (t->available && t->status == status && t->img >= 0) return t;
    return nullptr;
  };
  const matchthree::tTile* picked = nullptr;
  factory.level->onStep = [&](games::WatchedMatchThree& m) {
    // Clicks from the previous step are released before anything else, so each click is pressed
    // and released once.
    m.clicks.release();
    heard.look();
    const int since = m.steps - stageAt;
    // Waits more than 30 steps and for a board at rest before picking a plain tile.
    if (stage == Settling && m.steps > 30 && atRest(m)) {
      picked = cellWithStatus(m, matchthree::STATUS_PLAIN);
      ASSERT_TRUE(picked);
      m.clicks.click(picked->targetX, picked->targetY);
      next(m, Picked);
    } else if (stage == Picked && since == 20) {
      m.clicks.click(picked->targetX, picked->targetY);
      next(m, PutBack);
    } else if (stage == PutBack && since == 20) {
      m.clickButton(12);  // the "?"
      next(m, Helped);
    } else if (stage == Helped && since == 60) {
      const games::tShelfPotion* p = m.shelf->potion(games::SPELL_VANISH);
      ASSERT_TRUE(p);
      m.clicks.click(static_cast<float>(p->x), static_cast<float>(p->y));
      next(m, Potion);
    } else if (stage == Potion && since == 20) {
      const matchthree::tTile* block = cellWithStatus(m, matchthree::STATUS_BLOCK);
      ASSERT_TRUE(block);
      m.clicks.click(block->targetX, block->targetY);
      next(m, Casting);
    } else if (stage == Casting && since > 20 && atRest(m)) {
      next(m, Burning);
    } else if (stage == Burning && m.levelStatus == app::LEVEL_PLAYING) {
      if (level::candleTimer->burning != 1) {
        m.drive(driver);
      } else if (level::candleTimer->timeRemaining > 20) {
        level::candleTimer->timeRemaining = 20;
      }
    } else if (stage == Burning && m.retryAbortVisible == 1) {
      next(m, Failed);
    } else if (stage == Failed && since == 60) {
      m.clickButton(ui::GADGET_BACK_TO_MAP);
      next(m, Left);
    }
  };
  // Plays level 1 for at most 6000 steps. If the candle never burns out, the result is not
  // LEVEL_FAILED.
  EXPECT_EQ(play(factory, 1, 6000), app::LEVEL_FAILED);
  // Reaching Left shows the whole click script ran, not just that the level failed.
  EXPECT_EQ(stage, Left);
  heard.look();
  for (const EventSound& e : events)
    EXPECT_TRUE(heard.any(e.sounds)) << "no sound for " << e.event << " (" << anyOf(e.sounds) << ")";
}

// Every level kind's sounds are listened for by a row of kinds() of its own, which hears some of its
// bank's sounds: a kind whose bank borrows a sound that another kind's row hears is not held by it.
TEST(BoardSoundsTable, HoldsEveryLevelKind) {
  for (const games::LevelKind* kind : games::kLevelKinds) {
    // A kind whose bank has no sounds needs no row.
    if (kind->bank.sounds.empty()) continue;
    bool named = false, ownSound = false;
    for (const KindSounds& row : kinds()) {
      if (row.kind != kind) continue;
      named = true;
      for (const EventSound& e : row.events)
        for (const audio::BankSound& s : kind->bank.sounds)
          ownSound = ownSound || std::find(e.sounds.begin(), e.sounds.end(), s.path) != e.sounds.end();
    }
    EXPECT_TRUE(named) << kind->controller << ": no row of kinds() in board_sounds_test.cpp listens for its sounds";
    // Checked only for named kinds, so a kind with no row gets a single failure, not two.
    EXPECT_TRUE(!named || ownSound) << kind->controller
                                    << ": its row of kinds() in board_sounds_test.cpp hears none of its bank's sounds";
  }
}

// Each case is named after its row, so these names must be unique and valid as gtest names.
INSTANTIATE_TEST_SUITE_P(EveryKind, BoardSounds, ::testing::ValuesIn(kinds()),
                         [](const ::testing::TestParamInfo<KindSounds>& info) { return std::string(info.param.name); });

}  // namespace
