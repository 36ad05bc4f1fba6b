// The match-three sidebar as a player sees it on the real level screen: the bottles painted on the
// shelf where their click shapes are, the HUD clock's face and the groat pile beside the numbers
// they belong to, and the chest's lid joined to its box in every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/globals.h"
#include "games/matchthree/match_three_test_support.h"
#include "level/casual_timer.h"
#include "platform/image.h"
#include "platform/secrets.h"
#include "platform/input.h"
#include "platform/zip_archive.h"
#include "screen_layout.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/gui_widgets.h"

namespace games {
namespace {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The part of an image frame with alpha of 128 or more, drawn at (x, y) with its handle at `scale`.
Box drawnOpaqueBox(const platform::ImagePtr& img, float x, float y, float scale) {
  const platform::Pixmap& p = img->framePixels(0);
  int x0 = p.width(), y0 = p.height(), x1 = -1, y1 = -1;
  for (int py = 0; py < p.height(); ++py) {
    for (int px = 0; px < p.width(); ++px) {
      if ((p.pixel(px, py) >> 24) < 128) continue;
      x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px + 1), y1 = std::max(y1, py + 1);
    }
  }
  return {x + (x0 - img->handleX()) * scale, y + (y0 - img->handleY()) * scale, x + (x1 - img->handleX()) * scale,
          y + (y1 - img->handleY()) * scale};
}

// Where a HUD text box writes `text` (the GUI writes at 0.4 of the box's scale).
Box textBox(const ui::tGUITextBox& box, const std::string& text) {
  const float k = 0.4f * box.scale;
  const float w = ui::gothFont.StringWidth(text) * k;
  const float half = static_cast<float>(ui::gothFont.blockSize) * k / 2;
  const float right = box.justify == 2 ? box.x + box.width * box.scale : box.x + w;
  return {right - w, box.y - half, right, box.y + half};
}

// Each bottle's painted area in the baked shelf picture (bottle and shadow: the pixels the bake
// changed around the positions file's point), in picture pixels, by spell id.
std::map<int, Box> paintedBottles(const tPotionShelf& shelf) {
  std::map<int, Box> painted;
  const platform::ImagePtr bare = platform::loadImage(std::string(app::assetPrefix) + "graphics/shelf/shelf.png");
  if (!bare || !shelf.img) return painted;
  const platform::Pixmap& baked = shelf.img->framePixels(0);
  const platform::Pixmap& before = bare->framePixels(0);
  for (const tShelfRecord& r : readShelfLayout("shelfpositions.bin")) {
    const int cx = static_cast<int>(shelf.img->handleX()) + r.x, cy = static_cast<int>(shelf.img->handleY()) + r.y;
    Box b{1e9f, 1e9f, -1, -1};
    // From above the bottle's cork, below the shadow of the bottle on the board above.
    for (int y = std::max(0, cy - 62); y < std::min(baked.height(), cy + 100); ++y) {
      for (int x = std::max(0, cx - 54); x < std::min(baked.width(), cx + 54); ++x) {
        if (baked.pixel(x, y) == before.pixel(x, y)) continue;
        b = {std::min(b.x0, float(x)), std::min(b.y0, float(y)), std::max(b.x1, x + 1.0f), std::max(b.y1, y + 1.0f)};
      }
    }
    if (b.x1 >= 0) painted[r.id] = b;
  }
  return painted;
}

class Sidebar : public testing_support::LevelRunTest {
 protected:
  WatchedFactory factory;
};

TEST_F(Sidebar, BottlesClockFaceAndGroatPileSitWhereTheyBelong) {
  potions = 1;
  bool looked = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    if (looked || m.steps < 30) return;
    looked = true;
    // The candle has switched centring on before the shelf loads its pieces, as in every level.
    EXPECT_TRUE(platform::autoCentreHandle());

    // Each bottle is painted into the shelf picture around the point its click shape is centred
    // on (the positions file's point): from just above its cork, centred on it.
    const tPotionShelf& shelf = *m.shelf;
    const std::map<int, Box> painted = paintedBottles(shelf);
    for (const tShelfRecord& r : readShelfLayout("shelfpositions.bin")) {
      SCOPED_TRACE("bottle " + std::to_string(r.id));
      ASSERT_TRUE(painted.count(r.id)) << "nothing painted";
      const Box& b = painted.at(r.id);
      const float cx = shelf.img->handleX() + r.x, cy = shelf.img->handleY() + r.y;
      EXPECT_NEAR((b.x0 + b.x1) / 2, cx, 4);
      EXPECT_NEAR(b.y0, cy - 52, 4);
    }

    // The clock's face sits on the left end of its box; the time reads beside it, on screen.
    const level::tTimerDisplay& clock = *m.timerDisplay;
    ASSERT_TRUE(clock.textBox);
    const Box face = drawnOpaqueBox(clock.img, std::trunc(clock.textBox->x), std::trunc(clock.textBox->y), 0.4f);
    for (const char* time : {"3:00", "10:00", "0:05"}) {
      const Box text = textBox(*clock.textBox, time);
      EXPECT_FALSE(face.overlaps(text)) << time;
      EXPECT_LE(text.x1, 800) << time;
    }
    EXPECT_GE(face.y0, 540);
    EXPECT_LE(face.y1, 600);

    // The groat pile is the counter's badge: it stays on the box's left end, clear of the number.
    const tGroats& groats = *m.chest->groats;
    ASSERT_GT(groats.x, 0) << "drawn once";
    const Box pile = drawnOpaqueBox(groats.img, groats.x, groats.y, groats.scale);
    ASSERT_TRUE(m.chest->groatCounter);
    const ui::tGUITextBox& counter = *m.chest->groatCounter;
    EXPECT_LE(pile.x1, counter.x + 10);
    EXPECT_FALSE(pile.overlaps(textBox(counter, "1,234,567")));
    // It lies in the counter's field (the text box picture's rounded inset: 34 pixels of each end
    // cap, 17 either side of its centre row), not over its rim or the panel around it.
    const float s = counter.scale;
    const Box field{counter.x - 34 * s, counter.y - 17 * s, counter.x + (counter.width + 34) * s, counter.y + 17 * s};
    EXPECT_GE(pile.x0, field.x0);
    EXPECT_GE(pile.y0, field.y0);
    EXPECT_LE(pile.y1, field.y1);
    m.abortGame();
  };
  EXPECT_EQ(play(factory, 1, 400), app::LEVEL_ABORTED);
  EXPECT_TRUE(looked);
}

TEST_F(Sidebar, AClickOnTheMiddleOfABottlesPaintedBodySelectsIt) {
  potions = 1;
  std::vector<std::pair<int, Box>> bottles;
  std::vector<int> selected;
  int firstClick = -1;
  bool done = false;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    m.clicks.release();
    if (done) return;
    if (firstClick < 0) {
      if (m.steps < 30 || m.board.anyTilesMoving()) return;
      for (const auto& entry : paintedBottles(*m.shelf)) bottles.push_back(entry);
      firstClick = m.steps;
    }
    // Every other step: note what the last click selected, then click the next bottle.
    if ((m.steps - firstClick) % 2 != 0) return;
    const std::size_t next = static_cast<std::size_t>((m.steps - firstClick) / 2);
    if (next > 0) selected.push_back(m.shelf->SELECTEDID);
    m.shelf->deselect();
    if (next >= bottles.size()) {
      done = true;
      return m.abortGame();
    }
    const Box& b = bottles[next].second;
    const float k = m.shelf->scale;
    const float px = tPotionShelf::X + ((b.x0 + b.x1) / 2 - m.shelf->img->handleX()) * k;
    const float py = tPotionShelf::Y + ((b.y0 + b.y1) / 2 - m.shelf->img->handleY()) * k;
    m.clicks.click(px, py);
  };
  EXPECT_EQ(play(factory, 1, 600), app::LEVEL_ABORTED);
  ASSERT_EQ(bottles.size(), 9u);
  ASSERT_EQ(selected.size(), bottles.size());
  for (std::size_t i = 0; i < bottles.size(); ++i) EXPECT_EQ(selected[i], bottles[i].first) << i;
}

// A hovered bottle's name is written beside it on the sidebar: every label, as drawn, lies
// between the board's frame and the screen's right edge.
TEST_F(Sidebar, EveryBottlesLabelStaysOnTheSidebar) {
  potions = 1;
  std::vector<const tShelfPotion*> bottles;
  std::size_t next = 0;
  int hoveredAt = -1;
  float frameRight = -1;
  factory.level->onStep = [&](WatchedMatchThree& m) {
    if (m.steps < 30 || next > bottles.size()) return;
    if (bottles.empty()) {
      for (const auto& [key, p] : m.shelf->potions)
        if (p.visible) bottles.push_back(&p);
      ASSERT_EQ(bottles.size(), 9u);
    }
    if (hoveredAt >= 0 && m.steps - hoveredAt >= 15) {
      const tShelfPotion& p = *bottles[next];
      if (frameRight < 0) {
        for (const ::testing_support::Cover& c : ::testing_support::currentLayout().covers)
          if (c.name == "the border's right edge") frameRight = c.box.x1;
        ASSERT_GT(frameRight, 600);
      }
      bool seen = false;
      for (const ui::tDrawnText& t : ui::lastDrawnFrame().texts) {
        if (t.text != p.name || t.alpha < 0.5f) continue;
        seen = true;
        EXPECT_GE(t.box.x0, frameRight) << p.name << " spans " << t.box.x0 << " to " << t.box.x1;
        EXPECT_LE(t.box.x1, 800) << p.name;
      }
      EXPECT_TRUE(seen) << p.name << " was not written";
      hoveredAt = -1;
      ++next;
    }
    if (next == bottles.size()) {
      ++next;
      return m.abortGame();
    }
    if (hoveredAt < 0) {
      platform::injectMouseMove(static_cast<float>(bottles[next]->x), static_cast<float>(bottles[next]->y));
      hoveredAt = m.steps;
    }
  };
  EXPECT_EQ(play(factory, 1, 1000), app::LEVEL_ABORTED);
  EXPECT_EQ(next, bottles.size() + 1);
}

}  // namespace

// The chest picture: from the lid's top down to the box's bottom, no column through the chest
// passes through a clear pixel, open or shut, so the lid never floats above the box.
TEST(SidebarPictures, TheChestLidStaysJoinedToItsBoxInEveryFrame) {
  if (!std::filesystem::exists(std::string(QH_BUILD_DIR) + "/data.bnk")) GTEST_SKIP() << "no content pack";
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(QH_BUILD_DIR);
  platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
  const platform::ImagePtr chest =
      platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/chest_sidebar.png", 256, 256, 0, 8);
  std::filesystem::current_path(previous);
  ASSERT_TRUE(chest);
  for (int frame = 0; frame < 8; ++frame) {
    const platform::Pixmap& p = chest->framePixels(frame);
    for (int x : {50, 90, 128, 170, 205}) {
      int top = -1;
      for (int y = 0; y < 200 && top < 0; ++y)
        if ((p.pixel(x, y) >> 24) >= 128) top = y;
      ASSERT_GE(top, 0) << "frame " << frame << " column " << x;
      for (int y = top; y < 200; ++y)
        EXPECT_GE(p.pixel(x, y) >> 24, 128u) << "frame " << frame << " column " << x << " row " << y;
    }
  }
}

}  // namespace games
