// The faerie on the real match-three screen: the pair her first message promises is framed, and
// on a board that fills the screen's bottom she and her bubbles cover no cell.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "services/player.h"
#include "games/matchthree/match_three_test_support.h"
#include "help/help_layout_test_support.h"
#include "platform/hit_test.h"
#include "help/help_system.h"

namespace games {
namespace {

class MatchThreeHelp : public testing_support::LevelRunTest {
 protected:
  WatchedFactory factory;
};

TEST_F(MatchThreeHelp, TheFirstMessageFramesAPairThatWillMatch) {
  bool framed = false;
  std::vector<help::tCellMove> moves;
  std::shared_ptr<help::tHighlightList> boxes;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    if (help::helpSystem().currentHelp.empty()) return;
    if (help::helpSystem().currentHelp.front()->id != HELP_M3_START) return;
    boxes = help::helpSystem().highlight->List;
    moves = m.helpState().validMoves;
    const auto& grid = m.helpState().grid;
    framed = true;
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->size(), 1u);
    const help::tHighlightCoords& box = *boxes->front();
    // The box holds exactly the two cells of a listed swap.
    bool onAMove = false;
    for (const help::tCellMove& mv : moves) {
      const auto inside = [&](int cx, int cy) {
        const auto& t = grid[static_cast<std::size_t>(cx)][static_cast<std::size_t>(cy)];
        return t.targetX > box.x && t.targetX < box.x + box.w && t.targetY > box.y && t.targetY < box.y + box.h;
      };
      if (!inside(mv.startX, mv.startY) || !inside(mv.endX, mv.endY)) continue;
      int cellsInside = 0;
      for (const auto& column : grid)
        for (const auto& t : column)
          cellsInside +=
              t.targetX > box.x && t.targetX < box.x + box.w && t.targetY > box.y && t.targetY < box.y + box.h;
      onAMove = cellsInside == 2;
    }
    EXPECT_TRUE(onAMove) << box.x << "," << box.y << " " << box.w << "x" << box.h;
    m.abortGame();
  };
  EXPECT_EQ(play(factory, 1, 600), app::LEVEL_ABORTED);
  EXPECT_TRUE(framed) << "the first message never showed";
  EXPECT_FALSE(moves.empty());
}

TEST_F(MatchThreeHelp, OnABoardDownToTheBottomEdgeTheFaerieCoversNoCellNorHerBubbleWhatHerMessageFrames) {
  // Level 72's stair fills the bottom row: her translucent bubble lies over its cells. Every
  // message the match-three screen can show is forced in turn; each is checked once it is fully
  // shown. (The whole board's frame, which message 4 shows, runs under her bubble there.)
  const std::vector<int> messages = {HELP_M3_START,
                                     HELP_M3_FIRST_REMOVAL,
                                     HELP_M3_CANDLE_LIT,
                                     4,
                                     5,
                                     HELP_M3_CHAINED,
                                     HELP_M3_DOUBLE_CHAINED,
                                     HELP_M3_ENCHANTED,
                                     HELP_M3_IDLE,
                                     help::HELP_NOMOVES_FIRST,
                                     920,
                                     HELP_M3_BUTTON};
  std::size_t next = 0;
  std::set<int> checked;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    // Seen before: the screen fires none of them on its own.
    if (m.steps == 1)
      for (const auto& [key, message] : help::helpSystem().help) app::currentPlayer->helpItemsShown[key] = key;
    if (m.steps < 30) return;
    auto& queue = help::helpSystem().currentHelp;
    const bool shown = !queue.empty() && queue.size() == 1 && queue.front()->alpha >= 1;
    if (shown && queue.front()->id == (next > 0 ? messages[next - 1] : -1)) {
      const help::tHelpStance& stance = help::helpSystem().stance();
      const help::tHelpRect her = help::faerieBox(stance);
      const platform::DrawState saved = platform::getDrawState();
      platform::setDrawScale(1, 1);  // probes are scaled by the draw scale
      EXPECT_TRUE(platform::hitTestRect(her.x, her.y, her.w, her.h, LAYER_PLAY, 0).empty())
          << "the faerie covers cells while message " << queue.front()->id << " shows";
      platform::setDrawState(saved);
      const help::tHelpText& shownText = *queue.front();
      const help::tHelpRect bubble = help::bubbleBox(stance, shownText.text.size(), shownText.Width);
      const auto& boxes = help::helpSystem().highlight->List;
      for (std::size_t i = 0; boxes && shownText.id != 4 && i < boxes->size(); ++i) {
        const help::tHighlightCoords& b = *(*boxes)[i];
        EXPECT_FALSE(b.x < bubble.x + bubble.w && bubble.x < b.x + b.w && b.y < bubble.y + bubble.h &&
                     bubble.y < b.y + b.h)
            << "message " << shownText.id << "'s box at (" << b.x << ", " << b.y << ") lies under her bubble";
      }
      checked.insert(queue.front()->id);
    }
    if ((queue.empty() || shown) && (next == 0 || checked.count(messages[next - 1]))) {
      if (next == messages.size()) return m.abortGame();
      help::helpSystem().fireEvent(messages[next++], 1);
    }
  };
  EXPECT_EQ(play(factory, 72, 4000), app::LEVEL_ABORTED);
  EXPECT_EQ(checked.size(), messages.size());
}

}  // namespace
}  // namespace games
