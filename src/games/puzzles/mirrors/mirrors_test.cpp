// The mirror level played through the game's real start-up and screens on the harness, with real
// pointer clicks on the mirrors.
#include "games/puzzles/mirrors/mirrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "games/level_run_test_support.h"
#include "games/puzzles/amulets/amulets.h"
#include "games/puzzles/level_progress.h"
#include "games/puzzles/mirrors/mirror_solver.h"
#include "level/candle_timer.h"
#include "level/info_scrolls.h"
#include "platform/input.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace games {
namespace {

constexpr int kMirrorLevel = 73;

class WatchedMirrors : public testing_support::WatchedLevel<tMirrors, WatchedMirrors> {
 public:
  // No effect of the particle manager is still referenced by a room.
  bool holdsNoEffect() const {
    for (const tMirrorGrid& g : grid) {
      if (g.laser.laserEnd) return false;
      for (const auto& e : g.effect)
        if (e) return false;
    }
    return true;
  }
};

using MirrorsFactory = testing_support::OneLevelFactory<WatchedMirrors>;

class MirrorLevel : public testing_support::LevelRunTest {
 protected:
  MirrorsFactory factory;
  std::unique_ptr<tLevelSolver> solver = makeMirrorSolver();
};

// The solver opens the lock on the door and clears the eight rooms one after another by clicking mirrors. Between rooms the
// candle stands still and the cleared room's effects go with every reference to them.
TEST_F(MirrorLevel, SolverOpensTheLockThenClearsTheEightRoomsByPointer) {
  int lastRoom = 0, roomsEntered = 1;
  bool pausedBetweenRooms = false, effectsReleased = true, litByClick = false;
  factory.level->onStep = [&](WatchedMirrors& m) {
    litByClick = litByClick || level::candleTimer->burning == 1;
    if (m.current().room.gridDone && m.playing())
      pausedBetweenRooms = pausedBetweenRooms || level::candleTimer->candlePaused;
    if (m.subLevel != lastRoom) {
      ++roomsEntered;
      lastRoom = m.subLevel;
      effectsReleased = effectsReleased && m.holdsNoEffect();
    }
  };
  onFrame = [&](int) { solver->onFrame(); };
  EXPECT_EQ(play(factory, kMirrorLevel, 30000), app::LEVEL_COMPLETE);
  const WatchedMirrors& m = *factory.level;
  EXPECT_EQ(roomsEntered, kMirrorRooms);
  EXPECT_EQ(m.subLevel, kMirrorRooms - 1);
  EXPECT_GT(m.totalMachines, kMirrorRooms);
  EXPECT_EQ(m.machinesDestroyed, m.totalMachines);
  EXPECT_EQ(m.progress->targetProgress, 100);
  EXPECT_TRUE(litByClick);
  EXPECT_TRUE(pausedBetweenRooms);
  EXPECT_TRUE(effectsReleased);
  EXPECT_GT(solver->movesPlayed(), 0);
}

// Once the first room opens (the solver has the door's lock), a click turns a mirror one step and
// does nothing on any other piece or on the bare floor: one row per kind of tile of the room.
TEST_F(MirrorLevel, OnlyMirrorsTurnWhenClicked) {
  struct Row {
    const char* what;
    int tileType;
    bool turns;
  };
  const Row rows[] = {
      {"a mirror", MIRRORTILE_MIRROR, true},       {"a teleporter", MIRRORTILE_TELEPORTER, false},
      {"a prism", MIRRORTILE_PRISM, false},        {"a machine", MIRRORTILE_MINE, false},
      {"a wall", MIRRORTILE_WALL, false},          {"the cannon", MIRRORTILE_SOURCE, false},
      {"the bare floor", MIRRORTILE_EMPTY, false},
  };
  bool open = false;
  std::size_t row = 0;
  int phaseStep = 0;
  std::vector<std::string> wrong, laid;
  std::vector<int> before;
  auto angles = [](const tMirrorRoom& room) {
    std::vector<int> out;
    for (const tMirrorTile& t : room.List) out.push_back(t.mirrorAngle);
    return out;
  };
  factory.level->onStep = [&](WatchedMirrors& m) {
    open = open || (m.subLevel == 0 && m.current().room.levelStartTime > -1);
    if (!open || !m.playing()) return;
    if (row >= std::size(rows)) return m.abortGame();
    tMirrorRoom& room = m.current().room;
    auto tile = std::find_if(room.List.begin(), room.List.end(),
                             [&](const tMirrorTile& t) { return t.tileType == rows[row].tileType; });
    if (tile == room.List.end()) {
      // A kind the first room lacks is laid on its first bare tile.
      tile = std::find_if(room.List.begin(), room.List.end(),
                          [](const tMirrorTile& t) { return t.tileType == MIRRORTILE_EMPTY; });
      if (tile == room.List.end()) return m.abortGame();
      tile->tileType = rows[row].tileType;
      laid.push_back(rows[row].what);
    }
    ++phaseStep;
    if (phaseStep == 1) {
      platform::injectMouseButton(platform::MouseButton::Left, false);  // whatever the solver held
    } else if (phaseStep == 2) {
      before = angles(room);
      m.clicks.click(tile->x, tile->y);
    } else if (phaseStep == 3) {
      m.clicks.release();
    } else if (phaseStep == 5) {
      std::vector<int> expected = before;
      const std::size_t i = static_cast<std::size_t>(tile - room.List.begin());
      if (rows[row].turns) expected[i] = (expected[i] + 1) % kBeamDirections;
      if (angles(room) != expected) wrong.push_back(rows[row].what);
      phaseStep = 0;
      ++row;
    }
  };
  onFrame = [&](int) {
    if (!open) solver->onFrame();
  };
  EXPECT_EQ(play(factory, kMirrorLevel, 20000), app::LEVEL_ABORTED);
  EXPECT_EQ(row, std::size(rows));
  EXPECT_EQ(wrong, std::vector<std::string>{});
  EXPECT_LE(laid.size(), 3u) << ::testing::PrintToString(laid);
}

// Out of time in the third room: Try Again starts the first room again with every mirror at its
// loaded angle, every machine whole and the gauge empty.
TEST_F(MirrorLevel, TryAgainAfterALossInALaterRoomRestoresEveryRoom) {
  std::array<std::vector<int>, kMirrorRooms> angles;
  bool recorded = false, failed = false, retried = false, checked = false;
  std::string failText;
  factory.level->onStep = [&](WatchedMirrors& m) {
    m.clicks.release();
    if (!recorded) {
      for (std::size_t r = 0; r < m.grid.size(); ++r)
        for (const tMirrorTile& t : m.grid[r].room.List) angles[r].push_back(t.mirrorAngle);
      recorded = true;
    }
    if (!failed && m.subLevel == 2 && m.current().laser.isOn && level::candleTimer->burning) {
      level::candleTimer->timeRemaining = 0;
      failed = true;
    }
    if (m.levelStatus == app::LEVEL_FAILED && failText.empty() && m.infoScroll->scroll)
      failText = m.infoScroll->scroll->txt;
    if (m.retryAbortVisible == 1 && !retried && m.steps % 2 == 0) {
      EXPECT_FALSE(m.current().laser.isOn);
      m.clickButton(ui::GADGET_RETRY);
      retried = true;
    } else if (retried && m.playing() && !checked) {
      EXPECT_EQ(m.subLevel, 0);
      EXPECT_FALSE(m.amulet);  // the lock is not played again
      for (std::size_t r = 0; r < m.grid.size(); ++r) {
        const tMirrorRoom& room = m.grid[r].room;
        EXPECT_EQ(room.nodesLeft, room.totalNodes);
        EXPECT_EQ(room.gridDone, 0);
        for (std::size_t i = 0; i < room.List.size(); ++i) {
          EXPECT_EQ(room.List[i].mirrorAngle, angles[r][i]) << "room " << r + 1 << " tile " << i;
          EXPECT_EQ(room.List[i].mineDead, 0);
        }
      }
      EXPECT_EQ(m.machinesDestroyed, 0);
      EXPECT_EQ(m.progress->targetProgress, 0);
      EXPECT_TRUE(m.holdsNoEffect());
      checked = true;
    } else if (checked && m.current().laser.isOn) {
      m.abortGame();
    }
  };
  onFrame = [&](int) {
    if (!failed) solver->onFrame();
  };
  EXPECT_EQ(play(factory, kMirrorLevel, 30000), app::LEVEL_ABORTED);
  EXPECT_EQ(failText, "Out of time!");
  EXPECT_TRUE(checked);
}

// Leaving through the pause screen while the lock plays ends the level with 10; no room is played.
TEST_F(MirrorLevel, LeavingDuringTheLockEndsTheLevelBeforeAnyRoom) {
  bool left = false;
  int lockFrames = 0;
  onFrame = [&](int) {
    if (!left && tAmulets::playing() && ++lockFrames == 60) {
      tAmulets::playing()->abortGame();
      left = true;
    }
  };
  EXPECT_EQ(play(factory, kMirrorLevel, 3000), app::LEVEL_ABORTED);
  EXPECT_TRUE(left);
  EXPECT_EQ(factory.level->steps, 0);
}

}  // namespace
}  // namespace games

namespace games {
namespace {

// A cache that is missing or one record short is refused with a message naming it; the rooms then
// get the links worked out from their pieces.
TEST(MirrorFriendsFit, AMissingOrDamagedCacheIsReportedAndTheLinksWorkedOut) {
  std::vector<std::string> lines;
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/level73.bin");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<tMirrorRoom> rooms;
  ASSERT_NO_THROW(loadMirrorRooms(lines, rooms, "l.bin"));
  std::vector<tMirrorRoom> computed = rooms;
  for (tMirrorRoom& room : computed) computeFriends(room);
  const std::vector<std::uint8_t> good = writeFriendsCache(computed);
  std::vector<std::uint8_t> shortCache(good.begin(), good.end() - kFriendRecordSize);
  const std::vector<std::uint8_t>* damaged[] = {nullptr, &shortCache};
  for (const std::vector<std::uint8_t>* cache : damaged) {
    std::vector<tMirrorRoom> fitted = rooms;
    const std::string note = fitFriendsCache(cache, fitted);
    EXPECT_EQ(note.rfind("miscdata/friends.bin: ", 0), 0u) << note;
    EXPECT_EQ(writeFriendsCache(fitted), good);
  }
  std::vector<tMirrorRoom> fitted = rooms;
  EXPECT_EQ(fitFriendsCache(&good, fitted), "");
  EXPECT_EQ(writeFriendsCache(fitted), good);
}

}  // namespace
}  // namespace games
