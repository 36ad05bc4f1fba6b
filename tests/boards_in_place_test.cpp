// Every shipped board whose place its level file and its kind's rule set (match-three, the picture
// puzzle, the zodiac) is drawn there once its level has faded in, in the adventure and in the time
// trial, and leaves the faerie's corner clear: no opaque part of the board meets her there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "games/level_run_test_support.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "help/help_system.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "platform/display.h"
#include "platform/text.h"
#include "platform/harness.h"
#include "services/game_stats.h"
#include "services/screens.h"
#include "ui/drawn_record.h"
#include "every_level.h"

namespace {

using testing_support::Level;
using testing_support::screenName;
using ui::tBox;

// The shipped levels of the kinds whose board a rule places, as the level table names them.
std::vector<Level> placedBoardLevels() {
  level::tLevelTypes types;
  types.populateFrom(std::string(QH_SOURCE_DIR) + "/content/data/leveldata/types.bin");
  std::vector<Level> levels;
  for (const Level& l : testing_support::everyLevel()) {
    if (l.casual) {
      levels.push_back(l);  // the time trial plays match-three boards only
      continue;
    }
    const auto row = types.List.find(std::to_string(l.number));
    if (row == types.List.end()) continue;
    const std::string& kind = row->second.levelType;
    if (kind == "MATCHTHREE" || kind == "JIGSAW" || kind == "ZODIAC") levels.push_back(l);
  }
  return levels;
}

tBox centreBox(const ui::tDrawnPiece& p) {
  const float x = (p.placed.x0 + p.placed.x1) / 2, y = (p.placed.y0 + p.placed.y1) / 2;
  return {x, y, x, y};
}

std::string describeBox(const tBox& b) {
  char s[96];
  std::snprintf(s, sizeof s, "(%.1f, %.1f)-(%.1f, %.1f)", b.x0, b.y0, b.x1, b.y1);
  return s;
}

// The board's pieces the last frame drew.
std::vector<ui::tDrawnPiece> drawnBoard() {
  std::vector<ui::tDrawnPiece> pieces;
  for (const ui::tDrawnHolder& h : ui::lastDrawnFrame().holders)
    if (h.name == "the board") pieces.insert(pieces.end(), h.pieces.begin(), h.pieces.end());
  return pieces;
}

// Match-three: each cell drawn on its home, the board centred on the frame's centre line and on row
// 320, shrunk to fit 550 x 440; the time trial's frame reaches the screen's right edge.
void expectMatchThreeInPlace(const games::tMatchThree& m, const level::tFrameParameters& frame, bool casual) {
  const auto& b = m.board;
  const double s = std::min({550.0 / (b.Width * 64), 440.0 / (b.Height * 64), 1.0});
  const int centreX = platform::truncateToInt(frame.xOrigin + (casual ? 800 - frame.xOrigin : frame.Width) * 0.5f);
  const int xPos = platform::truncateToInt(centreX - (b.Width - 1) * 64 * s * 0.5);
  const int yPos = platform::truncateToInt(320 - (b.Height - 1) * 64 * s * 0.5);
  std::vector<tBox> homes;
  for (const auto* t : b.tileList)
    if (t && t->available == 1)
      homes.push_back({static_cast<float>(t->x * 64 * s + xPos), static_cast<float>(t->y * 64 * s + yPos), 0, 0});
  std::size_t drawnCells = 0;
  for (const ui::tDrawnPiece& p : drawnBoard()) {
    const bool cell = (p.image == m.imgBorder && p.frame == 0) || p.image == m.imgBlocks;
    if (!cell) continue;
    ++drawnCells;
    const tBox c = centreBox(p);
    const bool onHome = std::any_of(homes.begin(), homes.end(), [&](const tBox& h) {
      return std::fabs(h.x0 - c.x0) <= 0.5f && std::fabs(h.y0 - c.y0) <= 0.5f;
    });
    EXPECT_TRUE(onHome) << "a cell drawn at " << describeBox(c) << " off every home";
  }
  EXPECT_EQ(drawnCells, homes.size()) << "cells drawn";
}

// The bounding box of the board's pieces that `isCell` takes for cells.
template <typename IsCell>
tBox cellsDrawn(IsCell isCell) {
  std::optional<tBox> box;
  for (const ui::tDrawnPiece& p : drawnBoard()) {
    if (!isCell(p)) continue;
    const tBox& b = p.placed;
    box = box ? tBox{std::min(box->x0, b.x0), std::min(box->y0, b.y0), std::max(box->x1, b.x1), std::max(box->y1, b.y1)}
              : b;
  }
  EXPECT_TRUE(box) << "no cell drawn";
  return box.value_or(tBox{});
}

void expectCentredOn(const tBox& drawn, float cx, float cy, float w, float h) {
  EXPECT_NEAR((drawn.x0 + drawn.x1) / 2, cx, 1) << describeBox(drawn);
  EXPECT_NEAR((drawn.y0 + drawn.y1) / 2, cy, 1) << describeBox(drawn);
  EXPECT_NEAR(drawn.x1 - drawn.x0, w, 1) << describeBox(drawn);
  EXPECT_NEAR(drawn.y1 - drawn.y0, h, 1) << describeBox(drawn);
}

class BoardsInPlace : public games::testing_support::LevelRunTest, public ::testing::WithParamInterface<Level> {};

TEST_P(BoardsInPlace, StandWhereTheirFilesPutThemClearOfHerCorner) {
  const Level& l = GetParam();
  constexpr int kFadedIn = 120;
  platform::HarnessOptions options;
  options.maxFrames = kFadedIn + 10;
  bool checked = false;
  options.onFrame = [&](int frame) {
    if (frame < kFadedIn) return;
    checked = true;
    const auto file = level::tLevelParameters::Create(app::gameStats.levelNumber);
    ASSERT_TRUE(file);
    const auto screen = app::runningScreens().level;
    if (const auto m = std::dynamic_pointer_cast<games::tMatchThree>(screen)) {
      expectMatchThreeInPlace(*m, file->gameFrame, l.casual);
    } else if (const auto j = std::dynamic_pointer_cast<games::tJigsaw>(screen)) {
      // The tiles' pictures, centred on the grid's centre.
      const auto& pictures = j->grid.imgPuzzle;
      const tBox drawn = cellsDrawn([&](const ui::tDrawnPiece& p) {
        return p.image && std::find(pictures.begin(), pictures.end(), p.image) != pictures.end();
      });
      const float w = jigsaw::TILE_SIZE * j->grid.xScale, h = jigsaw::TILE_SIZE * j->grid.yScale;
      expectCentredOn(drawn, jigsaw::GRID_CENTRE_X, jigsaw::GRID_CENTRE_Y, jigsaw::GRID_WIDTH * w,
                      jigsaw::GRID_HEIGHT * h);
    } else if (std::dynamic_pointer_cast<games::tZodiacTiles>(screen)) {
      const level::tFrameParameters& f = file->gameFrame;
      const auto& z = file->zodiac;
      const float s = std::min({550.0f / (z.gridWidth * 128), 440.0f / (z.gridHeight * 128), 1.0f});
      const int cx = platform::truncateToInt(f.xOrigin + f.Width * 0.5f);
      const int cy = platform::truncateToInt(f.yOrigin + f.Height * 0.5f);
      // The cells are placed from the truncated centre of the top left one.
      const float x0 = static_cast<float>(platform::truncateToInt(cx - (z.gridWidth - 1) * 64 * s));
      const float y0 = static_cast<float>(platform::truncateToInt(cy - (z.gridHeight - 1) * 64 * s));
      const float w = z.gridWidth * 128 * s, h = z.gridHeight * 128 * s;
      // The cells' backs are 128 pixels square, the frame's pieces 64.
      const tBox drawn =
          cellsDrawn([](const ui::tDrawnPiece& p) { return p.image && platform::imageFrameWidth(p.image) == 128; });
      expectCentredOn(drawn, x0 - 64 * s + w / 2, y0 - 64 * s + h / 2, w, h);
    } else {
      ADD_FAILURE() << "no board level is running";
    }
    const help::tHelpRect her = help::faerieBox(help::tHelpStance{});
    for (const ui::tDrawnPiece& p : drawnBoard()) {
      const tBox o = ui::drawnPiece(p);
      const bool meets = std::min(o.x1, her.x + her.w) - std::max(o.x0, her.x) > 1 &&
                         std::min(o.y1, her.y + her.h) - std::max(o.y0, her.y) > 1;
      EXPECT_FALSE(meets) << "the board's piece " << describeBox(o) << " in the faerie's corner";
    }
    throw platform::HarnessStop();
  };
  platform::Harness harness(options);
  testing_support::playLevel(l, headlessRun());
  EXPECT_TRUE(checked) << "the level ended before frame " << kFadedIn;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BoardsInPlace, ::testing::ValuesIn(placedBoardLevels()),
                         [](const ::testing::TestParamInfo<Level>& info) { return screenName(info.param); });

}  // namespace
