// The faerie's candle messages frame the candle with a fixed box: every level's candle, as its level
// file places it, stands whole inside that box and clear above the HUD clock below it, which is drawn
// after it. Each candle of the level table is drawn alone from the pack as it burns in timed play,
// full and lit with its flame grown, and so is its level's clock; their pixels are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/level_kinds.h"
#include "help/highlight_boxes.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "level/level_parameters.h"
#include "level_pack_fixture.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/run_object.h"
#include "ui/bitmap_font.h"
#include "ui/gui.h"
#include "ui/menu_page.h"

namespace {

// What a frame drawn on black shows: the box of its lit pixels and, in each column, the first and the
// last lit row (none: top past bottom).
struct Lit {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::vector<int> top, bottom;
  bool empty() const { return x0 >= x1; }
};

// Presents what `draw` draws on a black screen and reads it back.
template <typename Draw>
Lit drawnAlone(Draw draw) {
  platform::setClearColor(0, 0, 0);
  platform::clearScreen();
  draw();
  platform::presentFrame(0);
  const platform::Pixmap frame = platform::captureFrame();
  Lit lit{frame.width(),
          frame.height(),
          0,
          0,
          std::vector<int>(static_cast<std::size_t>(frame.width()), frame.height()),
          std::vector<int>(static_cast<std::size_t>(frame.width()), -1)};
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint32_t c = frame.pixel(x, y);
      if (std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) < 48) continue;
      lit.x0 = std::min(lit.x0, x), lit.y0 = std::min(lit.y0, y), lit.x1 = std::max(lit.x1, x + 1);
      lit.y1 = std::max(lit.y1, y + 1);
      const auto column = static_cast<std::size_t>(x);
      lit.top[column] = std::min(lit.top[column], y);
      lit.bottom[column] = y;
    }
  return lit;
}

class CandleBox : public LevelPackTest {
 protected:
  void SetUp() override {
    LevelPackTest::SetUp();
    if (IsSkipped()) return;
    autoCentre_ = platform::autoCentreHandle();
    drawState_ = platform::getDrawState();
    harness_ = std::make_unique<platform::Harness>(platform::HarnessOptions{});
    ui::loadFonts();
    gui_.own(std::make_unique<ui::tGUI>());
    ui::gui().buildMenuPages();
    app::globals().gameMode = 2;
    app::currentPlayer = std::make_shared<app::tPlayer>();
    app::currentPlayer->isTimed = 1;
  }
  void TearDown() override {
    level::candleTimer.reset();
    level::levelParameters.reset();
    app::currentPlayer.reset();
    app::globals().gameMode = 0;
    gui_.reset();
    harness_.reset();
    platform::setAutoCentreHandle(autoCentre_);
    platform::setDrawState(drawState_);
    LevelPackTest::TearDown();
  }

  // The HUD clock of a level's page as the level draws it: its plate with the time, and its face.
  static Lit clockOf(int page) {
    const auto display = level::tTimerDisplay::Init(nullptr, page);
    display->Update();
    return drawnAlone([&] {
      if (display->textBox) display->textBox->Draw(1, ui::gui().textbox.img);
      display->Draw();
    });
  }

  std::unique_ptr<platform::Harness> harness_;
  app::RunObjectOwner<ui::tGUI> gui_{ui::gui};
  bool autoCentre_ = false;
  platform::DrawState drawState_;
};

TEST_F(CandleBox, EveryLevelsCandleStandsWholeInTheCandleBoxClearOfTheClock) {
  // A display another test left open is used as it is.
  ASSERT_TRUE(platform::displayOpen() || platform::openDisplay(800, 600));
  const auto [bx, by, bw, bh] = help::kCandleBox;
  std::map<int, Lit> clocks;  // by HUD page
  int candles = 0;
  for (const auto& [key, info] : level::levelTypes().List) {
    const games::LevelKind* kind = games::levelKindOf(info.levelType);
    if (!kind || !kind->candle) continue;
    level::levelParameters = level::tLevelParameters::Create(info.id);
    const level::tCandleTimerParameters& p = level::levelParameters->candleTimer;
    level::candleTimer = level::tCandleTimer::Create(p.candleType, nullptr);
    level::tCandleTimer& candle = *level::candleTimer;
    candle.reset(p.candleTime);
    // Lit at the first move; the clock stands, so the flames grow to their size at full time.
    candle.light(0);
    for (int step = 0; step < 200; ++step) candle.Update();
    // The halo and the sparks around the flame light what lies about the candle; they are not it.
    candle.candleGlow.alpha = 0;
    candle.candleSpark.list.clear();
    const Lit drawn = drawnAlone([&] { candle.Draw(); });
    ++candles;
    const std::string which = "level " + std::to_string(info.id) + " (" + info.levelType + "): its candle of type " +
                              std::to_string(p.candleType) + " at (" + std::to_string(p.candleX) + ", " +
                              std::to_string(p.candleY) + ")";
    if (drawn.empty()) {
      ADD_FAILURE() << which << " draws nothing";
      continue;
    }
    EXPECT_TRUE(drawn.x0 >= bx && drawn.y0 >= by && drawn.x1 <= bx + bw && drawn.y1 <= by + bh)
        << which << " covers (" << drawn.x0 << ", " << drawn.y0 << ")-(" << drawn.x1 << ", " << drawn.y1
        << "), out of the candle box (" << bx << ", " << by << ")-(" << bx + bw << ", " << by + bh << ")";

    auto found = clocks.find(kind->page);
    if (found == clocks.end()) found = clocks.emplace(kind->page, clockOf(kind->page)).first;
    const Lit& clock = found->second;
    ASSERT_FALSE(clock.empty()) << "the clock of " << info.levelType << "'s page draws nothing";
    // In every column, the candle's lowest pixel stands above the clock's highest.
    int worst = 0, worstX = 0;
    for (std::size_t x = 0; x < clock.top.size(); ++x)
      if (drawn.bottom[x] - clock.top[x] + 1 > worst)
        worst = drawn.bottom[x] - clock.top[x] + 1, worstX = static_cast<int>(x);
    EXPECT_EQ(worst, 0) << which << " reaches " << worst << " px into the clock at x " << worstX << " (the clock's top "
                        << clock.top[static_cast<std::size_t>(worstX)] << ", the candle's foot "
                        << drawn.bottom[static_cast<std::size_t>(worstX)] << ")";
  }
  EXPECT_GT(candles, 0) << "no level with a candle in the level table";
}

}  // namespace
