#include "games/puzzles/curse/curse_blobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "games/puzzles/level_progress.h"
#include "level/electric.h"
#include "level/level_parameters.h"
#include "platform/display.h"
#include "platform/random.h"
#include "level/level_sections.h"
#include "platform/hit_test.h"
#include "platform/pixmap.h"

namespace games {
namespace {

// A solid disc of radius 10 as the collider: two blobs at scale 1 touch when their centres are
// less than 20 apart.
platform::ImagePtr discCollider() {
  platform::ImagePtr img = platform::createImage(21, 21);
  platform::Pixmap* px = platform::lockImage(img);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if ((x - 10) * (x - 10) + (y - 10) * (y - 10) <= 100) px->setPixel(x, y, 0xFFFFFFFF);
  platform::unlockImage(img);
  platform::midHandleImage(img);
  return img;
}

level::tCurseParameters params(int blobs, float percent) {
  level::tCurseParameters p;
  p.numCurseBlobs = blobs;
  p.percentRequired = percent;
  p.spellCastsRemaining = 3;
  p.deathTime = 20;
  p.blobsize = 1;
  return p;
}

// A still field (speed 0) with the disc collider, arcs counted by a bare electric effect.
struct Field {
  tCurseBlobs blobs;
  std::shared_ptr<level::tElectric> electric = std::make_shared<level::tElectric>();
  Field(int total = 20, float percent = 0.75f) {
    blobs.imgCollider = discCollider();
    blobs.setParameters(params(total, percent));
    blobs.setBox(0, 0, 800, 600);
    electric->sparks = std::make_shared<level::tElectricSparks>();
    blobs.electric = electric;
  }
  ~Field() { platform::clearHitLayers(0); }
  tCurseBlob& spell(float x, float y) {
    tCurseBlob& b = blobs.add(x, y, true, true);
    blobs.refreshCollisionLayer();
    return b;
  }
  tCurseBlob& drifting(float x, float y) {
    tCurseBlob& b = blobs.add(x, y, false, false);
    b.xSpeed = b.ySpeed = 0;
    return b;
  }
  int arcsOwnedBy(int id) const {
    int n = 0;
    for (const auto& a : electric->List) n += a.owner == id;
    return n;
  }
};

TEST(CurseBlobs, GoalAndBoxFromTheLevelValues) {
  struct Case {
    int blobs;
    float percent;
    int required;
  };
  for (const Case& c : {Case{20, 0.75f, 15}, Case{10, 1.0f, 10}, Case{3, 0.2f, 0}}) {
    tCurseBlobs b;
    b.setParameters(params(c.blobs, c.percent));
    EXPECT_EQ(b.blobsRequired, c.required) << c.blobs << " x " << c.percent;
  }
  tCurseBlobs b;
  auto p = params(1, 1);
  p.blobsize = 0.5f;
  b.setParameters(p);
  b.setBox(100, 50, 700, 550);
  EXPECT_EQ(b.borderLeft, 148);
  EXPECT_EQ(b.borderRight, 652);
  EXPECT_EQ(b.borderTop, 130);
  EXPECT_EQ(b.borderBottom, 502);
}

TEST(CurseBlobs, ChainRunsThroughTheFieldInOnePassAndTheSpellDoesNotCount) {
  Field f;
  auto progress = std::make_shared<tLevelProgress>();
  f.blobs.progress = progress;
  const tCurseBlob& s = f.spell(100, 100);
  const int a = f.drifting(115, 100).blobID;    // touches the spell blob
  const int b = f.drifting(130, 100).blobID;    // touches only a
  const int far = f.drifting(300, 300).blobID;  // touches nothing
  f.blobs.Update();
  int burning = 0;
  for (const tCurseBlob& x : f.blobs.List) burning += x.Status == BLOB_BURNING;
  EXPECT_EQ(burning, 3);  // spell, a and b
  EXPECT_EQ(f.blobs.numBlobsKilled, 2);
  EXPECT_EQ(f.blobs.numBurningBlobs, 2);
  EXPECT_EQ(f.blobs.numSpellBlobs, 1);
  EXPECT_EQ(f.arcsOwnedBy(s.blobID), 1);
  EXPECT_EQ(f.arcsOwnedBy(a), 1);
  EXPECT_EQ(f.arcsOwnedBy(b), 0);
  EXPECT_EQ(f.arcsOwnedBy(far), 0);
  EXPECT_EQ(progress->targetProgress, 13);  // 2 of 15, truncated
}

TEST(CurseBlobs, ArcsGoToEveryBurningBlobTouched) {
  {  // one burning blob, two drifting ones touching it: one arc each, both owned by it
    Field f;
    const int s = f.spell(100, 100).blobID;
    f.drifting(85, 100);
    f.drifting(115, 100);
    f.blobs.Update();
    EXPECT_EQ(f.arcsOwnedBy(s), 2);
    EXPECT_EQ(f.electric->List.size(), 2u);
  }
  {  // one drifting blob between two burning ones: two arcs
    Field f;
    const int s1 = f.spell(100, 100).blobID;
    const int s2 = f.spell(130, 100).blobID;
    f.drifting(115, 100);
    f.blobs.Update();
    EXPECT_EQ(f.arcsOwnedBy(s1), 1);
    EXPECT_EQ(f.arcsOwnedBy(s2), 1);
    EXPECT_EQ(f.blobs.numBlobsKilled, 1);
  }
}

// A burning blob swells by 0.05 a step up to size 1; one larger drops to 1 at once, a mirrored one
// (a negative size) swells through 0.
TEST(CurseBlobs, ABurningBlobSwellsToSizeOneAndALargerOneDropsToIt) {
  for (const auto& [size, after] : std::vector<std::pair<float, float>>{
           {0.5f, 0.55f}, {0.98f, 1.0f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {1000.0f, 1.0f}, {-0.5f, -0.45f}}) {
    Field f;
    auto p = params(1, 1);
    p.blobsize = size;
    f.blobs.setParameters(p);
    EXPECT_EQ(f.spell(400, 300).scale, size);
    f.blobs.Update();
    ASSERT_EQ(f.blobs.List.size(), 1u);
    EXPECT_FLOAT_EQ(f.blobs.List.front().scale, after) << size;
  }
}

// Eight frames of a smooth, lit orb with three arms that turn from frame to frame, as blobs are
// drawn: additive, centred.
platform::ImagePtr orbFrames() {
  constexpr int kSide = 64;
  platform::ImagePtr img = platform::createImage(kSide, kSide, 8, platform::ImageFlags::Filtered);
  for (int frame = 0; frame < 8; ++frame) {
    platform::Pixmap* px = img->lockFrame(frame);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double dx = x + 0.5 - kSide / 2.0, dy = y + 0.5 - kSide / 2.0, r = std::hypot(dx, dy) / 28;
        if (r >= 1) continue;
        const double arms = 0.5 + 0.5 * std::cos(3 * std::atan2(dy, dx) + frame + 4 * r);
        const auto a = static_cast<std::uint32_t>(255 * (1 - r) * (0.3 + 0.7 * arms));
        px->setPixel(x, y, a << 24 | 0xD040F0u);
      }
    }
    img->unlockFrame(frame);
  }
  platform::midHandleImage(img);
  return img;
}

// The mean difference of the colour channels over the box of `side` pixels centred on (x, y).
double meanDifferenceAround(const platform::Pixmap& a, const platform::Pixmap& b, int x, int y, int side) {
  double sum = 0;
  for (int py = y - side / 2; py < y + side / 2; ++py) {
    for (int px = x - side / 2; px < x + side / 2; ++px) {
      for (int shift : {0, 8, 16}) {
        sum += std::abs(static_cast<int>((a.pixel(px, py) >> shift) & 0xFF) -
                        static_cast<int>((b.pixel(px, py) >> shift) & 0xFF));
      }
    }
  }
  return sum / (3.0 * side * side);
}

// A burning blob at size 1 is drawn from the copy of its frame turned to the nearest step, placed on
// the nearest whole pixel, which looks as the blob turned as it stands.
TEST(CurseBlobs, ABurningBlobAtSizeOneIsDrawnFromItsTurnedCopy) {
  platform::setHeadless(true);
  ASSERT_TRUE(platform::openDisplay(800, 600, 0, 60, 0));
  platform::setVirtualCanvasSize(800, 600);
  const auto shot = [](auto draw) {
    platform::clearScreen();
    draw();
    platform::presentFrame(0);
    return platform::captureFrame();
  };
  Field f;
  auto p = params(1, 1);
  p.blobsize = 0.5f;
  f.blobs.setParameters(p);
  f.blobs.imgCurseBlob = orbFrames();
  struct Case {
    float x, y, degrees;
    int frame;
  };
  for (const Case& c : {Case{401.3f, 297.6f, 33.3f, 3}, Case{120.5f, 80.4f, 300.9f, 6}}) {
    const float x = c.x, y = c.y, degrees = c.degrees;
    const int frame = c.frame;
    SCOPED_TRACE(testing::Message() << degrees << " degrees, frame " << frame);
    f.blobs.List.clear();
    tCurseBlob& b = f.spell(x, y);
    b.scale = 1, b.angle = degrees, b.Frame = frame;
    platform::seedRandom(7);
    const platform::Pixmap drawn = shot([&] { f.blobs.Draw(nullptr, {}); });
    platform::seedRandom(7);
    const float flicker = platform::randomFloatBetween(0.75f, 1);
    const auto paint = [&](float turn) {
      platform::setBlendMode(platform::BlendMode::Light);
      platform::setDrawColor(255, 255, 160);
      platform::setDrawAlpha(flicker);
      platform::setDrawRotation(turn);
    };
    const platform::ImagePtr copy = platform::turnedImage(f.blobs.imgCurseBlob, frame, 2 * std::round(degrees / 2), 1);
    const platform::Pixmap copied = shot([&] {
      paint(0);
      platform::drawImage(copy, std::round(x), std::round(y));
    });
    const platform::Pixmap turned = shot([&] {
      paint(degrees);
      platform::drawImage(f.blobs.imgCurseBlob, x, y, frame);
    });
    platform::setDrawState(platform::DrawState{});
    EXPECT_TRUE(drawn.pixels() == copied.pixels());
    const double apart = meanDifferenceAround(drawn, turned, static_cast<int>(x), static_cast<int>(y), 64);
    EXPECT_LT(apart, 1.5);
    EXPECT_GT(meanDifferenceAround(turned, shot([] {}), static_cast<int>(x), static_cast<int>(y), 64), 10 * apart);
  }
  platform::closeDisplay();
}

TEST(CurseBlobs, BlobOnTheRightEdgeTurnsBackOnItsFirstStep) {
  Field f;
  tCurseBlob& b = f.drifting(static_cast<float>(f.blobs.borderRight), 300);
  b.xSpeed = 2;
  b.ySpeed = 2;
  f.blobs.Update();
  EXPECT_LT(b.xSpeed, 0);
  EXPECT_GT(b.ySpeed, 0);
}

// A blob's speed is drawn between MINSPEED and MAXSPEED along one of the four diagonals: a negative
// speed sends it along the opposite one, and it bounces off the box as any blob does.
TEST(CurseBlobs, ANegativeSpeedDriftsAlongTheOppositeDiagonal) {
  for (int seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    auto drawn = [&](float speed) {
      Field f;
      level::tCurseParameters p = params(20, 0.75f);
      p.minSpeed = p.maxSpeed = speed;
      f.blobs.setParameters(p);
      platform::seedRandom(seed);
      const tCurseBlob b = f.blobs.add(400, 300, false, false);
      return std::pair{b.xSpeed, b.ySpeed};
    };
    const auto [x, y] = drawn(2);
    const auto [xBack, yBack] = drawn(-2);
    EXPECT_FLOAT_EQ(xBack, -x);
    EXPECT_FLOAT_EQ(yBack, -y);
    EXPECT_NEAR(xBack * xBack + yBack * yBack, 4, 1e-3);
  }
  Field f;
  tCurseBlob& b = f.drifting(static_cast<float>(f.blobs.borderLeft), 300);
  b.xSpeed = -2;
  f.blobs.Update();
  EXPECT_GT(b.xSpeed, 0);
}

// Burning, dying, removal: counters back to 0 and the arcs gone with their owners.
void burnOut(Field& f) {
  for (int step = 0; step < 500 && !f.blobs.List.empty(); ++step) {
    ++f.blobs.ticks;
    f.blobs.Update();
    EXPECT_GE(f.blobs.numBurningBlobs, 0);
    EXPECT_GE(f.blobs.numDyingBlobs, 0);
    EXPECT_GE(f.blobs.numSpellBlobs, 0);
  }
  EXPECT_TRUE(f.blobs.List.empty());
  EXPECT_EQ(f.blobs.numBurningBlobs, 0);
  EXPECT_EQ(f.blobs.numDyingBlobs, 0);
  EXPECT_EQ(f.blobs.numSpellBlobs, 0);
  EXPECT_TRUE(f.electric->List.empty());
  EXPECT_FALSE(f.blobs.reactionRunning());
}

TEST(CurseBlobs, ReactionBurnsOutAndTakesItsArcs) {
  Field f;
  f.spell(100, 100);
  f.drifting(115, 100);
  f.blobs.Update();
  ASSERT_EQ(f.electric->List.size(), 1u);
  burnOut(f);
  EXPECT_EQ(f.blobs.numBlobsKilled, 1);
}

TEST(CurseBlobs, CountersStayTrueWhenAllBlobsAreKilledAfterAWin) {
  Field f;
  f.spell(100, 100);
  f.drifting(115, 100);
  f.drifting(400, 400);
  f.drifting(500, 400);
  f.blobs.Update();
  f.blobs.killAllBlobs();
  EXPECT_EQ(f.blobs.numBurningBlobs, 3);
  burnOut(f);
}

TEST(CurseBlobs, RestartGivesAFreshFieldAndZeroCounters) {
  Field f(6, 0.5f);
  f.blobs.createBlobs(6);
  const int firstId = f.blobs.List.back().blobID;
  f.spell(100, 100);
  f.drifting(115, 100);
  f.blobs.Update();
  f.blobs.restart();
  EXPECT_EQ(f.blobs.List.size(), 6u);
  EXPECT_GT(f.blobs.List.front().blobID, firstId);
  for (const tCurseBlob& b : f.blobs.List) {
    EXPECT_EQ(b.Status, BLOB_DRIFTING);
    EXPECT_GE(b.x, f.blobs.borderLeft);
    EXPECT_LE(b.x, f.blobs.borderRight);
  }
  EXPECT_EQ(f.blobs.numBlobsKilled + f.blobs.numBurningBlobs + f.blobs.numDyingBlobs + f.blobs.numSpellBlobs, 0);
}

TEST(CurseLevelFile, CustomSectionMustBeThereAndClosed) {
  struct Case {
    std::vector<std::string> lines;
    bool ok;
  };
  const Case cases[] = {
      {{"NUMBLOBS:20", " [custom] ", "anything", "[ / Custom ]"}, true},
      {{"[CUSTOM]", "[/CUSTOM]"}, true},
      {{"NUMBLOBS:20"}, false},
      {{"[CUSTOM]", "x"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    if (c.ok) {
      EXPECT_NO_THROW(checkCurseSection(c.lines, "leveldata/level19.bin"));
      continue;
    }
    try {
      checkCurseSection(c.lines, "leveldata/level19.bin");
      ADD_FAILURE() << "accepted";
    } catch (const level::tLevelFileError& e) {
      EXPECT_EQ(e.file(), "leveldata/level19.bin");
      EXPECT_EQ(e.key(), "[CUSTOM]");
      EXPECT_EQ(e.line(), c.lines.empty() || c.lines[0] == "NUMBLOBS:20" ? 0 : 1);
    }
  }
}

TEST(CurseLevelFile, ValuesOutsideTheirRangesAreRejected) {
  auto with = [](auto change) {
    auto p = params(20, 0.75f);
    p.blobsize = 0.5f;
    change(p);
    level::tLevelParameters level;
    level.curse = p;
    return checkCurseValues(level);
  };
  using P = level::tCurseParameters;
  EXPECT_EQ(with([](P&) {}), "");
  EXPECT_EQ(with([](P& p) { p.blobsize = 1; }), "");      // 20 blobs of 1
  EXPECT_EQ(with([](P& p) { p.blobsize = -0.5f; }), "");  // mirrored
  // A cast among 150 blobs of 1: in the 800 x 600 play area about 900 arcs, packed in 200 x 200 all
  // 11,325 pairs.
  EXPECT_EQ(with([](P& p) { p.numCurseBlobs = 150, p.blobsize = 1; }), "");
  const auto packed = [&](int blobs) {
    auto p = params(blobs, 0.75f);
    p.blobsize = 1;
    level::tLevelParameters level;
    level.curse = p;
    level.gameFrame.Width = level.gameFrame.Height = 200;
    return checkCurseValues(level);
  };
  EXPECT_EQ(packed(100), "");
  EXPECT_NE(packed(150).find("a cast among them all"), std::string::npos);
  EXPECT_EQ(with([](P& p) { p.numCurseBlobs = 2, p.blobsize = 2; }), "");  // drops to size 1 alight
  EXPECT_EQ(with([](P& p) { p.numCurseBlobs = 0; }), "");                  // none to clear: won on the first step
  EXPECT_EQ(with([](P& p) { p.percentRequired = 1.5f; }), "");             // fails once the charges are spent
  EXPECT_EQ(with([](P& p) { p.percentRequired = -0.1f; }), "");            // none to clear
  EXPECT_NE(with([](P& p) { p.percentRequired = 2e6f; }), "");
  EXPECT_EQ(with([](P& p) { p.spellCastsRemaining = -1; }), "");      // no spell: fails on the first step
  EXPECT_EQ(with([](P& p) { p.minSpeed = 3, p.maxSpeed = 1; }), "");  // drawn between them either way
  EXPECT_EQ(with([](P& p) { p.blobsize = 0; }), "");                  // blobs not seen
  EXPECT_EQ(with([](P& p) { p.spellCastsRemaining = 0; }), "");       // fails on the first step
  EXPECT_EQ(with([](P& p) { p.numCurseBlobs = 1; }), "");             // none to clear: won on the first step
  EXPECT_EQ(with([](P& p) { p.blobsize = 20; }), "");                 // 20 over the whole screen, drawn as asked
  EXPECT_NE(with([](P& p) { p.numCurseBlobs = 60, p.blobsize = 20; }).find("drawing them"), std::string::npos);
  EXPECT_NE(with([](P& p) { p.numCurseBlobs = 100001; }), "");
  EXPECT_EQ(with([](P& p) { p.minSpeed = 0.5f, p.maxSpeed = 1.8f; }), "");
}

}  // namespace
}  // namespace games
