// Mock-ups of match-three levels for the contact sheet: a level file's background, framed play area,
// board (cells, blocks, rims, jewels, chains, enchantments) and candle, composed from the built
// pictures the way the board draws them, so the pack's board pictures can be judged in place.
#include "build/board_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "art/codecs.h"
#include "art/effects.h"
#include "build/preview.h"

namespace pack {

namespace {

using namespace art;

// The parts of a level file the mock-up uses. The frame defaults to the whole 800 x 600 screen and
// the candle to type 1 for a file that names neither, and each entry of rows is one board row of
// cell codes.
struct LevelSketch {
  std::string background;
  std::vector<int> items;
  int frameX = 0, frameY = 0, frameW = 800, frameH = 600;
  int candleType = 1, candleX = 0, candleY = 0;
  std::vector<std::string> rows;
};

// Lines before "[CUSTOM]" are read as KEY:value pairs, with unknown keys and lines without a colon
// skipped. Lines up to "[/CUSTOM]" are board rows, and reading stops there. A trailing '\r' is
// dropped first, so files with Windows line ends parse the same.
std::optional<LevelSketch> readLevel(const std::vector<std::uint8_t>& bytes) {
  LevelSketch l;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  bool board = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "[CUSTOM]") {
      board = true;
      continue;
    }
    if (line == "[/CUSTOM]") break;
    if (board) {
      std::string row;
      // Keeps the characters at even positions only, so a row "1 1 0 2" becomes "1102". A blank
      // line yields an empty row and is not kept.
      for (std::size_t i = 0; i < line.size(); i += 2) row += line[i];
      if (!row.empty()) l.rows.push_back(row);
      continue;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon), value = line.substr(colon + 1);
    if (key == "BACKGROUNDFILE") l.background = value;
    if (key == "FRAMEX") l.frameX = std::atoi(value.c_str());
    if (key == "FRAMEY") l.frameY = std::atoi(value.c_str());
    if (key == "FRAMEWIDTH") l.frameW = std::atoi(value.c_str());
    if (key == "FRAMEHEIGHT") l.frameH = std::atoi(value.c_str());
    if (key == "CANDLETYPE") l.candleType = std::atoi(value.c_str());
    if (key == "CANDLEX") l.candleX = std::atoi(value.c_str());
    if (key == "CANDLEY") l.candleY = std::atoi(value.c_str());
    // A comma list such as "3,5,7" gives the jewel kinds {3, 5, 7}, which select the pictures
    // graphics/matchthree/3.png and so on.
    if (key == "ITEMS") {
      std::istringstream list(value);
      for (std::string n; std::getline(list, n, ',');) l.items.push_back(std::atoi(n.c_str()));
    }
  }
  // A level without a board or without jewel kinds has nothing to draw, and boardPreviews skips
  // it.
  if (l.rows.empty() || l.items.empty()) return std::nullopt;
  return l;
}

// The screen border of the level frame: header row, sides, bottom, and the dark fill outside.
void drawFrame(Canvas& c, const Canvas& top, const Canvas& btm, float x, float y, float w, float h) {
  // The border pictures are strips of 64-unit cells. The top strip's cells 0 and 1 sit at the
  // left, 4 and 3 at the right, and cell 2 is stretched over the rest, w - 4k wide (544 for an
  // 800-wide frame).
  const float k = 64;
  piece(c, top, 0, 64, 0, 0, x, y, k, k);
  piece(c, top, 1, 64, 0, 0, x + k, y, k, k);
  piece(c, top, 4, 64, 0, 0, x + w - k, y, k, k);
  piece(c, top, 3, 64, 0, 0, x + w - 2 * k, y, k, k);
  piece(c, top, 2, 64, 0, 0, x + 2 * k, y, w - 4 * k, k);
  piece(c, btm, 6, 64, 0, 64, x, y + h, k, k);
  piece(c, btm, 8, 64, 64, 64, x + w, y + h, k, k);
  piece(c, btm, 3, 64, 0, 0, x, y + k, k, h - 2 * k);
  piece(c, btm, 5, 64, 0, 0, x + w - k, y + k, k, h - 2 * k);
  piece(c, btm, 7, 64, 0, 0, x + k, y + h - k, w - 2 * k, k);
  // Cell 4 of the bottom strip is stretched over the screen left of, right of and below the frame
  // wherever the frame stops short of the 800 x 600 edges.
  if (x > 0) piece(c, btm, 4, 64, 0, 0, 0, 0, x, 600);
  if (x + w < 800) piece(c, btm, 4, 64, 0, 0, x + w, 0, 800 - x - w, 600);
  if (y + h < 600) piece(c, btm, 4, 64, 0, 0, x, y + h, w, 600 - y - h);
}

// When the background is not among the built pictures, the canvas stays blank. When any border,
// block, candle or jewel picture is missing, only the background is returned.
Canvas levelMockup(const LevelSketch& l, const std::vector<BuiltAsset>& built) {
  Canvas c(800, 600);
  if (auto bg = picture(built, "graphics/backgrounds/" + l.background)) c = resized(*bg, 800, 600);
  auto border = picture(built, "graphics/border.png");
  auto blocks = picture(built, "graphics/block_tiles.png");
  auto top = picture(built, "graphics/screenborder_top.png");
  auto btm = picture(built, "graphics/screenborder.png");
  auto candle = picture(built, "graphics/candle.png");
  auto holder = picture(built, "graphics/candleholder.png");
  if (!border || !blocks || !top || !btm || !candle || !holder) return c;
  std::vector<Canvas> tiles;
  for (int n : l.items) {
    auto t = picture(built, "graphics/matchthree/" + std::to_string(n) + ".png");
    if (!t) return c;
    tiles.push_back(*t);
  }

  // W is taken from the first row. status gives the digit 1 to 9 of a cell, and 0 for a cell that
  // is off the grid, past the end of a shorter row, or not a digit.
  const int W = static_cast<int>(l.rows.front().size()), H = static_cast<int>(l.rows.size());
  auto status = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= W || y >= H || x >= static_cast<int>(l.rows[static_cast<std::size_t>(y)].size()))
      return 0;
    char ch = l.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    return ch >= '1' && ch <= '9' ? ch - '0' : 0;
  };
  // At 64 units per cell the board is scaled to fit 550 x 440, never enlarged. For a 9 x 9 board,
  // 550 / 576 = 0.955 and 440 / 576 = 0.764, so s = 0.764 and a cell is about 48.9 units.
  const float s = std::min({550.0f / (W * 64), 440.0f / (H * 64), 1.0f});
  const int centreX = static_cast<int>(l.frameX + l.frameW * 0.5f);
  // The offset is (W - 1) / 2 cells, so the first and last columns sit evenly about the frame's
  // centre, and the rows sit about y 320. With W = 9, s = 0.764 and an 800-wide frame at 0: 400 -
  // 195.6 gives xPos 204.
  const float xPos = std::trunc(centreX - (W - 1) * 64 * s * 0.5f), yPos = std::trunc(320 - (H - 1) * 64 * s * 0.5f);
  const float cell = 64 * s;
  auto home = [&](int x, int y) { return std::pair{x * cell + xPos, y * cell + yPos}; };

  // Side flags of the cells that are not on the board, then their corner flags.
  std::vector<int> flags(static_cast<std::size_t>(W * H), 0);
  auto flag = [&](int x, int y) {
    return (x < 0 || y < 0 || x >= W || y >= H) ? 0 : flags[static_cast<std::size_t>(y * W + x)];
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (!status(x, y))
        flags[static_cast<std::size_t>(y * W + x)] = (status(x, y - 1) ? 1 : 0) | (status(x, y + 1) ? 2 : 0) |
                                                     (status(x - 1, y) ? 4 : 0) | (status(x + 1, y) ? 8 : 0);
  // A corner bit is set when a board cell lies diagonally while both cells between are off-board.
  // 16 marks up-left, 32 up-right, 64 down-left and 128 down-right, as the two flag tests on each
  // line check the same diagonal cell.
  std::vector<int> corners(flags.size(), 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (status(x, y)) continue;
      int f = 0;
      if ((flag(x - 1, y) & 1) && (flag(x, y - 1) & 4)) f |= 16;
      if ((flag(x, y - 1) & 8) && (flag(x + 1, y) & 1)) f |= 32;
      if ((flag(x - 1, y) & 2) && (flag(x, y + 1) & 4)) f |= 64;
      if ((flag(x + 1, y) & 2) && (flag(x, y + 1) & 8)) f |= 128;
      corners[static_cast<std::size_t>(y * W + x)] = f;
    }
  // The four side bits together pick one of border cells 1 to 15. Each corner bit 16, 32, 64 or
  // 128 adds border cell 16, 17, 18 or 19.
  auto drawRims = [&](float px, float py, int bits) {
    if (bits & 15) piece(c, *border, bits & 15, 64, 32, 32, px, py, cell, cell);
    for (int i = 0; i < 4; ++i)
      if (bits & (16 << i)) piece(c, *border, 16 + i, 64, 32, 32, px, py, cell, cell);
  };

  // This is the floor pass. Codes 1 and 5 get the plain border cell 0, and codes 2 to 4 get block
  // cell 0.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int st = status(x, y);
      auto [px, py] = home(x, y);
      if (st == 1 || st == 5) piece(c, *border, 0, 64, 32, 32, px, py, cell, cell);
      if (st >= 2 && st <= 4) piece(c, *blocks, 0, 64, 32, 32, px, py, cell, cell);
    }
  // Pieces outside the grid: above, below, left, right and the four outer corners.
  for (int i = 0; i < W; ++i) {
    auto [px, py] = home(i, 0);
    drawRims(px, py - cell, status(i, 0) ? 2 : ((status(i - 1, 0) ? 64 : 0) | (status(i + 1, 0) ? 128 : 0)));
    drawRims(px, py + H * cell,
             status(i, H - 1) ? 1 : ((status(i - 1, H - 1) ? 16 : 0) | (status(i + 1, H - 1) ? 32 : 0)));
  }
  for (int j = 0; j < H; ++j) {
    auto [px, py] = home(0, j);
    drawRims(px - cell, py, status(0, j) ? 8 : ((status(0, j - 1) ? 32 : 0) | (status(0, j + 1) ? 128 : 0)));
    drawRims(px + W * cell, py,
             status(W - 1, j) ? 4 : ((status(W - 1, j - 1) ? 16 : 0) | (status(W - 1, j + 1) ? 64 : 0)));
  }
  // Each outer corner cell points its one corner bit at the grid's corner cell, for example 128
  // (down-right) for the cell above and left of (0, 0).
  if (status(0, 0)) drawRims(xPos - cell, yPos - cell, 128);
  if (status(W - 1, 0)) drawRims(xPos + W * cell, yPos - cell, 64);
  if (status(0, H - 1)) drawRims(xPos - cell, yPos + H * cell, 32);
  if (status(W - 1, H - 1)) drawRims(xPos + W * cell, yPos + H * cell, 16);

  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int st = status(x, y);
      auto [px, py] = home(x, y);
      if (st) {
        // Every board cell takes one of the level's jewel kinds by a hash of its position, so the
        // same level gives the same mock-up each time.
        const std::size_t kind = static_cast<std::size_t>(hash01(x, y, 77) * tiles.size()) % tiles.size();
        // The cell at column 2 of the middle row is drawn from cell 8 of the jewel strip and 0.1
        // larger, to show a hovered jewel. With s = 0.764 the sizes are about 48.9 and 61.7.
        const bool hovered = x == 2 && y == H / 2;
        const float size = (s * 0.5f + (hovered ? 0.1f : 0)) * 128;
        piece(c, tiles[kind], hovered ? 8 : 0, 128, 64, 64, px, py, size, size);
        // Codes 3 and 4 lay block cells 1 and 2 over the jewel at 0.75. Code 5 adds block cell 3
        // as a glow.
        if (st == 3 || st == 4) piece(c, *blocks, st - 2, 64, 32, 32, px, py, cell, cell, Blend::Over, 0.75f);
        if (st == 5) piece(c, *blocks, 3, 64, 32, 32, px, py, cell, cell, Blend::Add, 0.75f);
      } else {
        drawRims(px, py, flags[static_cast<std::size_t>(y * W + x)] | corners[static_cast<std::size_t>(y * W + x)]);
      }
    }

  // The frame is drawn after the board, so it covers any rim reaching under it.
  drawFrame(c, *top, *btm, static_cast<float>(l.frameX), static_cast<float>(l.frameY), static_cast<float>(l.frameW),
            static_cast<float>(l.frameH));
  // The candle at three-quarters height, as the level starts it (types 1 and 3 stand in a dish, type
  // 3 before the holder's closed back plate, type 2 in the tall holder).
  const float cx = static_cast<float>(l.candleX), cy = static_cast<float>(l.candleY);
  // The candle stands at three-quarters of its full height: 112.5 units, or 75 in the tall holder
  // (type 2).
  const float height = (l.candleType == 2 ? 100.0f : 150.0f) * 0.75f;
  // For type 2, holder cells 2 and 0 go behind the candle, and cells 3 and 1 are drawn after it,
  // in front.
  if (l.candleType == 2) {
    piece(c, *holder, 2, 256, 128, 128, cx, cy, 128, 128);
    piece(c, *holder, 0, 256, 128, 128, cx, cy - 128, 128, 128);
  } else {
    if (l.candleType == 3) piece(c, *holder, 4, 256, 128, 128, cx, cy, 128, 128);
    piece(c, *candle, 2, 64, 32, 0, cx, cy, 32, 32);
  }
  // The body, cell 1, is stretched to the height, and the top, cell 0, sits at cy - height on it.
  piece(c, *candle, 1, 64, 32, 64, cx, cy, 32, height);
  piece(c, *candle, 0, 64, 32, 32, cx, cy - height, 32, 32);
  if (l.candleType == 2) {
    piece(c, *holder, 3, 256, 128, 128, cx, cy, 128, 128);
    piece(c, *holder, 1, 256, 128, 128, cx, cy - 128, 128, 128);
  }
  return c;
}

}  // namespace

// Levels 1, 30 and 72 are mocked up. A level whose file was not built or does not parse is left
// out, so fewer than three may come back.
std::vector<std::pair<std::string, Canvas>> boardPreviews(const std::vector<BuiltAsset>& built) {
  std::vector<std::pair<std::string, Canvas>> out;
  for (int level : {1, 30, 72}) {
    const std::string path = "leveldata/level" + std::to_string(level) + ".bin";
    const auto* bytes = findBuilt(built, path);
    if (!bytes) continue;
    auto sketch = readLevel(*bytes);
    if (!sketch) continue;
    out.emplace_back("level" + std::to_string(level), levelMockup(*sketch, built));
  }
  return out;
}

}  // namespace pack
