// The amulet lock played on its own through the game's real start-up on the harness (standing in
// for the mirror level, which plays it first), with real pointer clicks.
#include "games/puzzles/amulets/amulets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "services/game_stats.h"
#include "services/globals.h"
#include "audio/audio.h"
#include "games/level_run_test_support.h"
#include "level/candle_timer.h"
#include "level/level_parameters.h"
#include "particles/engine.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "ui/fader.h"

namespace games {
namespace {

// The real lock, watched after each logic step, its sounds recorded with the stage they came in.
class WatchedAmulets : public tAmulets {
 public:
  struct Played {
    std::string field;
    int index;
    int stage;
    int tick;
  };
  std::function<void(WatchedAmulets&)> onStep;
  std::vector<Played> sounds;
  int steps = 0;

  void stepDone() override {
    ++steps;
    if (onStep) onStep(*this);
  }
  void playSound(std::string_view field, int index) override {
    sounds.push_back({std::string(field), index, progress, app::frameTimer().ticks()});
    tAmulets::playSound(field, index);
  }
  int count(std::string_view field) const {
    return static_cast<int>(
        std::count_if(sounds.begin(), sounds.end(), [&](const Played& p) { return p.field == field; }));
  }
  testing_support::PointerClicks clicks;
};

// The mirror level's place in the screen sequence, playing only its lock.
class LockOnly : public app::tLevelScreen {
 public:
  std::shared_ptr<WatchedAmulets> lock = std::make_shared<WatchedAmulets>();
  void initialise() override {
    audio::tAudio::clearHandlerList();
    level::levelParameters = level::tLevelParameters::Create(app::gameStats.levelNumber);
    lock->initialise();
  }
  int Play() override { return lock->Play(); }
  int hudPage() const override { return ui::PAGE_MIRRORS; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
  void abortGame() override { lock->abortGame(); }
  std::shared_ptr<app::tLevelScreen> activeStage() override { return lock; }
};

using LockFactory = testing_support::OneLevelFactory<LockOnly>;

constexpr int kLockLevel = 73;

class AmuletLock : public testing_support::LevelRunTest {
 protected:
  LockFactory factory;
  WatchedAmulets& lock() { return *factory.level->lock; }

  // Runs `wrongPlaces` once on the running lock, then leaves it; expects it to name no row.
  void expectNoWrongPlaces(const std::function<std::vector<std::string>(WatchedAmulets&)>& wrongPlaces) {
    std::vector<std::string> wrong;
    bool checked = false;
    lock().onStep = [&](WatchedAmulets& a) {
      if (checked || a.levelStatus != app::LEVEL_PLAYING || !a.amuletList) return;
      wrong = wrongPlaces(a);
      checked = true;
      a.progress = AMULETS_PLACING;
      a.mouse->itemHeld = AMULET_NONE;
      a.abortGame();
    };
    EXPECT_EQ(play(factory, kLockLevel, 3000), app::LEVEL_ABORTED);
    EXPECT_TRUE(checked);
    EXPECT_EQ(wrong, std::vector<std::string>{});
  }
};

TEST(AmuletSequence, NamesSixDifferentSocketsAndStartsWithNoFlashDue) {
  for (int seed : {1, 2, 3, 99, 12345}) {
    platform::seedRandom(seed);
    const std::vector<int> list = tGemSequence::createSequence(8);
    ASSERT_EQ(list.size(), 6u) << seed;
    EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 6u) << seed;
    EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](int n) { return n >= 0 && n < 8; })) << seed;
  }
  EXPECT_EQ(tGemSequence{}.nextFlash, -1);
}

TEST(AmuletLabel, StandsRightOfThePointerUpToX400AndEndsLeftOfItBeyond) {
  const auto left = tAmuletMouseHandler::labelPlace(400, 100, 32);
  EXPECT_FLOAT_EQ(left[0], 400 + 16 + 8);
  EXPECT_FLOAT_EQ(left[1], 116);
  EXPECT_EQ(left[2], 0);
  const auto right = tAmuletMouseHandler::labelPlace(401, 100, 32);
  EXPECT_FLOAT_EQ(right[0], 393);
  EXPECT_EQ(right[2], 2);
}

TEST_F(AmuletLock, SolverOpensItByPointerThroughEveryStageAndAWrongAnswerReplaysTheSequence) {
  auto solver = makeAmuletSolver();
  std::vector<int> stages;
  int acceptedTick = -1, gemsTick = -1, turnStep = -1, openStep = -1, wonStep = -1;
  bool wrongClicked = false, noteBeforeGems = false;
  int clickPtrAfterWrong = -1, flashPtrAfterWrong = -1;
  lock().onStep = [&](WatchedAmulets& a) {
    a.clicks.release();
    if (stages.empty() || stages.back() != a.progress) {
      stages.push_back(a.progress);
      const int tick = app::frameTimer().ticks();
      if (a.progress == AMULETS_ACCEPTED) acceptedTick = tick;
      if (a.progress == GEMS_PLACING) gemsTick = tick;
      if (a.progress == KEY_TURNING) turnStep = a.steps;
      if (a.progress == LOCK_OPENING) openStep = a.steps;
    }
    if (wonStep < 0 && a.levelStatus == app::LEVEL_COMPLETE) wonStep = a.steps;
    for (const auto& s : a.sounds) noteBeforeGems |= s.field == "sndNote" && s.stage < GEMS_PLACING;
    // After three right answers, one wrong one: a socket not next in the sequence.
    if (!wrongClicked && a.progress == SEQUENCE_REPEATING && a.gemSequence.clickPtr == 3 && a.mouse->itemHeld < 0) {
      const int next = a.gemSequence.List[3];
      const tAmuletListItem& wrong = a.gemNodes[static_cast<std::size_t>((next + 1) % 8)];
      a.clicks.click(static_cast<float>(wrong.coords.x), static_cast<float>(wrong.coords.y));
      wrongClicked = true;
      return;
    }
    if (wrongClicked && clickPtrAfterWrong < 0 && a.progress == SEQUENCE_PLAYING) {
      clickPtrAfterWrong = a.gemSequence.clickPtr;
      flashPtrAfterWrong = a.gemSequence.flashPtr;
    }
    solver->onFrame();
  };
  EXPECT_EQ(play(factory, kLockLevel, 8000), app::LEVEL_COMPLETE);
  const std::vector<int> expected{0, 1, 2, 3, 4, 5, 4, 5, 6, 7};
  EXPECT_EQ(stages, expected);
  EXPECT_FALSE(noteBeforeGems) << "a note played before the sequence began";
  // The glows appear 2 s after the amulets are accepted, over 20 steps.
  EXPECT_GE(gemsTick - acceptedTick, 20);
  EXPECT_LE(gemsTick - acceptedTick, 25);
  EXPECT_EQ(clickPtrAfterWrong, 0);
  EXPECT_EQ(flashPtrAfterWrong, 0);
  EXPECT_EQ(lock().count("sndError"), 1);
  // Each playing of the sequence sounds six notes 15 ticks apart, then the six right answers.
  std::vector<int> playedTicks;
  for (const auto& s : lock().sounds)
    if (s.field == "sndNote" && s.stage == SEQUENCE_PLAYING) playedTicks.push_back(s.tick);
  ASSERT_EQ(playedTicks.size(), 12u);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(playedTicks[i] - playedTicks[i - 1], 15);
  // The key turns in 180 steps (the step that starts the turn turns it too); the lock opens 3 s after.
  EXPECT_EQ(openStep - turnStep + 1, 180);
  EXPECT_GE(wonStep - openStep, 180);
  EXPECT_LE(wonStep - openStep, 200);
  EXPECT_FLOAT_EQ(lock().centreAngle, 90);
  EXPECT_FLOAT_EQ(lock().amuletNodeScale, 0);
  // The door ends with every effect gone and nothing left pointing at one.
  for (const auto& n : lock().gemNodes) EXPECT_FALSE(n.effect);
  for (const auto& l : lock().hotDryNodes) EXPECT_FALSE(l.effect);
  EXPECT_TRUE(lock().particleManager->effects().empty());
  EXPECT_TRUE(lock().centreEffects->effects().empty());
  EXPECT_FALSE(tAmulets::playing());
}

// Clicks one place per entry, four steps apart, then checks after the last.
struct Script {
  std::vector<std::function<void(WatchedAmulets&)>> actions;
  std::size_t next = 0;
  void step(WatchedAmulets& a) {
    a.clicks.release();
    if (a.steps < 30 || a.steps % 4 != 0 || next >= actions.size()) return;
    actions[next++](a);
  }
};

TEST_F(AmuletLock, LightsFollowTheAmuletsAndThePointerOffersOnlyTheRightPlaces) {
  const auto slot = [](int i) { return ui::tCoords{tAmuletList::x + (i % 2) * 83, tAmuletList::y + (i / 2) * 83}; };
  const auto at = [](ui::tCoords c) {
    return [c](WatchedAmulets& a) { a.clicks.click(static_cast<float>(c.x), static_cast<float>(c.y)); };
  };
  const ui::tCoords top{308, 161}, right{461, 313}, dry{425, 196}, bottom{308, 464};
  bool dryLitAfterPair = false, dryOutAfterPickup = false, staleSafe = false, gemRefused = false;
  std::string hover;
  int pickupsBeforeLight = 0;
  Script script;
  script.actions = {
      at(slot(2)),
      at(top),  // Fire on top: no light yet
      at(slot(0)),
      at(right),  // Earth right: Dry burns
      [&](WatchedAmulets& a) {
        dryLitAfterPair = a.hotDryNodes[0].effect != nullptr && !a.hotDryNodes[1].effect;
        platform::injectMouseMove(static_cast<float>(slot(1).x), static_cast<float>(slot(1).y));
      },
      // From a hovered slot straight onto the light, clicking at once: nothing is picked up.
      [&](WatchedAmulets& a) {
        pickupsBeforeLight = a.count("sndPickup");
        a.clicks.click(static_cast<float>(dry.x), static_cast<float>(dry.y));
      },
      [&](WatchedAmulets& a) {
        hover = a.mouse->hoverText;
        staleSafe = a.mouse->itemHeld == AMULET_NONE && a.count("sndPickup") == pickupsBeforeLight;
      },
      at(top),  // Fire out again: Dry goes out
      [&](WatchedAmulets& a) {
        dryOutAfterPickup = a.mouse->itemHeld == 2 && !a.hotDryNodes[0].effect && a.amuletNodes[0].id == AMULET_NONE;
        a.clicks.click(static_cast<float>(top.x), static_cast<float>(top.y));  // back on top
      },
      at(slot(5)),
      at(bottom),  // a gem held: the empty amulet socket takes nothing
      [&](WatchedAmulets& a) {
        gemRefused = a.mouse->itemHeld == 5 && a.amuletNodes[2].id == AMULET_NONE;
        a.abortGame();
      },
  };
  lock().onStep = [&](WatchedAmulets& a) { script.step(a); };
  EXPECT_EQ(play(factory, kLockLevel, 3000), app::LEVEL_ABORTED);
  EXPECT_TRUE(dryLitAfterPair);
  EXPECT_EQ(hover, "Dry");
  EXPECT_TRUE(staleSafe) << "a click on a light picked up the item hovered before";
  EXPECT_TRUE(dryOutAfterPickup);
  EXPECT_TRUE(gemRefused);
  EXPECT_EQ(lock().count("sndFireLight"), 2);
  EXPECT_EQ(lock().count("sndFireOut"), 1);
  EXPECT_GE(lock().count("sndNoDrop"), 1);
  EXPECT_EQ(lock().progress, AMULETS_PLACING);
}

// The pointer's logic and the hit layers it reads leave the draw state to drawing: the slot under
// the pointer is found whatever scale and rotation the last drawing left, and they stay as they were.
TEST_F(AmuletLock, PointerLogicNeitherReadsNorChangesTheDrawState) {
  const float x = static_cast<float>(tAmuletList::x), y = static_cast<float>(tAmuletList::y);  // slot 0
  bool moved = false, checked = false, slotFound = false;
  platform::DrawState after;
  lock().onStep = [&](WatchedAmulets& a) {
    if (checked || a.levelStatus != app::LEVEL_PLAYING || !a.amuletList || a.progress != AMULETS_PLACING) return;
    if (!moved) {
      platform::injectMouseMove(x, y);
      moved = true;
      return;
    }
    platform::setDrawScale(0, 0);
    platform::setDrawRotation(45);
    a.refreshCollisionLayer();
    a.mouse->Update();
    slotFound = a.mouse->mouseover == &a.amuletList->List[0];
    after = platform::getDrawState();
    checked = true;
    a.abortGame();
  };
  EXPECT_EQ(play(factory, kLockLevel, 3000), app::LEVEL_ABORTED);
  ASSERT_TRUE(checked);
  EXPECT_TRUE(slotFound);
  EXPECT_EQ(after.scaleX, 0);
  EXPECT_EQ(after.scaleY, 0);
  EXPECT_EQ(after.rotation, 45);
}

// Whether the pointer over `target` is offered it (a click there acts) with the hit layers as they
// stand.
bool offeredAt(WatchedAmulets& a, const tAmuletListItem& target) {
  const auto tags =
      platform::probeRect(static_cast<float>(target.coords.x), static_cast<float>(target.coords.y), LAYER_PLAY);
  return std::any_of(tags.begin(), tags.end(), [&](auto tag) { return a.itemOfTag(tag) == &target; });
}

// While the amulets are placed, the places the pointer is offered (and so the clicks that act) as
// the rules give them: an empty hand picks up from a full shelf slot or socket; an amulet goes onto
// an empty slot or socket; a gem goes back onto the shelf, never into an amulet socket.
TEST_F(AmuletLock, PlacesOfferedWhileTheAmuletsArePlaced) {
  enum Place { Slot, Socket };
  struct Row {
    const char* what;
    int held;
    Place place;
    bool full, offered;
  };
  constexpr int kAmulet = 0, kGem = AMULET_FIRST_GEM;
  const Row rows[] = {
      {"empty hand, full slot", AMULET_NONE, Slot, true, true},
      {"empty hand, empty slot", AMULET_NONE, Slot, false, false},
      {"empty hand, full socket", AMULET_NONE, Socket, true, true},
      {"empty hand, empty socket", AMULET_NONE, Socket, false, false},
      {"an amulet, empty slot", kAmulet, Slot, false, true},
      {"an amulet, full slot", kAmulet, Slot, true, false},
      {"an amulet, empty socket", kAmulet, Socket, false, true},
      {"an amulet, full socket", kAmulet, Socket, true, false},
      {"a gem, empty slot", kGem, Slot, false, true},
      {"a gem, empty socket", kGem, Socket, false, false},
  };
  expectNoWrongPlaces([&](WatchedAmulets& a) {
    std::vector<std::string> wrong;
    for (const Row& r : rows) {
      tAmuletListItem& target = r.place == Slot ? a.amuletList->List[0] : a.amuletNodes[0];
      target.id = r.full ? (r.place == Slot ? kGem + 1 : kAmulet + 1) : AMULET_NONE;
      a.mouse->itemHeld = r.held;
      a.refreshCollisionLayer();
      if (offeredAt(a, target) != r.offered) wrong.push_back(r.what);
    }
    return wrong;
  });
}

// After the amulets, the places the pointer is offered as the rules give them: while the gems are
// placed a gem goes from the shelf into an empty gem socket and stays there, and the amulets stay
// in theirs; while the sequence is repeated every gem socket is offered and nothing else; in the
// stages between (glows fading, the sequence playing, the key turning, the door opening) nothing.
TEST_F(AmuletLock, PlacesOfferedInTheGemStages) {
  enum Place { Slot, AmuletSocket, GemSocket };
  struct Row {
    const char* what;
    int stage;
    int held;
    Place place;
    bool full, offered;
  };
  constexpr int kAmulet = 0, kGem = AMULET_FIRST_GEM;
  const Row rows[] = {
      {"gems: empty hand, full slot", GEMS_PLACING, AMULET_NONE, Slot, true, true},
      {"gems: empty hand, empty slot", GEMS_PLACING, AMULET_NONE, Slot, false, false},
      {"gems: empty hand, full gem socket", GEMS_PLACING, AMULET_NONE, GemSocket, true, false},
      {"gems: empty hand, empty gem socket", GEMS_PLACING, AMULET_NONE, GemSocket, false, false},
      {"gems: empty hand, full amulet socket", GEMS_PLACING, AMULET_NONE, AmuletSocket, true, false},
      {"gems: a gem, empty slot", GEMS_PLACING, kGem, Slot, false, true},
      {"gems: a gem, full slot", GEMS_PLACING, kGem, Slot, true, false},
      {"gems: a gem, empty gem socket", GEMS_PLACING, kGem, GemSocket, false, true},
      {"gems: a gem, full gem socket", GEMS_PLACING, kGem, GemSocket, true, false},
      {"gems: a gem, empty amulet socket", GEMS_PLACING, kGem, AmuletSocket, false, false},
      {"repeating: a full gem socket", SEQUENCE_REPEATING, AMULET_NONE, GemSocket, true, true},
      {"repeating: a full slot", SEQUENCE_REPEATING, AMULET_NONE, Slot, true, false},
      {"repeating: a full amulet socket", SEQUENCE_REPEATING, AMULET_NONE, AmuletSocket, true, false},
      {"glows in: a full slot", AMULETS_ACCEPTED, AMULET_NONE, Slot, true, false},
      {"glows in: a gem, empty gem socket", AMULETS_ACCEPTED, kGem, GemSocket, false, false},
      {"glows out: a full gem socket", GEMS_PLACED, AMULET_NONE, GemSocket, true, false},
      {"sequence playing: a full gem socket", SEQUENCE_PLAYING, AMULET_NONE, GemSocket, true, false},
      {"key turning: a full gem socket", KEY_TURNING, AMULET_NONE, GemSocket, true, false},
      {"opening: a full gem socket", LOCK_OPENING, AMULET_NONE, GemSocket, true, false},
  };
  expectNoWrongPlaces([&](WatchedAmulets& a) {
    std::vector<std::string> wrong;
    for (const Row& r : rows) {
      tAmuletListItem& target = r.place == Slot           ? a.amuletList->List[0]
                                : r.place == AmuletSocket ? a.amuletNodes[0]
                                                          : a.gemNodes[0];
      target.id = !r.full ? AMULET_NONE : r.place == AmuletSocket ? kAmulet + 1 : kGem + 1;
      a.progress = r.stage;
      a.mouse->itemHeld = r.held;
      a.refreshCollisionLayer();
      if (offeredAt(a, target) != r.offered) wrong.push_back(r.what);
    }
    return wrong;
  });
}

TEST_F(AmuletLock, LeavingThroughThePauseScreenGives10AndLeavesAnotherLevelsCandleBurning) {
  auto otherFader = std::make_shared<ui::tScreenFader>();
  bool candleBurningAfterAbort = false;
  lock().onStep = [&](WatchedAmulets& a) {
    if (a.steps == 10) {
      // The candle of a level played before, still held by the global.
      level::candleTimer = level::tCandleTimer::Create(1, otherFader);
      level::candleTimer->reset(100);
      level::candleTimer->light(1);
    }
    if (a.steps == 39) {
      EXPECT_EQ(level::candleTimer->burning, 1);
    }
    if (a.steps == 40) a.abortGame();
    if (a.steps == 41) candleBurningAfterAbort = level::candleTimer->burning == 1;
  };
  EXPECT_EQ(play(factory, kLockLevel, 2000), app::LEVEL_ABORTED);
  EXPECT_TRUE(candleBurningAfterAbort);
  EXPECT_EQ(lock().RETURN_TO_MAP, 2);
  level::candleTimer.reset();
}

}  // namespace
}  // namespace games

namespace games {
namespace {

// The lock stands in a walled room: while it plays no rain falls and no fog drifts on screen; the
// storm is still heard and its lightning seen.
TEST_F(AmuletLock, IndoorsTheLockHasNoRainOrFog) {
  bool looked = false;
  lock().onStep = [&](WatchedAmulets& a) {
    if (a.steps != 60) return;
    looked = true;
    ASSERT_TRUE(a.weather);
    EXPECT_FALSE(a.weather->rain);
    EXPECT_FALSE(a.weather->fog);
    EXPECT_FALSE(a.weather->snow);
    EXPECT_TRUE(a.weather->thunder);
    EXPECT_EQ(level::levelParameters->general.weatherType, level::WEATHER_THUNDER);
    a.abortGame();
  };
  EXPECT_EQ(play(factory, kLockLevel, 2000), app::LEVEL_ABORTED);
  EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace games
