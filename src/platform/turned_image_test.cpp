#include "platform/turned_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <utility>

#include "platform/display.h"

namespace platform {
namespace {

// A picture with a soft, coloured, partly transparent pattern, so that filtering and alpha show.
ImagePtr pattern(int w, int h) {
  Pixmap p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = (x + y) % 5 == 0 ? 0 : 80 + (x * 37 + y * 11) % 176;
      p.setPixel(x, y,
                 a << 24 | static_cast<std::uint32_t>(x * 9 % 256) << 16 |
                     static_cast<std::uint32_t>(y * 13 % 256) << 8 | 200u);
    }
  }
  ImagePtr img = imageFromPixmap(std::move(p), ImageFlags::Filtered);
  midHandleImage(img);
  return img;
}

// `visit` of every colour channel's difference between the two frames.
template <typename Visit>
void eachDifference(const Pixmap& a, const Pixmap& b, Visit visit) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      for (int shift : {0, 8, 16}) {
        visit(std::abs(static_cast<int>((a.pixel(x, y) >> shift) & 0xFF) -
                       static_cast<int>((b.pixel(x, y) >> shift) & 0xFF)));
      }
    }
  }
}

int largestDifference(const Pixmap& a, const Pixmap& b) {
  int most = 0;
  eachDifference(a, b, [&](int d) { most = std::max(most, d); });
  return most;
}

double meanDifference(const Pixmap& a, const Pixmap& b) {
  double sum = 0;
  eachDifference(a, b, [&](int d) { sum += d; });
  return sum / (3.0 * a.width() * a.height());
}

class TurnedImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setHeadless(true);
    ASSERT_TRUE(openDisplay(800, 600, 0, 60, 0));
    setVirtualCanvasSize(800, 600);
    setDrawState(DrawState{});
    setClearColor(60, 70, 80);
  }
  void TearDown() override {
    setDrawState(DrawState{});
    setClearColor(0, 0, 0);
    closeDisplay();
  }
  // The frame after `draw`, on a cleared screen.
  template <typename Draw>
  static Pixmap shot(Draw draw) {
    clearScreen();
    draw();
    presentFrame(0);
    return captureFrame();
  }
};

TEST_F(TurnedImageTest, ACopyShowsWhatTheTurnedDrawShows) {
  const ImagePtr img = pattern(37, 22);
  struct Case {
    float degrees, scale;
    BlendMode blend;
    int tolerance;  // quarter turns at scale 1 are exact
  };
  for (const Case c :
       {Case{90, 1, BlendMode::Alpha, 0}, Case{270, 1, BlendMode::Light, 0}, Case{180, 1, BlendMode::Alpha, 0},
        Case{33, 1, BlendMode::Alpha, 2}, Case{90, 0.5f, BlendMode::Alpha, 2}, Case{-47, 1.7f, BlendMode::Light, 2}}) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees at " << c.scale);
    setBlendMode(c.blend);
    setDrawAlpha(0.8f);
    setDrawColor(255, 200, 120);
    const Pixmap direct = shot([&] {
      setDrawRotation(c.degrees);
      setDrawScale(c.scale, c.scale);
      drawImage(img, 400, 300);
      setDrawRotation(0);
      setDrawScale(1, 1);
    });
    const ImagePtr copy = turnedImage(img, 0, c.degrees, c.scale);
    ASSERT_TRUE(copy);
    const Pixmap copied = shot([&] { drawImage(copy, 400, 300); });
    EXPECT_LE(largestDifference(direct, copied), c.tolerance);
    // Cut to what shows: every edge row and column holds a visible pixel.
    const Pixmap& p = copy->framePixels(0);
    bool top = false, left = false;
    for (int x = 0; x < p.width(); ++x) top = top || p.pixel(x, 0) >> 24;
    for (int y = 0; y < p.height(); ++y) left = left || p.pixel(0, y) >> 24;
    EXPECT_TRUE(top && left);
  }
}

TEST_F(TurnedImageTest, CopiesAreMadeOnTheSecondDrawAndTheOldestGoFirst) {
  const ImagePtr img = pattern(30, 30);
  TurnedCopies copies(2);
  const auto drawAt = [&](float degrees) { return shot([&] { copies.draw(img, 200, 150, 0, degrees, 1.5f); }); };
  const Pixmap first = drawAt(20);
  EXPECT_EQ(copies.copies(), 0u);
  const Pixmap second = drawAt(20);
  EXPECT_EQ(copies.copies(), 1u);
  EXPECT_LE(largestDifference(first, second), 2);
  EXPECT_EQ(getDrawRotation(), 0);  // the draw state's turn and scale are kept
  EXPECT_EQ(getDrawScale().x, 1);
  for (float degrees : {40.0f, 40.0f, 60.0f, 60.0f}) drawAt(degrees);
  EXPECT_EQ(copies.copies(), 2u);
  copies.clear();
  EXPECT_EQ(copies.copies(), 0u);
}

TEST_F(TurnedImageTest, ATrimmedPictureDrawsTheSamePixelsTurnedAndScaled) {
  // Two frames, visible in different corners of a wide transparent margin.
  Pixmap sheet(64, 32);
  for (int y = 6; y < 14; ++y) {
    for (int x = 5; x < 20; ++x) sheet.setPixel(x, y, 0xC0FF8040u + static_cast<std::uint32_t>(x * y));
    for (int x = 40; x < 52; ++x) sheet.setPixel(x, y + 12, 0xFF20A0E0u);
  }
  const ImagePtr whole = imageStripFromPixmap(sheet, 32, 32, 0, 2, ImageFlags::Filtered);
  midHandleImage(whole);
  const ImagePtr cut = trimmedImage(whole);
  ASSERT_NE(cut, whole);
  EXPECT_EQ(cut->width(), 17);   // columns 5..19 of either frame, one more each side
  EXPECT_EQ(cut->height(), 22);  // rows 6..13 of frame 0 to 18..25 of frame 1, one more each side
  for (const auto& turn : {std::pair{0.0f, 1.0f}, std::pair{37.0f, 1.3f}}) {
    const float degrees = turn.first, scale = turn.second;
    const auto drawn = [&](const ImagePtr& img) {
      return shot([&] {
        setDrawRotation(degrees);
        setDrawScale(scale, scale);
        drawImage(img, 300, 200, 0);
        drawImage(img, 400, 200, 1);
        setDrawRotation(0);
        setDrawScale(1, 1);
      });
    };
    // (at most a rounding step apart where the sampling steps start from another corner)
    EXPECT_LE(largestDifference(drawn(whole), drawn(cut)), 1) << degrees << " degrees";
  }
  EXPECT_EQ(trimmedImage(cut), cut);  // nothing left to cut
}

// A soft wisp like the curse blobs: a bright blurred core with curling arms on a transparent
// ground, its alpha falling off over a few pixels.
ImagePtr wisp(int side) {
  Pixmap p(side, side);
  const float c = side / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c, r = std::sqrt(dx * dx + dy * dy) / c;
      const float arms = 0.5f + 0.5f * std::sin(3 * std::atan2(dy, dx) + 6 * r);
      const float a = std::clamp((1 - r) * (0.6f + 0.8f * arms), 0.0f, 1.0f);
      const auto level = [&](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
      p.setPixel(x, y,
                 level(a) << 24 | level(1 - 0.4f * r) << 16 | level(0.9f - 0.6f * r) << 8 | level(0.7f + 0.3f * arms));
    }
  }
  ImagePtr img = imageFromPixmap(std::move(p), ImageFlags::Filtered);
  midHandleImage(img);
  return img;
}

// The cached copy (turn rounded to 2 degrees, placed on a whole pixel) against the exact turned
// draw, as the curse blobs are drawn: added to the screen, tinted, at half size, several on screen.
// It differs from the exact draw by no more than the exact draw changes when the wisp moves half a
// pixel each way (the most the placement moves it; a drifting blob moves 0.5 to 1.5 pixels a step).
TEST_F(TurnedImageTest, ACachedTurnDiffersFromTheExactDrawNoMoreThanHalfAPixelOfMotion) {
  const ImagePtr img = wisp(116);
  TurnCache cache(2, 1u << 20);
  setBlendMode(BlendMode::Light);
  setDrawColor(255, 255, 160);
  const std::vector<std::pair<float, float>> turns = {{0.9f, 0.5f},   {47.0f, 0.5f},  {133.3f, 0.4f},
                                                      {-71.8f, 0.5f}, {359.2f, 0.4f}, {200.5f, 1.0f}};
  const auto exact = [&](float d) {
    return shot([&] {
      for (std::size_t i = 0; i < turns.size(); ++i) {
        setDrawRotation(turns[i].first);
        setDrawScale(turns[i].second, turns[i].second);
        drawImage(img, 80.37f + 120 * static_cast<float>(i) + d, 300.71f + d);
      }
      setDrawRotation(0);
      setDrawScale(1, 1);
    });
  };
  const Pixmap cached = shot([&] {
    for (std::size_t i = 0; i < turns.size(); ++i)
      cache.draw(img, 80.37f + 120 * static_cast<float>(i), 300.71f, 0, turns[i].first, turns[i].second);
  });
  const Pixmap direct = exact(0), moved = exact(0.5f);
  const int error = largestDifference(direct, cached), motion = largestDifference(direct, moved);
  EXPECT_LE(error, motion);
  EXPECT_LE(meanDifference(direct, cached), meanDifference(direct, moved));
  EXPECT_EQ(cache.copies(), turns.size());
  EXPECT_EQ(getDrawRotation(), 0);  // the draw state's turn and scale are kept
  EXPECT_EQ(getDrawScale().x, 1);
}

TEST_F(TurnedImageTest, CachedTurnsShareAStepAndTheLeastRecentlyDrawnGoOverTheBudget) {
  const ImagePtr img = wisp(40);
  TurnCache cache(2, 3000);
  EXPECT_EQ(cache.steppedAngle(0.9f), 0);
  EXPECT_EQ(cache.steppedAngle(1.1f), 2);
  EXPECT_EQ(cache.steppedAngle(-0.9f), 0);
  EXPECT_EQ(cache.steppedAngle(-3.2f), 356);
  EXPECT_EQ(cache.steppedAngle(359.5f), 0);
  for (float degrees : {10.2f, 9.8f, 370.0f, -350.0f}) cache.draw(img, 100, 100, 0, degrees, 1);
  EXPECT_EQ(cache.copies(), 1u);  // one turn
  cache.draw(img, 100, 100, 0, 10, 0.5f);
  EXPECT_EQ(cache.copies(), 2u);  // another scale
  for (int degrees = 20; degrees < 80; degrees += 2) cache.draw(img, 100, 100, 0, static_cast<float>(degrees), 1);
  EXPECT_LE(cache.pixels(), 3000u);
  const std::size_t kept = cache.copies();
  EXPECT_LT(kept, 32u);
  cache.draw(img, 100, 100, 0, 78, 1);  // the newest is kept
  EXPECT_EQ(cache.copies(), kept);
  cache.draw(img, 100, 100, 0, 10, 0.5f);  // the oldest went
  EXPECT_EQ(cache.copies(), kept + 1);
  // Asked for ahead: each turn once, a turn a draw made first kept, none made by later draws; past
  // the budget the least recently drawn go as with copies the draws make.
  TurnCache prepared(2, 1u << 20);
  prepared.draw(img, 50, 50, 0, 93.0f, 0.5f);
  for (int degrees = 0; degrees < 360; degrees += 2)
    for (float off : {0.0f, 0.6f}) prepared.askAhead(img, 0, static_cast<float>(degrees) + off, 0.5f, BlendMode::Light);
  prepared.finishAhead();
  EXPECT_EQ(prepared.copies(), 180u);
  for (float degrees : {0.4f, 93.0f, -17.0f}) prepared.draw(img, 50, 50, 0, degrees, 0.5f);
  EXPECT_EQ(prepared.copies(), 180u);
  // A copy of more than a thirty-second of the budget is left to the draws.
  TurnCache small(2, 3000);
  const auto askEveryStep = [&](float scale) {
    for (int degrees = 0; degrees < 360; degrees += 2)
      small.askAhead(img, 0, static_cast<float>(degrees), scale, BlendMode::Light);
    small.finishAhead();
  };
  askEveryStep(1);
  EXPECT_EQ(small.copies(), 0u);
  askEveryStep(0.2f);
  EXPECT_GT(small.copies(), 0u);
  EXPECT_LE(small.pixels(), 3000u);
  // Cleared while making: the making stops.
  for (int degrees = 0; degrees < 360; degrees += 2)
    prepared.askAhead(img, 0, static_cast<float>(degrees), 0.75f, BlendMode::Light);
  prepared.clear();
  EXPECT_EQ(prepared.copies(), 0u);
  // An unfiltered picture is drawn turned as it stands, without a copy.
  cache.clear();
  const ImagePtr plain = imageFromPixmap(img->framePixels(0), ImageFlags::None);
  cache.draw(plain, 100, 100, 0, 30, 1);
  EXPECT_EQ(cache.copies(), 0u);
  // Nor is a picture whose scaled size outgrows the budget (40 x 40 at twice its size, 6,400
  // pixels): the copies kept stay.
  cache.draw(img, 100, 100, 0, 10, 0.5f);
  cache.draw(img, 100, 100, 0, 30, 2);
  EXPECT_EQ(cache.copies(), 1u);
}

TEST_F(TurnedImageTest, ACopyMadeAheadDrawsAsTheOneMadeByTheDraw) {
  const ImagePtr img = pattern(45, 31);
  // Three turns made ahead at once, a fourth asked for twice, one never drawn; each is drawn as a
  // cache without them draws it.
  TurnCache ahead(1, 1u << 20);
  for (float degrees : {17.0f, 18.4f, 200.0f, 200.0f, 301.0f}) ahead.makeAhead(img, 0, degrees, 1.7f, BlendMode::Alpha);
  EXPECT_EQ(ahead.copies(), 0u);
  for (float degrees : {17.2f, 18.0f, 199.6f}) {
    TurnCache onDemand(1, 1u << 20);
    const Pixmap expected = shot([&] { onDemand.draw(img, 120.3f, 90.6f, 0, degrees, 1.7f); });
    const Pixmap drawn = shot([&] { ahead.draw(img, 120.3f, 90.6f, 0, degrees, 1.7f); });
    EXPECT_EQ(largestDifference(drawn, expected), 0) << degrees;
  }
  EXPECT_EQ(ahead.copies(), 3u);
  ahead.makeAhead(img, 0, 17.4f, 1.7f, BlendMode::Alpha);  // already made: nothing to do
  ahead.clear();                                           // waits for the one never drawn
  EXPECT_EQ(ahead.copies(), 0u);
}

TEST_F(TurnedImageTest, CopiesAskedAheadDrawAsTheOnesMadeByTheDraw) {
  const ImagePtr img = pattern(45, 31);
  const std::vector<float> turns = {0.0f, 47.0f, 181.0f};
  for (const BlendMode blend : {BlendMode::Light, BlendMode::Alpha}) {
    setBlendMode(blend);
    TurnCache ahead(2, 1u << 20);
    for (float degrees : turns) ahead.askAhead(img, 0, degrees, 1.3f, blend);
    ahead.finishAhead();
    for (float degrees : turns) {
      TurnCache onDemand(2, 1u << 20);
      const Pixmap expected = shot([&] { onDemand.draw(img, 120.3f, 90.6f, 0, degrees, 1.3f); });
      const Pixmap drawn = shot([&] { ahead.draw(img, 120.3f, 90.6f, 0, degrees, 1.3f); });
      EXPECT_EQ(largestDifference(drawn, expected), 0) << degrees;
    }
    EXPECT_EQ(ahead.copies(), turns.size());
  }
  // A copy keeps its pixels in the form of the blend it was asked for alone; drawn with another
  // blend, the picture is drawn turned as it stands.
  TurnCache light(2, 1u << 20);
  light.askAhead(img, 0, 47.0f, 1.3f, BlendMode::Light);
  light.finishAhead();
  for (const BlendMode blend : {BlendMode::Masked, BlendMode::Shade}) {
    setBlendMode(blend);
    const Pixmap turned = shot([&] {
      setDrawRotation(47.0f);
      setDrawScale(1.3f, 1.3f);
      drawImage(img, 120.3f, 90.6f, 0);
      setDrawRotation(0);
      setDrawScale(1, 1);
    });
    const Pixmap drawn = shot([&] { light.draw(img, 120.3f, 90.6f, 0, 47.0f, 1.3f); });
    EXPECT_EQ(largestDifference(drawn, turned), 0);
  }
  setBlendMode(BlendMode::Alpha);
}

// Turning ahead off, nothing is made off the drawing thread: the draws make their copies, the
// same pixels.
TEST_F(TurnedImageTest, WithTurningAheadOffTheDrawsMakeTheCopies) {
  const ImagePtr img = pattern(45, 31);
  setTurningAhead(false);
  TurnCache cache(2, 1u << 20);
  cache.askAhead(img, 0, 47.0f, 1.3f, BlendMode::Alpha);
  cache.makeAhead(img, 0, 181.0f, 1.3f, BlendMode::Alpha);
  cache.finishAhead();
  EXPECT_EQ(cache.copies(), 0u);
  TurnCache onDemand(2, 1u << 20);
  const Pixmap expected = shot([&] { onDemand.draw(img, 120.3f, 90.6f, 0, 47.0f, 1.3f); });
  EXPECT_EQ(largestDifference(shot([&] { cache.draw(img, 120.3f, 90.6f, 0, 47.0f, 1.3f); }), expected), 0);
  EXPECT_EQ(cache.copies(), 1u);
  setTurningAhead(true);
  cache.askAhead(img, 0, 181.0f, 1.3f, BlendMode::Alpha);
  cache.finishAhead();
  EXPECT_EQ(cache.copies(), 2u);
}

// A picture that went may leave its address to a new one; the new one is turned from its own
// pixels, not from those the cache kept of the one that went.
TEST_F(TurnedImageTest, ANewPictureIsTurnedFromItsOwnPixelsNotThoseOfOneThatWent) {
  // Pictures made alike, so that a new one may take the memory of one that went.
  const auto pictureOf = [](const Pixmap& pixels) {
    ImagePtr img = createImage(pixels.width(), pixels.height(), 1, ImageFlags::Filtered);
    *img->lockFrame(0) = pixels;
    img->unlockFrame(0);
    midHandleImage(img);
    return img;
  };
  Pixmap pixels = pattern(45, 31)->framePixels(0);
  TurnCache cache(1, 4000);
  ImagePtr gone = pictureOf(pixels);
  const Image* address = gone.get();
  cache.draw(gone, 100, 100, 0, 30, 1);
  const ImagePtr other = pattern(20, 20);
  for (int degrees = 0; degrees < 20; ++degrees) cache.draw(other, 50, 50, 0, static_cast<float>(degrees), 1);
  gone.reset();                                               // its copy went over the budget, so nothing holds it now
  for (std::uint32_t& p : pixels.pixels()) p ^= 0x00FFFF00u;  // the same size, other colours
  // The allocator usually gives one of the new pictures the address of the one that went (the
  // cache must not take it for the one that went either way).
  std::vector<ImagePtr> made;
  for (int tries = 0; tries < 16 && (made.empty() || made.back().get() != address); ++tries) {
    made.push_back(pictureOf(pixels));
  }
  const ImagePtr& reused = made.back();
  TurnCache onDemand(1, 4000);
  const Pixmap expected = shot([&] { onDemand.draw(reused, 120, 90, 0, 30, 1); });
  const Pixmap drawn = shot([&] { cache.draw(reused, 120, 90, 0, 30, 1); });
  EXPECT_EQ(largestDifference(drawn, expected), 0);
}

TEST(TurnedImage, NothingToShowGivesNone) {
  const ImagePtr img = pattern(8, 8);
  EXPECT_FALSE(turnedImage(nullptr, 0, 10, 1));
  EXPECT_FALSE(turnedImage(img, 1, 10, 1));  // no such frame
  EXPECT_FALSE(turnedImage(img, 0, 10, 0));
  EXPECT_FALSE(turnedImage(img, 0, std::nanf(""), 1));
  EXPECT_FALSE(turnedImage(imageFromPixmap(Pixmap(8, 8, 0)), 0, 10, 1));  // all transparent
}

}  // namespace
}  // namespace platform
