// The candle on the virtual clock: its 10 Hz timer ticks once per 100 ms the test advances.
#include "level/candle_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "services/globals.h"
#include "services/player.h"
#include "services/screens.h"
#include "audio/music_handler.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/random.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "ui/drawn_record.h"

namespace level {
namespace {

class TitleStub : public app::tScreen {
 public:
  int Play() override { return 0; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
};

class CandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading and drawing change the image layer's switches and the drawing state; both are put back.
    autoCentre_ = platform::autoCentreHandle();
    drawState_ = platform::getDrawState();
    wasVirtual_ = platform::virtualClockInUse();
    platform::useVirtualClock(true);
    platform::seedRandom(7);
    app::globals().gameMode = 2;
    app::currentPlayer = std::make_shared<app::tPlayer>();
    app::currentPlayer->isTimed = 1;
    audio::musicHandler = std::make_shared<audio::tMusicHandler>();
    candleHelpEvent = [this](int id, int force) { help_.push_back({id, force}); };
  }
  void TearDown() override {
    ui::recordDrawing(false);
    harness_.reset();
    if (!cwd_.empty()) std::filesystem::current_path(cwd_);
    candleTimer.reset();
    candleHelpEvent = nullptr;
    audio::musicHandler.reset();
    app::currentPlayer.reset();
    app::runningScreens().frontEnd.reset();
    app::globals().gameMode = 0;
    platform::useVirtualClock(wasVirtual_);
    platform::setAutoCentreHandle(autoCentre_);
    platform::setDrawState(drawState_);
  }
  // The candle's timer ticks `n` times.
  static void tick(int n) { platform::advanceVirtualClock(n * 100); }
  std::shared_ptr<tCandleTimer> candle(int type, int seconds) {
    candleTimer = tCandleTimer::Create(type, nullptr);
    candleTimer->reset(seconds);
    return candleTimer;
  }

  // Draws from the content pack through the harness from here on; false when there is no pack.
  bool drawFromPack() {
    const std::filesystem::path build = QH_BUILD_DIR;
    if (!std::filesystem::exists(build / "data.bnk")) return false;
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(build);
    platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
    harness_.emplace(platform::HarnessOptions{});
    // A display another test left open is used as it is (reopening leaks inside the video driver;
    // so it also stays open for the rest of the run).
    return platform::displayOpen() || platform::openDisplay(800, 600);
  }
  // Draws the candle alone on black and gives the frame.
  static platform::Pixmap drawAlone(tCandleTimer& c) {
    platform::setClearColor(0, 0, 0);
    platform::clearScreen();
    c.Draw();
    platform::presentFrame(0);
    return platform::captureFrame();
  }

  struct Fired {
    int id, force;
  };
  std::vector<Fired> help_;
  bool wasVirtual_ = false;
  bool autoCentre_ = false;
  platform::DrawState drawState_;
  std::optional<platform::Harness> harness_;
  std::filesystem::path cwd_;
};

TEST_F(CandleTest, ResetGivesAFullCandleOrAHalfLitOneInRelaxedPlay) {
  auto c = candle(1, 90);
  EXPECT_EQ(c->timeRemaining, 900);
  EXPECT_EQ(c->maxTime, 900);
  EXPECT_EQ(c->burning, 0);

  app::currentPlayer->isTimed = 0;
  c = candle(1, 90);
  EXPECT_EQ(c->timeRemaining, 450);
  EXPECT_EQ(c->maxTime, 900);
  EXPECT_EQ(c->burning, 1);
  EXPECT_FLOAT_EQ(c->flame1.size, 0.75f);
  c->Update();
  EXPECT_FLOAT_EQ(c->percent, 0.5f);
  tick(50);
  for (int i = 0; i < 5; ++i) c->Update();
  EXPECT_EQ(c->timeRemaining, 450);  // relaxed candles never burn down
  EXPECT_FLOAT_EQ(c->percent, 0.5f);
  c->extinguish();
  EXPECT_EQ(c->burning, 1);
  EXPECT_TRUE(help_.empty());
}

TEST_F(CandleTest, CountsDownOnlyWhileLitAndNotHeld) {
  auto c = candle(1, 90);
  tick(10);
  c->Update();
  EXPECT_EQ(c->timeRemaining, 900);  // unlit: the ticks are dropped
  c->light(0);
  ASSERT_EQ(c->burning, 1);
  EXPECT_EQ(c->candleSpark.list.size(), 6u);  // the lighting burst
  tick(10);
  c->Update();
  EXPECT_EQ(c->timeRemaining, 890);
  EXPECT_FLOAT_EQ(c->percent, 890.0f / 900.0f);

  c->setPause(1);
  tick(30);
  c->Update();
  c->setPause(0);
  c->Update();
  EXPECT_EQ(c->timeRemaining, 890);  // ticks while held are dropped, not deferred

  c->timeRemaining = 3;
  tick(5);
  c->Update();
  EXPECT_EQ(c->timeRemaining, -2);
  EXPECT_FLOAT_EQ(c->percent, 0.0f);
  c->extinguish();
  EXPECT_EQ(c->burning, 0);
  EXPECT_FLOAT_EQ(c->candleSmoke.intensity, 1.0f);
}

TEST_F(CandleTest, LowTimeWarnsOnceSpeedsTheMusicAndIsReArmedByReset) {
  auto c = candle(2, 31);
  c->light(0);
  c->Update();
  EXPECT_TRUE(help_.empty());
  EXPECT_FLOAT_EQ(audio::musicHandler->targetRate, 1.0f);
  tick(10);  // 300 tenths left: the warning threshold
  c->Update();
  ASSERT_EQ(help_.size(), 1u);
  EXPECT_GE(help_[0].id, HELP_CANDLE_FIRST);
  EXPECT_LE(help_[0].id, HELP_CANDLE_FIRST + 4);
  EXPECT_EQ(help_[0].force, 1);
  EXPECT_FLOAT_EQ(audio::musicHandler->targetRate, 1.1f);
  tick(10);
  c->Update();
  EXPECT_EQ(help_.size(), 1u);

  c->reset(31);
  c->light(0);
  tick(10);
  c->Update();
  EXPECT_EQ(help_.size(), 2u);

  // A rate set by someone else is left alone.
  audio::musicHandler->targetRate = 0.8f;
  c->Update();
  EXPECT_FLOAT_EQ(audio::musicHandler->targetRate, 0.8f);
}

TEST_F(CandleTest, NoWarningInRelaxedPlayOrOnTheTitleScreen) {
  app::currentPlayer->isTimed = 0;
  auto c = candle(1, 60);  // halved to 300: sparks and faster music at once, but no warning
  c->Update();
  EXPECT_FLOAT_EQ(audio::musicHandler->targetRate, 1.1f);
  EXPECT_TRUE(help_.empty());

  app::currentPlayer->isTimed = 1;
  app::runningScreens().frontEnd = std::make_shared<TitleStub>();
  c = candle(1, 20);
  c->light(0);
  c->Update();
  EXPECT_TRUE(help_.empty());
}

TEST_F(CandleTest, TimeTrialCandleCannotBeLitAndLoadsNothing) {
  app::globals().gameMode = 1;
  auto c = candle(1, 90);
  c->light(0);
  EXPECT_EQ(c->burning, 0);
  EXPECT_FALSE(c->imgCandle);
  EXPECT_FALSE(c->imgCandleFlame);
  EXPECT_FALSE(c->sound);
  c->Draw();  // draws nothing
}

TEST_F(CandleTest, ZeroTimeCannotBeLit) {
  auto c = candle(1, 0);
  c->light(0);
  c->light(1);
  EXPECT_EQ(c->burning, 0);
}

// Flame, smoke and wax drip follow the candle they dress.
TEST_F(CandleTest, FlameTargetFollowsTheTimeLeft) {
  auto c = candle(1, 90);
  c->light(1);
  struct Case {
    int tenths;
    float target;
  };
  for (const Case& k : {Case{900, 0.4f}, Case{300, 0.4f}, Case{225, 0.3f}, Case{150, 0.2f}, Case{10, 0.2f}}) {
    c->timeRemaining = k.tenths;
    c->flame1.update(*c, 0.3f);
    EXPECT_NEAR(c->flame1.targetSize, k.target, 1e-6f) << k.tenths;
  }
  // Growing eases at 0.005 a step, shrinking at 0.001.
  c->timeRemaining = 900;
  c->flame1.size = 0.3f;
  c->flame1.update(*c, 0.3f);
  EXPECT_NEAR(c->flame1.size, 0.305f, 1e-6f);
  c->timeRemaining = 150;
  c->flame1.size = 0.3f;
  c->flame1.update(*c, 0.3f);
  EXPECT_NEAR(c->flame1.size, 0.299f, 1e-6f);
}

TEST_F(CandleTest, SmokeRisesAtLowTimeOrAfterAWinOnly) {
  auto c = candle(1, 90);
  c->light(1);
  tick(1);
  c->candleSmoke.addParticle(*c);
  EXPECT_TRUE(c->candleSmoke.list.empty());  // plenty of time, still playing
  c->levelStatus = 2;
  c->candleSmoke.addParticle(*c);
  EXPECT_TRUE(c->candleSmoke.list.empty());  // failed for another reason
  c->levelStatus = 1;
  c->candleSmoke.addParticle(*c);
  EXPECT_EQ(c->candleSmoke.list.size(), 1u);
}

TEST_F(CandleTest, NoWaxDropOnAnUnlitOrLowCandle) {
  auto c = candle(1, 90);
  tick(300);
  for (int i = 0; i < 50; ++i) c->Update();
  EXPECT_FLOAT_EQ(c->waxDrip.scale, 0.0f);
  c->light(1);
  c->percent = 0.2f;
  tick(300);
  c->waxDrip.update(*c);
  EXPECT_FLOAT_EQ(c->waxDrip.targetScale, 0.0f);
  c->percent = 0.9f;
  c->waxDrip.nextDripTime = platform::millisecondsSinceStart() - 1;
  c->waxDrip.update(*c);
  EXPECT_FLOAT_EQ(c->waxDrip.targetScale, 0.1f);
}

// Every type draws only what it loaded; types other than 1 to 3 are the type-1 candle with no body
// to burn down.
TEST_F(CandleTest, EachTypeDrawsOnlyItsOwnPictures) {
  if (!drawFromPack()) GTEST_SKIP() << "no content pack";
  struct Case {
    int type;
    int candleFrames, holderFrames;
    float height;
  };
  for (const Case& k :
       {Case{1, 3, 0, 150}, Case{2, 2, 4, 100}, Case{3, 3, 1, 150}, Case{0, 3, 0, 0}, Case{7, 3, 0, 0}}) {
    auto c = candle(k.type, 90);
    EXPECT_EQ(c->maxHeight, k.height) << k.type;
    EXPECT_EQ(platform::imageFrameCount(c->imgCandle), k.candleFrames) << k.type;
    EXPECT_EQ(platform::imageFrameCount(c->imgCandleHolder), k.holderFrames) << k.type;
    c->x = 400;
    c->y = 450;
    c->light(1);
    c->Update();
    const platform::Pixmap frame = drawAlone(*c);
    int lit = 0;
    for (int y = 0; y < frame.height(); y += 2)
      for (int x = 0; x < frame.width(); x += 2) lit += (frame.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 100) << k.type;
  }
}

// The layout check reads the candle from the drawn record piece by piece, so every pixel the frame
// shows of an unlit candle (no flame, glow or drop) lies in a recorded piece, and the pieces reach
// no further than the candle shows: each type, full and burnt half down, and drawn after something
// that left the draw state turned.
TEST_F(CandleTest, EveryPixelOfTheCandleIsInItsDrawnRecord) {
  if (!drawFromPack()) GTEST_SKIP() << "no content pack";
  for (const int type : {0, 1, 2, 3}) {
    for (const float left : {1.0f, 0.5f}) {
      for (const float turned : {0.0f, 30.0f}) {
        auto c = candle(type, 90);
        c->x = 400;
        c->y = 450;
        c->percent = left;
        platform::setDrawRotation(turned);
        ui::recordDrawing(true);
        const platform::Pixmap frame = drawAlone(*c);
        std::vector<ui::tBox> pieces;
        for (const ui::tDrawnHolder& h : ui::lastDrawnFrame().holders)
          for (const ui::tDrawnPiece& p : h.pieces)
            if (h.name == "the candle" && !ui::drawnPiece(p).empty()) pieces.push_back(ui::drawnPiece(p));
        ui::recordDrawing(false);
        // Pixels lit by the candle; those out of every recorded piece (a unit of filtering allowed).
        ui::tBox shown, missed;
        const auto grow = [](ui::tBox& box, float x, float y) {
          box = box.empty() ? ui::tBox{x, y, x + 1, y + 1}
                            : ui::tBox{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                                       std::max(box.y1, y + 1)};
        };
        for (int y = 0; y < frame.height(); ++y) {
          for (int x = 0; x < frame.width(); ++x) {
            const std::uint32_t p = frame.pixel(x, y);
            if (std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) < 48) continue;
            const float px = static_cast<float>(x), py = static_cast<float>(y);
            grow(shown, px, py);
            if (std::none_of(pieces.begin(), pieces.end(), [&](const ui::tBox& b) {
                  return px + 1 > b.x0 - 1 && px < b.x1 + 1 && py + 1 > b.y0 - 1 && py < b.y1 + 1;
                }))
              grow(missed, px, py);
          }
        }
        ui::tBox recorded;
        for (const ui::tBox& b : pieces) grow(recorded, b.x0, b.y0), grow(recorded, b.x1 - 1, b.y1 - 1);
        const std::string what = "type " + std::to_string(type) + (left < 1 ? ", half burnt" : ", full") +
                                 (turned != 0 ? ", after a turned drawing" : "");
        EXPECT_TRUE(missed.empty()) << what << ": shown but not recorded (" << missed.x0 << ", " << missed.y0 << ")-("
                                    << missed.x1 << ", " << missed.y1 << ")";
        const auto near = [](float a, float b) { return std::fabs(a - b) <= 3; };
        EXPECT_TRUE(near(recorded.x0, shown.x0) && near(recorded.y0, shown.y0) && near(recorded.x1, shown.x1) &&
                    near(recorded.y1, shown.y1))
            << what << ": recorded (" << recorded.x0 << ", " << recorded.y0 << ")-(" << recorded.x1 << ", "
            << recorded.y1 << "), shown (" << shown.x0 << ", " << shown.y0 << ")-(" << shown.x1 << ", " << shown.y1
            << ")";
      }
    }
  }
}

}  // namespace
}  // namespace level
