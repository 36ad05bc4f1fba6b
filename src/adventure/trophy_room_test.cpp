// The trophy room: rank titles and award points, the level a card plays, the checked opening
// selection, and the room itself through the harness with the injected pointer.
#include "adventure/trophy_room.h"
#include "app/screen_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "services/game_stats.h"
#include "services/player_profiles.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "games/level_run_test_support.h"
#include "help/help_layout_test_support.h"
#include "level/best_times.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/pixmap.h"
#include "screen_layout.h"
#include "ui/drawn_record.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"

namespace adventure {
namespace {

// The cases pin the title thresholds: 0 Novice, 10 Apprentice Magician, 25 Conjurer and 190 High
// Sorcerer, with 189 still Sorcerer. At -1 no title is reached, so rankFor gives "".
TEST(TrophyRanks, PointsGiveTheHighestTitleReached) {
  const tRankHandler ranks;
  const struct {
    int points;
    const char* title;
  } cases[] = {{-1, ""},
               {0, "Novice"},
               {9, "Novice"},
               {10, "Apprentice Magician"},
               {24, "Apprentice Magician"},
               {25, "Conjurer"},
               {189, "Sorcerer"},
               {190, "High Sorcerer"},
               {200, "High Sorcerer"}};
  // Streaming the points names the failing case in the message.
  for (const auto& c : cases) EXPECT_EQ(ranks.rankFor(c.points), c.title) << c.points;
}

// Only places 1..3 on indices 1..40 score. Level 4 gold (5), level 9 silver (3) and level 40
// bronze (1) total 9; places 4, 5 and -1 score nothing, and index 0 is ignored.
TEST(TrophyRanks, OnlyPlacesOneToThreeOfLevelsOneToFortyCount) {
  std::array<int, app::CASUAL_LEVEL_COUNT + 1> places{};
  places.fill(-1);
  places[0] = 1;  // not a level
  places[4] = 1;
  places[9] = 2;
  places[40] = 3;
  places[5] = 4;
  places[6] = 5;
  EXPECT_EQ(awardPointsTotal(places), 9);
  // Every index is now 1, including index 0: forty golds make 40 × 5 = 200, and a total of 205
  // would mean index 0 was counted.
  places.fill(1);
  EXPECT_EQ(awardPointsTotal(places), 200);
}

// "leveldata/level12.bin" loses both "level"s and leaves "data/12", which is not a number, so it
// gives 0. Level 73 shows the result is an adventure level and is not limited to 40. A number too
// large for int is expected to give 0.
TEST(TrophyCards, TheLevelFileNumberComesFromTheCardsFileName) {
  const struct {
    const char* file;
    int level;
  } cases[] = {{"level7.bin", 7},          {"level12.bin", 12},          {"level73.bin", 73},
               {"levelx.bin", 0},          {"leveldata/level12.bin", 0}, {"", 0},
               {"level99999999999.bin", 0}};
  for (const auto& c : cases) EXPECT_EQ(levelFileNumber(c.file), c.level) << c.file;
}

// The last level played and the places come from the player's files: a value out of range opens
// the room on level 1 and shows no award, never indexing past the cards or statues.
TEST(TrophyCards, OutOfRangeValuesFromThePlayersFilesAreNotUsed) {
  // The room opens on lastPlayed only when 1 <= lastPlayed <= highest and falls back to 1
  // otherwise. With highest 0 even lastPlayed 2 opens on 1, and the int minimum is checked as an
  // extreme saved value.
  const struct {
    int lastPlayed, highest, opens;
  } cases[] = {{-1, 3, 1},  {2, 3, 2},    {3, 3, 3},    {4, 3, 1},
               {0, 3, 1},   {-7, 3, 1},   {40, 40, 40}, {41, 40, 1},
               {5, 999, 5}, {41, 999, 1}, {2, 0, 1},    {std::numeric_limits<int>::min(), 3, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(openingLevel(c.lastPlayed, c.highest), c.opens) << c.lastPlayed << " " << c.highest;

  // Level 1 holds place 2, level 2 holds place 7 (past the three awards, so 0), level 40 holds
  // place 3, and every other level holds -1.
  app::tPlayer player;
  player.casualHighScorePosition.fill(-1);
  player.casualHighScorePosition[1] = 2;
  player.casualHighScorePosition[2] = 7;
  player.casualHighScorePosition[40] = 3;
  // The global player is swapped for this copy and restored afterwards, so later tests see the
  // player they had.
  const auto saved = app::currentPlayer;
  app::currentPlayer = std::make_shared<app::tPlayer>(player);
  EXPECT_EQ(awardPlace(1), 2);
  EXPECT_EQ(awardPlace(40), 3);
  // Indices outside 1..40 give 0 without reading the places array.
  for (int level : {2, 3, 0, -1, 41, 1000}) EXPECT_EQ(awardPlace(level), 0) << level;
  app::currentPlayer = saved;
}

// The room through the real start-up, for a new player (three cards unlocked). `clicks` lists the
// points to click, one every 20 frames once the room has faded in; `setUp` changes the player first.
class TrophyRoomRun : public games::testing_support::LevelRunTest {
 protected:
  // A screen point in the room's coordinates, where a negative x means press Escape rather than
  // click.
  struct Point {
    float x, y;
  };
  using Target = std::function<Point(const tTrophyRoom&)>;

  // The card's position is read from the level cache when the click fires, after the room has laid
  // its cards out.
  static Target card(int level) {
    return [level](const tTrophyRoom&) {
      const level::tCasualLevel* c = level::highScoreHandler().levelCache->find(level);
      return Point{static_cast<float>(c->x), static_cast<float>(c->y)};
    };
  }
  static Target escape() {
    return [](const tTrophyRoom&) { return Point{-1, -1}; };
  }
  static Target at(float x, float y) {
    return [x, y](const tTrophyRoom&) { return Point{x, y}; };
  }

  // Returns Play's result, or nullopt when the harness stops the run at maxFrames or the player
  // cannot be added.
  std::optional<int> runRoom(std::vector<Target> clicks, int maxFrames,
                             const std::function<void(app::tPlayer&)>& setUp = {}) {
    // Reset because one test may call runRoom twice on the same fixture.
    effectsAtStart_ = 0;
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    std::size_t next = 0;
    int start = -1;
    platform::Harness* shooter = nullptr;
    games::testing_support::PointerClicks pointer;
    // Runs every frame. Frames before the room's particle manager exists are loading and are
    // skipped, and the first frame after that becomes `start`.
    options.onFrame = [&](int frame) {
      const auto* room = static_cast<const tTrophyRoom*>(app::runningScreens().trophyRoom.get());
      if (!room || !room->particleManager) return;  // still loading
      if (start < 0) start = frame;
      // Keeps the highest effect count seen in the first 30 frames, which counts the sparkles the
      // room opens with.
      if (frame < start + 30) effectsAtStart_ = std::max(effectsAtStart_, room->particleManager->effects().size());
      if (frame == start + 2) {
        selectedAtStart_ = room->selectedLevel;
        const level::tCasualLevel* first = level::highScoreHandler().levelCache->find(1);
        firstCardTarget_ = first->highlightTargetAlpha;
      }
      // By 75 frames the room has faded in, so the shot, the faerie's boxes and the award line are
      // taken from a settled frame. The line only counts when its alpha is at least 0.5.
      if (frame == start + 75) {
        frame75_ = platform::captureFrame();
        cardsUnderFaerie_ = help::testing_support::tagsUnderFaerie(games::LAYER_PLAY);
        faerie_ = help::testing_support::faerieBoxes();
        awardLine_.reset();
        for (const ui::tDrawnText& t : ui::lastDrawnFrame().texts)
          if (t.text.find("Award") != std::string::npos && t.alpha >= 0.5f) awardLine_ = t.box;
      }
      // Whatever the room shows, nothing it draws meets the faerie or her bubble.
      if (frame == start + 75 || frame == start + 115) ::testing_support::expectSeenWhole("trophy-room");
      if (frame == start + 75 && shooter) shooter->writeShot(shotName_);
      if (frame == start + 115 && shooter) shooter->writeShot(shotName_ + "-selected");
      // The pointer and Escape are released every frame, so each click or press lasts exactly one
      // frame.
      pointer.release();
      platform::injectKey(platform::Key::Escape, false);
      // Clicks wait until 80 frames after start and then fire on frames divisible by 20. With
      // start 13, the first click falls on frame 100 and the next on 120.
      if (frame < start + 80 || frame % 20 != 0 || next >= clicks.size()) return;
      const Point p = clicks[next++](*room);
      if (p.x < 0) platform::injectKey(platform::Key::Escape, true);
      else pointer.click(p.x, p.y);
    };
    options.shotsDir = std::string(QH_BUILD_DIR) + "/reference-shots";
    std::filesystem::create_directories(options.shotsDir);
    // `shooter` is set only after the harness exists; onFrame checks it for null before writing
    // shots.
    platform::Harness harness(options);
    shooter = &harness;
    app::GameSession session(headlessRun());
    app::GameSequenceServices services;
    app::GameScreenFactory factory;
    // The real start-up runs first; then a fresh player named "Roomer" starts with three cards
    // unlocked.
    app::startUp(session, factory, services, false);
    if (!app::playerProfiles().addPlayer("Roomer") || !app::currentPlayer) return std::nullopt;
    if (setUp) setUp(*app::currentPlayer);
    // Zeroed so the test can tell whether Play wrote a level file number.
    app::gameStats.levelNumber = 0;
    auto room = std::make_shared<tTrophyRoom>();
    app::runningScreens().trophyRoom = room;
    std::optional<int> result;
    // HarnessStop ends the run at maxFrames and leaves `result` empty.
    try {
      room->initialise();
      result = room->Play();
    } catch (const platform::HarnessStop&) {
    }
    // The room's state is read before its screen slot is cleared.
    selected_ = room->selectedLevel;
    levelNumber_ = app::gameStats.levelNumber;
    lastPlayed_ = app::currentPlayer->lastCasualLevelPlayed;
    unlockFlag_ = app::currentPlayer->levelWasUnlocked;
    rank_ = room->rankText ? room->rankText->text : "";
    awardTitle_ = room->awardText && room->awardText->visible ? room->awardText->text : "";
    bestTimesTitle_ = room->highScoreText ? room->highScoreText->text : "";
    // Clearing the slot keeps a second run's onFrame from seeing this room.
    app::runningScreens().trophyRoom.reset();
    return result;
  }

  // The -1 defaults show that a value was never recorded.
  int selectedAtStart_ = -1;
  float firstCardTarget_ = 0;
  std::size_t effectsAtStart_ = 0;
  int selected_ = -1;
  int levelNumber_ = 0;
  int lastPlayed_ = -1;
  int unlockFlag_ = -1;
  std::string rank_;
  std::string bestTimesTitle_;
  std::string awardTitle_;
  std::string shotName_ = "trophy-room";
  platform::Pixmap frame75_;                     // the room as shot 75 frames in
  std::set<platform::HitTag> cardsUnderFaerie_;  // 75 frames in, with the room's message showing
  std::vector<help::tHelpRect> faerie_;
  std::optional<ui::tBox> awardLine_;  // the award line as drawn 75 frames in
};

// Card 5 is locked, so its click changes nothing. Card 3 gets selected, and (700, 280) presses
// Play Level. A single gold is worth 5 points, below the 10 for Apprentice Magician, so the rank
// stays Novice.
TEST_F(TrophyRoomRun, ANewPlayerSeesLevelOneAndPlayingACardReturnsItsLevelAndLevelFile) {
  // Card 5 is locked for a new player; card 3 plays level file 4 and the player holds its best time.
  const auto goldOnThree = [](app::tPlayer& p) { level::highScoreHandler().addScore(3, p.name, 10); };
  EXPECT_EQ(runRoom({card(5), card(3), at(700, 280)}, 600, goldOnThree), 3);
  EXPECT_EQ(selectedAtStart_, 1);
  EXPECT_EQ(firstCardTarget_, 1.0f);
  EXPECT_EQ(rank_, "Your Ranking: Novice");
  EXPECT_EQ(selected_, 3);
  EXPECT_EQ(bestTimesTitle_, "Level  3 - Best Times");
  EXPECT_EQ(awardTitle_, "Gold Award!");
  EXPECT_EQ(lastPlayed_, 3);
  EXPECT_EQ(levelNumber_, 4);
}

// (700, 560) is Back. Gold on all 40 levels gives 200 points, at least the 190 for High Sorcerer.
TEST_F(TrophyRoomRun, TheRankShowsOnlyAsTextAndNoLevelNumberIsWritten) {
  // A new Novice on level 1, then a High Sorcerer (gold everywhere) on level 2: beside the rank's
  // text and in the top-left corner the two rooms look the same.
  EXPECT_EQ(runRoom({at(700, 560)}, 600), app::RESULT_BACK);
  const platform::Pixmap novice = frame75_;
  const auto sorcerer = [](app::tPlayer& p) {
    for (int level = 1; level <= 40; ++level) level::highScoreHandler().addScore(level, p.name, 1);
    p.highestCasualLevel = 40;
    p.lastCasualLevelPlayed = 2;
  };
  EXPECT_EQ(runRoom({at(700, 560)}, 600, sorcerer), app::RESULT_BACK);
  EXPECT_EQ(rank_, "Your Ranking: High Sorcerer");
  EXPECT_EQ(selected_, 2);
  ASSERT_FALSE(novice.empty());
  ASSERT_EQ(frame75_.width(), novice.width());
  // Boxes run from x0,y0 up to but not including x1,y1; every pixel inside must match the Novice
  // frame.
  const struct {
    int x0, y0, x1, y1;
  } areas[] = {{138, 50, 158, 70}, {4, 4, 60, 40}};  // left of the rank's text; the corner
  for (const auto& a : areas) {
    int differing = 0;
    for (int y = a.y0; y < a.y1; ++y)
      for (int x = a.x0; x < a.x1; ++x) differing += frame75_.pixel(x, y) != novice.pixel(x, y);
    EXPECT_EQ(differing, 0) << a.x0 << "," << a.y0;
  }
}

// With no award shown, the faerie's two boxes must fit between the Play Level button and the Back
// button.
TEST_F(TrophyRoomRun, TheFaerieGreetsFromTheSidePanelCoveringNoCardAndNoButton) {
  EXPECT_EQ(runRoom({at(700, 560)}, 600), app::RESULT_BACK);
  EXPECT_TRUE(cardsUnderFaerie_.empty());
  ASSERT_EQ(faerie_.size(), 2u) << "her message shows";
  for (const help::tHelpRect& r : faerie_) {
    // Between "Play Level" (down to 300) and "Back" (from 540), inside the screen.
    EXPECT_GE(r.y, 305);
    EXPECT_LE(r.y + r.h, 538);
    EXPECT_LE(r.x + r.w, 800);
  }
}

// A score on level 1 makes the award line appear. The check is the usual rectangle-overlap test
// with exclusive right and bottom edges.
TEST_F(TrophyRoomRun, WithAnAwardShownTheFaerieAndHerBubbleStayOffTheAwardLine) {
  const auto goldOnOne = [](app::tPlayer& p) { level::highScoreHandler().addScore(1, p.name, 10); };
  EXPECT_EQ(runRoom({at(700, 560)}, 600, goldOnOne), app::RESULT_BACK);
  ASSERT_TRUE(awardLine_) << "the award line was not drawn";
  EXPECT_TRUE(cardsUnderFaerie_.empty());
  ASSERT_EQ(faerie_.size(), 2u) << "her message shows";
  const ui::tBox& line = *awardLine_;
  for (const help::tHelpRect& r : faerie_) {
    const bool over = r.x < line.x1 && line.x0 < r.x + r.w && r.y < line.y1 && line.y0 < r.y + r.h;
    EXPECT_FALSE(over) << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h << " over the award line ("
                       << line.x0 << ", " << line.y0 << ")-(" << line.x1 << ", " << line.y1 << ")";
  }
}

// 999 is above the highest unlocked level (3), so the room opens on 1. Leaving with Back does not
// save a last level.
TEST_F(TrophyRoomRun, BackLeavesWithoutALevelAndADamagedLastLevelOpensOnLevelOne) {
  EXPECT_EQ(runRoom({card(2), at(700, 560)}, 600, [](app::tPlayer& p) { p.lastCasualLevelPlayed = 999; }),
            app::RESULT_BACK);
  EXPECT_EQ(selectedAtStart_, 1);
  EXPECT_EQ(selected_, 2);
  EXPECT_EQ(lastPlayed_, 999);  // untouched: nothing was played
  EXPECT_EQ(levelNumber_, 0);
}

// Escape opens the pause screen, and (300, 420) is its Exit Game.
TEST_F(TrophyRoomRun, ThePauseScreensExitLeavesWithoutALevel) {
  EXPECT_EQ(runRoom({escape(), at(300, 420)}, 600), app::RESULT_BACK);  // "Exit Game"
  EXPECT_EQ(levelNumber_, 0);
  EXPECT_EQ(lastPlayed_, -1);
}

// The unlock flag makes the room open with one sparkle and then clear the flag to 0. The same
// player without the flag opens with none. With no clicks, both runs end at 200 frames and return
// nullopt.
TEST_F(TrophyRoomRun, AFreshlyUnlockedCardSparklesOnce) {
  const auto unlocked = [](app::tPlayer& p) {
    p.highestCasualLevel = 4;
    p.levelWasUnlocked = 1;
  };
  EXPECT_EQ(runRoom({}, 200, unlocked), std::nullopt);
  EXPECT_EQ(effectsAtStart_, 1u);
  EXPECT_EQ(unlockFlag_, 0);
  EXPECT_EQ(runRoom({}, 200, [](app::tPlayer& p) { p.highestCasualLevel = 4; }), std::nullopt);
  EXPECT_EQ(effectsAtStart_, 0u);
}

}  // namespace
}  // namespace adventure
