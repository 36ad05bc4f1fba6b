// The sounds of each level kind's board events, heard through the fake audio while the kind's
// solver plays the start of one short level by pointer: every event the play brings about must be
// heard, at a volume above silence, from the sound the game gives it.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "audio/audio_test_support.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "games/puzzles/amulets/amulets.h"
#include "platform/harness.h"
#include "services/screens.h"

namespace {

// An event and the sounds that answer it (any one of them), by their paths in the pack.
struct EventSound {
  const char* event;
  std::vector<std::string> sounds;
};

struct KindSounds {
  const char* name;
  int level;
  const char* solver;  // the level table's keyword of the solver that plays it
  std::vector<EventSound> events;
  bool openLock = false;  // the mirror level's lock is opened at once, to reach its rooms
};

const std::string kFaerie = "sounds/help/notify.ogg";
const std::string kCandle = "sounds/generic/candle_light.ogg";
const std::string kGauge = "sounds/generic/levelprogress.ogg";

const std::vector<KindSounds>& kinds() {
  static const std::vector<KindSounds> rows = {
      {"matchthree", 1, "MATCHTHREE",
       {{"a tile picked", {"sounds/matchthree/select.ogg"}},
        {"two tiles swapped", {"sounds/matchthree/swap.ogg"}},
        {"a run matched", {"sounds/matchthree/boost1.ogg", "sounds/matchthree/boost2.ogg", "sounds/matchthree/boost3.ogg"}},
        {"tiles landed", {"sounds/matchthree/drop.ogg"}},
        {"a block cleared", {"sounds/matchthree/chime1.ogg", "sounds/matchthree/chime2.ogg", "sounds/matchthree/chime3.ogg"}},
        {"the candle lit", {kCandle}},
        {"the faerie spoke", {kFaerie}}}},
      {"gears", 3, "GEARS",
       {{"a cog picked up", {"sounds/gears/gear_pickup.ogg"}},
        {"a cog dropped", {"sounds/gears/gear_drop.ogg"}},
        {"a cog connected", {"sounds/gears/gear_connect.ogg"}},
        {"the gears turning at the win", {"sounds/gears/gear_turn.ogg"}},
        {"the level won", {"music/level_win.ogg"}},
        {"the faerie spoke", {kFaerie}}}},
      {"pairs", 8, "PAIRS",
       {{"a stone turned", {"sounds/pairs/stoneturn.ogg"}},
        {"a pair matched", {"sounds/pairs/match.ogg"}},
        {"the gauge moved", {kGauge}},
        {"the candle lit", {kCandle}}}},
      {"picturepuzzle", 10, "JIGSAW",
       {{"a piece picked", {"sounds/jigsaw/pickup.ogg"}},
        {"pieces swapped", {"sounds/jigsaw/drop.ogg"}},
        {"a piece home", {"sounds/jigsaw/drop_correct.ogg"}},
        {"the candle lit", {kCandle}}}},
      {"pegsolitaire", 14, "SOLITAIRE",
       {{"a peg picked up", {"sounds/solitaire/pegpickup.ogg"}},
        {"a peg jumped", {"sounds/solitaire/pegdrop.ogg"}},
        {"the gauge moved", {kGauge}}}},
      {"zodiac", 21, "ZODIAC",
       {{"a sign placed", {"sounds/zodiactiles/spark.ogg"}},
        {"a placed sign grown", {"sounds/zodiactiles/thud.ogg"}},
        {"the gauge moved", {kGauge}}}},
      {"tubes", 6, "TUBES",
       {{"a pipe turned", {"sounds/alchemy/tube_turn.ogg"}},
        {"the liquid flowing", {"sounds/alchemy/blob.ogg"}},
        {"a flask filled", {"sounds/alchemy/blob_right.ogg"}}}},
      {"curse", 19, "CURSE",
       {{"a spell cast", {"sounds/curse/spellcast.ogg"}},
        {"a blob burning", {"sounds/curse/elecloop.ogg"}},
        {"a blob exploded", {"sounds/curse/explode.ogg"}}}},
      {"amuletlock", 73, "MIRROR",
       {{"an amulet picked up", {"sounds/amulets/pickup.ogg"}},
        {"an amulet set", {"sounds/amulets/drop.ogg"}},
        {"a light lit", {"sounds/amulets/firelight.ogg"}}}},
      {"mirrors", 73, "MIRROR",
       {{"the beam switched on", {"sounds/mirrors/laseron.ogg"}},
        {"the beam running", {"sounds/mirrors/laser.ogg"}},
        {"a machine destroyed", {"sounds/mirrors/explosion.ogg"}}},
       true},
  };
  return rows;
}

void PrintTo(const KindSounds& row, std::ostream* os) { *os << row.name; }

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The sounds the fake audio has played audibly: started, at a volume above 0 at some look.
class Heard {
 public:
  explicit Heard(const audio::testing::FakeAudio& audio) : audio_(audio) {}
  void look() {
    for (std::size_t i = 0; i < audio_.channels.size(); ++i) {
      const auto& c = audio_.channels[i];
      if (c->state != audio::testing::FakeChannel::State::Cued && c->volume > 0 && !c->soundPath.empty())
        paths_.insert(c->soundPath);
    }
  }
  bool any(const std::vector<std::string>& sounds) const {
    for (const std::string& path : paths_)
      for (const std::string& s : sounds)
        if (endsWith(path, s)) return true;
    return false;
  }

 private:
  const audio::testing::FakeAudio& audio_;
  std::set<std::string> paths_;
};

class BoardSounds : public games::testing_support::LevelRunTest, public ::testing::WithParamInterface<KindSounds> {};

TEST_P(BoardSounds, EachEventOfPlayIsHeard) {
  const KindSounds& row = GetParam();
  audio::testing::FakeAudio audio;
  Heard heard(audio);
  auto solver = games::makeLevelSolver(row.solver);
  ASSERT_TRUE(solver);
  app::RunOptions run = headlessRun();
  run.startLevel = row.level;

  constexpr int kMaxFrames = 4000;
  int frames = 0;
  const auto allHeard = [&] {
    for (const EventSound& e : row.events)
      if (!heard.any(e.sounds)) return false;
    return true;
  };
  platform::HarnessOptions options;
  options.maxFrames = kMaxFrames;
  options.onFrame = [&](int frame) {
    frames = frame;
    if (const auto lock = games::tAmulets::playing(); row.openLock && lock &&
                                                        lock->levelStatus == app::LEVEL_PLAYING &&
                                                        lock->progress < games::LOCK_OPENING) {
      lock->setProgressStage(games::LOCK_OPENING);
    }
    solver->onFrame();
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
  heard.look();
  for (const EventSound& e : row.events) {
    std::string sounds;
    for (const std::string& s : e.sounds) sounds += (sounds.empty() ? "" : " or ") + s;
    EXPECT_TRUE(heard.any(e.sounds)) << "no sound for " << e.event << " (" << sounds << ") in " << frames
                                     << " frames of play (" << solver->movesPlayed() << " moves)";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BoardSounds, ::testing::ValuesIn(kinds()),
                         [](const ::testing::TestParamInfo<KindSounds>& info) { return std::string(info.param.name); });

}  // namespace
