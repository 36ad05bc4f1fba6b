#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/image.h"
#include "platform/soft_canvas.h"
#include "platform/soft_draw_list.h"

#if defined(__SANITIZE_ADDRESS__)
#define QH_DISPLAY_TEST_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QH_DISPLAY_TEST_LEAKS 1
#endif
#endif
#ifdef QH_DISPLAY_TEST_LEAKS
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb rgbAt(const Pixmap& p, int x, int y) {
  std::uint32_t v = p.pixel(x, y);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}
::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// A headless 800 x 600 display, cleared to grey 100, with the drawing state reset.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setHeadless(true);
    ASSERT_TRUE(openDisplay(800, 600, 0, 60, 0));
    setVirtualCanvasSize(800, 600);
    setDrawState(DrawState{});
    setClearColor(100, 100, 100);
    clearScreen();
  }
  void TearDown() override {
    setDrawState(DrawState{});
    setClearColor(0, 0, 0);
    closeDisplay();
  }
  static Pixmap frame() {
    presentFrame(0);
    return captureFrame();
  }
};

TEST_F(DisplayTest, OpensHeadlessWithTheSoftwareRendererAndKeepsTheViewport) {
  EXPECT_EQ(rendererName(), "software");
  EXPECT_EQ(displayWidth(), 800);
  EXPECT_EQ(displayDepth(), 0);
  EXPECT_EQ(virtualWidth(), 800);
  EXPECT_EQ(viewport().virtualHeight, 600);
  ASSERT_GT(countDisplayModes(), 0);
  EXPECT_GT(getDisplayMode(0).width, 0);
  EXPECT_EQ(getDisplayMode(countDisplayModes()).width, 0);  // out of range: an empty mode
  Pixmap shot = frame();
  ASSERT_EQ(shot.width(), 800);
  ASSERT_EQ(shot.height(), 600);
  EXPECT_EQ(shot.pixel(400, 300), 0xFF646464u);
}

TEST_F(DisplayTest, EachBlendModeCombinesAsNamed) {
  // Left half alpha 128, right half alpha 100 (below the masked threshold); colour (200, 50, 0).
  Pixmap px(8, 4, 0x80C83200u);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) px.setPixel(x, y, 0x64C83200u);
  ImagePtr img = imageFromPixmap(px, ImageFlags::None);
  struct Case {
    BlendMode mode;
    Rgb left, right;
  };
  const Case cases[] = {
      {BlendMode::Solid, {200, 50, 0}, {200, 50, 0}},       {BlendMode::Alpha, {150, 75, 50}, {139, 80, 61}},
      {BlendMode::Light, {200, 125, 100}, {178, 120, 100}}, {BlendMode::Shade, {89, 60, 50}, {92, 68, 61}},
      {BlendMode::Masked, {200, 50, 0}, {100, 100, 100}},
  };
  int x = 10;
  for (const Case& c : cases) {
    setBlendMode(c.mode);
    drawImage(img, static_cast<float>(x), 10);
    x += 20;
  }
  Pixmap shot = frame();
  x = 10;
  for (const Case& c : cases) {
    EXPECT_TRUE(near(rgbAt(shot, x + 1, 11), c.left)) << "mode " << static_cast<int>(c.mode);
    EXPECT_TRUE(near(rgbAt(shot, x + 6, 11), c.right)) << "mode " << static_cast<int>(c.mode);
    x += 20;
  }
}

TEST_F(DisplayTest, AlphaIsClampedAndTintMultiplies) {
  ImagePtr white = imageFromPixmap(Pixmap(4, 4, 0xFFFFFFFFu), ImageFlags::None);
  setDrawAlpha(2.5f);  // above 1 draws fully
  drawImage(white, 0, 0);
  setDrawAlpha(-0.5f);  // below 0 draws nothing
  drawImage(white, 10, 0);
  setDrawAlpha(0.5f);
  setDrawColor(255, 0, 0);
  drawImage(white, 20, 0);
  EXPECT_EQ(getDrawAlpha(), 0.5f);
  setBlendMode(BlendMode::Shade);  // a half-faded multiply by (255, 0, 0): half of red's effect
  drawImage(white, 30, 0);
  Pixmap shot = frame();
  EXPECT_TRUE(near(rgbAt(shot, 1, 1), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 11, 1), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 21, 1), {177, 50, 50}));
  EXPECT_TRUE(near(rgbAt(shot, 31, 1), {100, 50, 50}));
}

TEST_F(DisplayTest, RotationScaleAndMirrorActAboutTheHandle) {
  ImagePtr bar = imageFromPixmap(Pixmap(20, 10, 0xFFFFFFFFu), ImageFlags::None);
  setDrawRotation(90);  // clockwise: the bar's length now points down, its height to the left
  drawImage(bar, 100, 100);
  setDrawRotation(0);
  setDrawScale(-1, 2);  // mirrored left of the handle, twice as tall
  drawImage(bar, 300, 100);
  setImageHandle(bar, 10, 5);
  setDrawScale(0.5f, 0.5f);
  drawImage(bar, 500, 100);
  Pixmap shot = frame();
  EXPECT_TRUE(near(rgbAt(shot, 95, 110), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 110, 95), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 101, 110), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 285, 117), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 305, 105), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 285, 121), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 496, 98), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 494, 98), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 500, 103), {100, 100, 100}));
}

// Shapes follow every rotation change, sprites drawn in between or not.
TEST_F(DisplayTest, TurnedShapesFollowEachRotationChange) {
  ImagePtr dot = imageFromPixmap(Pixmap(2, 2, 0xFFFFFFFFu), ImageFlags::None);
  setDrawColor(255, 255, 255);
  setDrawRotation(90);  // a 20 x 4 bar pointing down, its height to the left
  drawRect(100, 200, 20, 4);
  setDrawRotation(45);
  drawImage(dot, 10, 10);
  setDrawRotation(0);
  drawRect(300, 200, 20, 4);
  setDrawRotation(90);
  drawRect(500, 200, 20, 4);
  Pixmap shot = frame();
  for (const int x : {100, 500}) {
    EXPECT_TRUE(near(rgbAt(shot, x - 2, 215), {255, 255, 255})) << x;
    EXPECT_TRUE(near(rgbAt(shot, x + 10, 202), {100, 100, 100})) << x;
  }
  EXPECT_TRUE(near(rgbAt(shot, 315, 202), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 298, 215), {100, 100, 100}));
}

TEST_F(DisplayTest, DegenerateTransformsDrawNothingAndDoNotFail) {
  ImagePtr img = imageFromPixmap(Pixmap(8, 8, 0xFFFFFFFFu), ImageFlags::None);
  const float weird[][3] = {{NAN, 1, 0}, {1, INFINITY, 0}, {0, 1, 0}, {1e6f, 1e6f, 10}, {1, 1, NAN}};
  for (const auto& w : weird) {
    setDrawScale(w[0], w[1]);
    setDrawRotation(w[2]);
    drawImage(img, 400, 300);
  }
  EXPECT_TRUE(near(rgbAt(frame(), 400, 300), {100, 100, 100}));
}

TEST_F(DisplayTest, StretchedAndSubRectDrawsScaleWithTheHandle) {
  Pixmap two(2, 1, 0xFFFF0000u);
  two.setPixel(1, 0, 0xFF0000FFu);
  ImagePtr img = imageFromPixmap(two, ImageFlags::None);
  setImageHandle(img, 0, 1);  // bottom-left corner
  setDrawScale(2, 1);
  drawImageRect(img, 100, 100, 20, 10);  // 40 x 10 above (100, 100)
  setDrawScale(1, 1);
  setImageHandle(img, 0, 0);
  drawSubImageRect(img, 200, 100, 10, 10, 1, 0, 1, 1);  // the blue pixel only
  Pixmap shot = frame();
  EXPECT_TRUE(near(rgbAt(shot, 101, 95), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(shot, 138, 95), {0, 0, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 141, 95), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 101, 101), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 205, 105), {0, 0, 255}));
}

// A button drawn the way the GUI draws one (end caps at the scale, a middle stretched between
// them) at scales that put the joins between pixels: the pieces meet with no gap showing the grey
// behind them.
TEST_F(DisplayTest, PiecesDrawnEdgeToEdgeAtAFractionalScaleLeaveNoSeam) {
  ImagePtr pieces = createImage(16, 12, 3, ImageFlags::Filtered);
  for (int f = 0; f < 3; ++f) {
    Pixmap* p = lockImage(pieces, f);
    *p = Pixmap(16, 12, 0xFFFFFFFFu);
    unlockImage(pieces, f);
  }
  for (const float scale : {1.37f, 0.83f, 1.5f, 0.6f}) {
    for (const float left : {10.3f, 10.7f, 11.5f}) {
      clearScreen();
      setDrawScale(scale, scale);
      const float cap = 16 * scale;
      const float middle = 41 * scale;
      drawImage(pieces, left, 100, 0);
      drawImageRect(pieces, left + cap, 100, 41, 12, 1);  // 41 x 12 times the scale
      drawImage(pieces, left + cap + middle, 100, 2);
      const Pixmap shot = frame();
      const int first = static_cast<int>(std::ceil(left));
      const int last = static_cast<int>(left + 2 * cap + middle) - 1;
      for (int x = first; x <= last; ++x) {
        ASSERT_TRUE(near(rgbAt(shot, x, 104), {255, 255, 255})) << "scale " << scale << " left " << left << " x " << x;
      }
    }
  }
}

// Scaled draws on the software renderer come from a copy scaled once (from the second draw at a
// size on), filtered or not: every draw shows the same pixels as the first, sampled one, and a
// repainted frame shows its new pixels.
TEST_F(DisplayTest, RepeatedScaledDrawsShowTheSamePixelsAndFollowARepaint) {
  Pixmap gradient(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) gradient.setPixel(x, y, 0xC0000000u | (x * 2) << 16 | (y * 2) << 8 | 40);
  for (const ImageFlags flags : {ImageFlags::Filtered, ImageFlags::None}) {
    SCOPED_TRACE(flags == ImageFlags::Filtered ? "filtered" : "unfiltered");
    ImagePtr img = imageFromPixmap(gradient, flags);
    const auto draw = [&] {
      clearScreen();
      setBlendMode(BlendMode::Alpha);
      setDrawAlpha(0.7f);
      setDrawColor(255, 220, 200);
      setDrawScale(100.0f / 128, 100.0f / 128);
      drawImage(img, 20.4f, 30.6f);
      drawImageRect(img, 300, 30, 192, 150);
      drawSubImageRect(img, 500.5f, 30, 90, 70, 16, 16, 64, 64);
      return frame();
    };
    const Pixmap first = draw();
    EXPECT_EQ(draw().pixels(), first.pixels());
    EXPECT_EQ(draw().pixels(), first.pixels());
    EXPECT_EQ(img->frameSlot(0).soft->scaled.size(), 3u);
    EXPECT_FALSE(near(rgbAt(first, 60, 70), {100, 100, 100}));
    *lockImage(img) = Pixmap(128, 128, 0xFF00FF00u);
    unlockImage(img);
    const Pixmap repainted = draw();
    EXPECT_TRUE(near(rgbAt(repainted, 60, 70), {30, 184, 30}, 3));
    EXPECT_TRUE(near(rgbAt(repainted, 400, 100), {30, 184, 30}, 3));
    EXPECT_EQ(draw().pixels(), repainted.pixels());
  }
}

// A picture zooming a pixel every few presents keeps one scaled copy, not one per size it passed
// through; a picture drawn at two sizes in each present keeps both.
TEST_F(DisplayTest, AZoomingPictureKeepsOneScaledCopy) {
  ImagePtr img = imageFromPixmap(Pixmap(64, 64, 0xFF3080C0u), ImageFlags::Filtered);
  const auto copies = [&] {
    const auto& soft = img->frameSlot(0).soft;
    return soft ? soft->scaled.size() : std::size_t{0};
  };
  setBlendMode(BlendMode::Solid);
  for (int size = 80; size < 90; ++size) {
    for (int n = 0; n < 3; ++n) {
      drawImageRect(img, 10, 10, static_cast<float>(size), static_cast<float>(size));
      presentFrame(0);
    }
    EXPECT_EQ(copies(), 1u) << "at " << size;
  }
  for (int n = 0; n < 3; ++n) {
    drawImageRect(img, 10, 10, 90, 90);
    drawImageRect(img, 200, 10, 120, 120);
    presentFrame(0);
  }
  EXPECT_EQ(copies(), 2u);
  // Scaled past any canvas (a glow at a huge scale), it is drawn as it stands, with no copy.
  ImagePtr huge = imageFromPixmap(Pixmap(64, 64, 0xFF3080C0u), ImageFlags::Filtered);
  for (int n = 0; n < 3; ++n) {
    drawImageRect(huge, -3000, -3000, 7000, 7000);
    presentFrame(0);
  }
  drawImageRect(huge, -3000, -3000, 7000, 7000);
  EXPECT_TRUE(near(rgbAt(frame(), 400, 300), {48, 128, 192}, 3));
  const auto& soft = huge->frameSlot(0).soft;
  EXPECT_EQ(soft ? soft->scaled.size() : std::size_t{0}, 0u);
  // Scaled off the canvas, nothing of it shows and it makes no copy.
  ImagePtr away = imageFromPixmap(Pixmap(64, 64, 0xFF3080C0u), ImageFlags::Filtered);
  for (int n = 0; n < 3; ++n) {
    drawImageRect(away, 900, 10, 800, 800);
    drawImageRect(away, -800, 10, 800, 800);
    presentFrame(0);
  }
  const auto& awaySoft = away->frameSlot(0).soft;
  EXPECT_EQ(awaySoft ? awaySoft->scaled.size() : std::size_t{0}, 0u);
}

TEST_F(DisplayTest, ClipRectLimitsDrawingAndTheOriginOffsetsIt) {
  setClipRect(10, 10, 20, 20);
  setDrawColor(255, 255, 255);
  drawRect(0, 0, 100, 100);
  setClipRect(0, 0, 800, 600);
  setDrawOrigin(50, 60);
  drawRect(100, 100, 4, 4);
  EXPECT_EQ(getDrawOrigin().x, 50);
  Pixmap shot = frame();
  EXPECT_TRUE(near(rgbAt(shot, 5, 5), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 15, 15), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 29, 29), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 31, 31), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(shot, 151, 161), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(shot, 101, 101), {100, 100, 100}));
}

TEST_F(DisplayTest, ShapesAndTextDraw) {
  setDrawColor(0, 255, 0);
  drawOval(100, 100, 40, 20);
  drawLine(300, 100, 340, 100);
  drawText("Level 12", 400, 100);
  Pixmap shot = frame();
  EXPECT_TRUE(near(rgbAt(shot, 120, 110), {0, 255, 0}));
  EXPECT_TRUE(near(rgbAt(shot, 101, 101), {100, 100, 100}));  // outside the ellipse's corner
  EXPECT_TRUE(near(rgbAt(shot, 320, 100), {0, 255, 0}));
  int lit = 0;
  for (int y = 100; y < 100 + textHeight(); ++y)
    for (int x = 400; x < 400 + textWidth("Level 12"); ++x) lit += rgbAt(shot, x, y).g == 255;
  EXPECT_GT(lit, 40);
  EXPECT_EQ(textWidth("Level 12"), 48);
}

TEST_F(DisplayTest, ImagesLoadedBeforeOpenSurviveAReopenAndPaintedFramesShow) {
  closeDisplay();
  ImagePtr img = imageFromPixmap(Pixmap(4, 4, 0xFF00FF00u), ImageFlags::Dynamic);
  ASSERT_TRUE(openDisplay(800, 600));
  drawImage(img, 10, 10);
  EXPECT_TRUE(near(rgbAt(frame(), 11, 11), {0, 255, 0}));
  closeDisplay();
  ASSERT_TRUE(openDisplay(640, 480));  // the canvas stays 800 x 600, letterboxed
  EXPECT_EQ(displayWidth(), 640);
  EXPECT_EQ(virtualWidth(), 800);
  lockImage(img)->setPixel(1, 1, 0xFFFF0000u);
  unlockImage(img);
  clearScreen();
  drawImage(img, 10, 10);
  Pixmap shot = frame();
  EXPECT_EQ(shot.width(), 800);
  EXPECT_TRUE(near(rgbAt(shot, 10, 10), {0, 255, 0}));
  EXPECT_TRUE(near(rgbAt(shot, 11, 11), {255, 0, 0}));
  EXPECT_FLOAT_EQ(viewport().scale(), 0.8f);
}

TEST_F(DisplayTest, AResizedWindowUpdatesTheViewportAtTheNextPresent) {
  SDL_SetWindowSize(displayWindow(), 1600, 600);
  presentFrame(0);
  EXPECT_EQ(displayWidth(), 1600);
  EXPECT_FLOAT_EQ(viewport().scale(), 1.0f);
  EXPECT_FLOAT_EQ(viewport().offsetX(), 400.0f);
  EXPECT_FLOAT_EQ(displayToVirtual(400, 10).x, 0.0f);
  EXPECT_EQ(captureFrame().width(), 800);
}

TEST_F(DisplayTest, PresentAdvancesTheVirtualClockThenCallsTheHook) {
  useVirtualClock(true);
  const int t0 = millisecondsSinceStart();
  int calls = 0;
  int seenAt = -1;
  setPresentHook([&] {
    ++calls;
    seenAt = millisecondsSinceStart();
  });
  presentFrame(1);
  setPresentHook(nullptr);
  presentFrame(1);
  useVirtualClock(false);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenAt, t0 + 16);
}

// Draws are carried out at the present, in bands when the work is there: what a frame showed when
// drawn is what the present shows, though the frame was repainted, painted while locked, freed,
// or had its scaled and edged copies remade in between; and the banded present matches drawing
// each piece at once.
TEST_F(DisplayTest, DrawsShowTheirFramesAsTheyWereWhenDrawn) {
  const auto solid = [](std::uint32_t colour) { return imageFromPixmap(Pixmap(40, 40, colour), ImageFlags::Filtered); };
  const auto scene = [&](bool eachAtOnce) {
    const auto drawn = [&] {
      if (eachAtOnce) flushDrawing();
    };
    clearScreen();
    Pixmap ramp(64, 64);
    for (int i = 0; i < 64 * 64; ++i) ramp.data()[i] = 0x80000000u | static_cast<std::uint32_t>(i) * 2654435761u >> 8;
    ImagePtr picture = imageFromPixmap(ramp, ImageFlags::Filtered);
    setDrawScale(14, 9);  // enough work to draw in bands
    drawImage(picture, 0, 0);
    drawn();
    setDrawScale(1, 1);
    ImagePtr repainted = solid(0xFFFF0000u);
    drawImage(repainted, 10, 10);
    drawn();
    *lockImage(repainted) = Pixmap(40, 40, 0xFF00FF00u);
    unlockImage(repainted);
    drawImage(repainted, 60, 10);
    drawn();
    ImagePtr painted = solid(0xFF0000FFu);
    Pixmap* pixels = lockImage(painted);
    drawImage(painted, 110, 10);
    drawn();
    std::fill(pixels->pixels().begin(), pixels->pixels().end(), 0xFFFFFF00u);
    unlockImage(painted);
    ImagePtr freed = solid(0xFF00FFFFu);
    drawImage(freed, 160, 10);
    drawn();
    freed.reset();
    // Scaled copies made, dropped past the most a frame keeps, and remade; edged copies of many
    // turned regions, their vector growing under the recorded draws.
    for (int size = 30; size < 38; ++size) {
      for (int n = 0; n < 2; ++n) {
        drawImageRect(picture, static_cast<float>(size * 20 - 400), 60.0f + n * 80, static_cast<float>(size),
                      static_cast<float>(size + 3));
        drawn();
      }
    }
    setDrawRotation(27);
    for (int i = 0; i < 80; ++i) {
      drawSubImageRect(picture, static_cast<float>(i % 20) * 40, 250.0f + static_cast<float>(i / 20) * 80, 30, 30,
                       static_cast<float>(i % 9), static_cast<float>(i % 7), 20, 24);
      drawn();
    }
    setDrawRotation(0);
    return frame();
  };
  soft::setCanvasBandThreads(1);
  const Pixmap atOnce = scene(true);
  soft::setCanvasBandThreads(4);
  const Pixmap banded = scene(false);
  soft::setCanvasBandThreads(0);
  EXPECT_TRUE(near(rgbAt(banded, 20, 20), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(banded, 70, 20), {0, 255, 0}));
  EXPECT_TRUE(near(rgbAt(banded, 120, 20), {0, 0, 255}));
  EXPECT_TRUE(near(rgbAt(banded, 170, 20), {0, 255, 255}));
  EXPECT_EQ(banded.pixels(), atOnce.pixels());
}

// captureFrame shows the last presented frame while the next one is drawn and carried out: one
// begun by a clear (whose draws land on another buffer), one by a picture over the whole canvas,
// and one drawn over what the canvas holds.
TEST_F(DisplayTest, CaptureShowsThePresentedFrameWhileTheNextIsDrawn) {
  const auto solid = [](int w, int h, std::uint32_t colour) {
    return imageFromPixmap(Pixmap(w, h, colour), ImageFlags::Filtered);
  };
  const ImagePtr red = solid(40, 40, 0xFFFF0000u), cover = solid(800, 600, 0xFF0000FFu);
  drawImage(red, 10, 10);
  const Pixmap first = frame();
  ASSERT_TRUE(near(rgbAt(first, 20, 20), {255, 0, 0}));

  clearScreen();
  drawImage(red, 300, 300);
  flushDrawing();
  EXPECT_EQ(captureFrame().pixels(), first.pixels());
  EXPECT_TRUE(near(rgbAt(captureCanvas(), 20, 20), {100, 100, 100}));
  EXPECT_EQ(captureFrame().pixels(), first.pixels());
  const Pixmap second = frame();
  EXPECT_TRUE(near(rgbAt(second, 20, 20), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(second, 310, 310), {255, 0, 0}));

  drawImage(cover, 0, 0);
  drawImage(red, 500, 100);
  flushDrawing();
  EXPECT_EQ(captureFrame().pixels(), second.pixels());
  const Pixmap third = frame();
  EXPECT_TRUE(near(rgbAt(third, 310, 310), {0, 0, 255}));
  EXPECT_TRUE(near(rgbAt(third, 510, 110), {255, 0, 0}));

  drawImage(red, 700, 500);
  flushDrawing();
  EXPECT_EQ(captureFrame().pixels(), third.pixels());
  const Pixmap fourth = frame();
  Pixmap expected = third;
  for (int y = 500; y < 540; ++y)
    for (int x = 700; x < 740; ++x) expected.setPixel(x, y, fourth.pixel(x, y));
  EXPECT_TRUE(near(rgbAt(fourth, 710, 510), {255, 0, 0}));
  EXPECT_EQ(fourth.pixels(), expected.pixels());
}

// Drawn on demand, a run of frames shows the same last frame as one drawn at every present: frames
// begun by a clear and dropped unseen, one drawn over a frame still pending, one over a carried-out
// frame, a picture released while a frame is pending, and a frame still pending when the next one's
// draws are carried out (the capture shows the presented frame, the canvas both).
TEST_F(DisplayTest, FramesDrawnOnDemandEndOnTheSameFrame) {
  const auto solid = [](int w, int h, std::uint32_t colour) {
    return imageFromPixmap(Pixmap(w, h, colour), ImageFlags::Filtered);
  };
  const auto play = [&](bool onDemand) {
    setDrawOnDemand(onDemand);
    std::vector<Pixmap> seen;
    ImagePtr red = solid(40, 40, 0xFFFF0000u);
    const ImagePtr blue = solid(30, 30, 0xFF0000FFu);
    for (int i = 0; i < 3; ++i) {
      clearScreen();
      drawImage(red, 10 + 50 * i, 10);
      presentFrame(0);
    }
    drawImage(blue, 300, 300);  // over the pending frame: both are drawn
    presentFrame(0);
    seen.push_back(captureFrame());
    clearScreen();
    drawImage(red, 400, 100);
    presentFrame(0);
    red.reset();  // released while its frame is pending
    drawImage(blue, 500, 500);
    presentFrame(0);
    seen.push_back(captureFrame());
    clearScreen();
    drawImage(blue, 20, 400);
    presentFrame(0);
    seen.push_back(captureFrame());
    clearScreen();
    drawImage(blue, 600, 100);
    presentFrame(0);
    drawImage(blue, 650, 150);  // the next frame, carried out before it is presented
    flushDrawing();
    seen.push_back(captureFrame());
    seen.push_back(captureCanvas());
    setDrawOnDemand(false);
    return seen;
  };
  const std::vector<Pixmap> onDemand = play(true), always = play(false);  // nothing kept from the other run
  ASSERT_EQ(always.size(), onDemand.size());
  for (std::size_t i = 0; i < always.size(); ++i)
    EXPECT_EQ(onDemand[i].pixels(), always[i].pixels()) << "capture " << i;
  EXPECT_TRUE(near(rgbAt(onDemand[0], 120, 20), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(onDemand[0], 310, 310), {0, 0, 255}));
  EXPECT_TRUE(near(rgbAt(onDemand[1], 410, 110), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(onDemand[1], 510, 510), {0, 0, 255}));
  EXPECT_TRUE(near(rgbAt(onDemand[2], 410, 110), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(onDemand[3], 610, 110), {0, 0, 255}));
  EXPECT_TRUE(near(rgbAt(onDemand[3], 660, 160), {100, 100, 100}));
  EXPECT_TRUE(near(rgbAt(onDemand[4], 660, 160), {0, 0, 255}));
}

// A frame of more draws than the canvas lists at once is carried out in slices as it is drawn: the
// draws keep their order across slices, the first slice's land on the frame begun by the clear, and
// the presented frame stays as it was until the next present.
TEST_F(DisplayTest, AFrameOfVeryManyDrawsKeepsItsOrderAndThePresentedFrame) {
  const ImagePtr red = imageFromPixmap(Pixmap(40, 40, 0xFFFF0000u), ImageFlags::Filtered);
  drawImage(red, 10, 10);
  const Pixmap first = frame();
  clearScreen();
  setDrawColor(255, 255, 0);
  drawRect(300, 300, 10, 10);
  constexpr int kDraws = 3 * 100000 + 1;  // the last one red
  for (int i = 0; i < kDraws; ++i) {
    setDrawColor(i % 3 == 0 ? 255 : 0, i % 3 == 1 ? 255 : 0, i % 3 == 2 ? 255 : 0);
    drawRect(100, 100, 20, 20);
    if (i % 2 == 0) drawLine(500, 500, 520, 500);
  }
  EXPECT_EQ(captureFrame().pixels(), first.pixels());
  const Pixmap drawn = frame();
  EXPECT_TRUE(near(rgbAt(drawn, 110, 110), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(drawn, 305, 305), {255, 255, 0}));
  EXPECT_TRUE(near(rgbAt(drawn, 510, 500), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(drawn, 20, 20), {100, 100, 100}));
}

// Opening a window through OpenGL loads the GL driver, which keeps memory of its own for the rest
// of the process: none of it may reach the leak report, which must stay clean without suppressions
// or slow unwinding.
TEST(DisplayLeaks, OpensAndClosesThroughOpenGlLeaveNoLeak) {
#ifndef QH_DISPLAY_TEST_LEAKS
  GTEST_SKIP() << "needs LeakSanitizer";
#else
  closeDisplay();
  setHeadless(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  std::string renderer;
  for (int i = 0; i < 3; ++i) {
    if (!openDisplay(640 + 80 * i, 480, 0, 60, 0)) break;
    renderer = rendererName();
    closeDisplay();
  }
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (renderer != "opengl") GTEST_SKIP() << "no OpenGL renderer here (" << renderer << ")";
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks listed above";
#endif
}

TEST(DisplayClosed, DrawingWithoutADisplayDoesNothingAndNoneImagesAreSkipped) {
  closeDisplay();
  drawImage(nullptr, 0, 0);
  drawRect(0, 0, 10, 10);
  drawText("x", 0, 0);
  EXPECT_TRUE(captureFrame().empty());
  setBlendMode(static_cast<BlendMode>(9));  // unknown modes fall back to alpha blending
  EXPECT_EQ(getBlendMode(), BlendMode::Alpha);
  DrawState saved = getDrawState();
  setDrawScale(2, 3);
  setDrawState(saved);
  EXPECT_EQ(getDrawScale().y, 1);
}

// The scope puts back every part of the state, on restore and however the scope ends.
TEST(DisplayClosed, DrawStateScopePutsTheWholeStateBack) {
  setDrawState(DrawState{});
  setDrawColor(10, 20, 30);
  const auto changeAll = [] {
    setBlendMode(BlendMode::Solid);
    setDrawAlpha(0.5f);
    setDrawColor(1, 2, 3);
    setDrawRotation(45);
    setDrawScale(2, 3);
    setDrawOrigin(5, 6);
  };
  const auto isBefore = [] {
    const DrawState s = getDrawState();
    return s.blend == BlendMode::Alpha && s.alpha == 1 && s.color.r == 10 && s.color.g == 20 && s.color.b == 30 &&
           s.rotation == 0 && s.scaleX == 1 && s.scaleY == 1 && s.originX == 0 && s.originY == 0;
  };
  {
    const DrawStateScope scope;
    changeAll();
    scope.restore();
    EXPECT_TRUE(isBefore());
    changeAll();
  }
  EXPECT_TRUE(isBefore());
  try {
    const DrawStateScope scope;
    changeAll();
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(isBefore());
  setDrawState(DrawState{});
}

}  // namespace
}  // namespace platform
