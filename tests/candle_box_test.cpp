// The faerie's candle messages frame the candle with a fixed box: every level's candle, as its level
// file places it, stands whole inside that box. Each candle of the level table is drawn alone from
// the pack as it burns in timed play, full and lit with its flame grown, and its pixels are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "games/level_kinds.h"
#include "help/highlight_boxes.h"
#include "level/candle_timer.h"
#include "level/level_parameters.h"
#include "level_pack_fixture.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "services/globals.h"
#include "services/player.h"

namespace {

class CandleBox : public LevelPackTest {
 protected:
  void SetUp() override {
    LevelPackTest::SetUp();
    if (IsSkipped()) return;
    autoCentre_ = platform::autoCentreHandle();
    drawState_ = platform::getDrawState();
    harness_ = std::make_unique<platform::Harness>(platform::HarnessOptions{});
    app::globals().gameMode = 2;
    app::currentPlayer = std::make_shared<app::tPlayer>();
    app::currentPlayer->isTimed = 1;
  }
  void TearDown() override {
    level::candleTimer.reset();
    level::levelParameters.reset();
    app::currentPlayer.reset();
    app::globals().gameMode = 0;
    harness_.reset();
    platform::setAutoCentreHandle(autoCentre_);
    platform::setDrawState(drawState_);
    LevelPackTest::TearDown();
  }

  std::unique_ptr<platform::Harness> harness_;
  bool autoCentre_ = false;
  platform::DrawState drawState_;
};

TEST_F(CandleBox, EveryLevelsCandleStandsWholeInTheCandleBox) {
  // A display another test left open is used as it is.
  ASSERT_TRUE(platform::displayOpen() || platform::openDisplay(800, 600));
  const auto [bx, by, bw, bh] = help::kCandleBox;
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
    platform::setClearColor(0, 0, 0);
    platform::clearScreen();
    candle.Draw();
    platform::presentFrame(0);
    const platform::Pixmap frame = platform::captureFrame();
    int x0 = frame.width(), y0 = frame.height(), x1 = 0, y1 = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        const std::uint32_t c = frame.pixel(x, y);
        if (std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) < 48) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
      }
    ++candles;
    EXPECT_LT(x0, x1) << "level " << info.id << ": no candle drawn";
    EXPECT_TRUE(x0 >= bx && y0 >= by && x1 <= bx + bw && y1 <= by + bh)
        << "level " << info.id << " (" << info.levelType << "): its candle of type " << static_cast<int>(p.candleType)
        << " at (" << p.candleX << ", " << p.candleY << ") covers (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
        << "), out of the candle box (" << bx << ", " << by << ")-(" << bx + bw << ", " << by + bh << ")";
  }
  EXPECT_GT(candles, 0) << "no level with a candle in the level table";
}

}  // namespace
