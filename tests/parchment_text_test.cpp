// Prose on parchment (a scene's dialogue, the map's speech, the faerie's hints) drawn by the game's
// own code on the headless display and measured from the frame: the ink's contrast with the
// parchment around it, by the WCAG relative-luminance formula, and the height of its capitals.
// The bubbles are translucent and drawn here over black, the darkest thing a screen can put
// behind them, so what holds here holds on every screen. The story shows' captions, light on their
// pictures, are measured the same way against the picture behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/map_speech.h"
#include "adventure/story_show.h"
#include "services/globals.h"
#include "services/player.h"
#include "help/help_system.h"
#include "level_pack_fixture.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/image_codec.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"

namespace {

// Capitals only, so the inked rows of the line are its capital height.
constexpr const char* kCapitals = "THE HILLS OF VELLMARK";

double channel(int c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
double luminance(std::uint32_t p) {
  return 0.2126 * channel((p >> 16) & 255) + 0.7152 * channel((p >> 8) & 255) + 0.0722 * channel(p & 255);
}
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Measured {
  double parchment = 0;  // the parchment's luminance
  double ink = 0;        // the luminance of the ink where a stroke covers the pixel whole
  int capitalRows = 0;   // rows holding ink
  int inkPixels = 0;
};

// The parchment is the frame's most common lit colour. A pixel belongs to the text when it is darker
// than the parchment and parchment lies within reach of it on all four sides (so the bubble's rim
// and what is outside the bubble do not count).
Measured measure(const platform::Pixmap& frame) {
  constexpr int kReach = 12;
  const int w = frame.width(), h = frame.height();
  std::map<std::uint32_t, int> counts;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((frame.pixel(x, y) & 0xFFFFFF) != 0) ++counts[frame.pixel(x, y) & 0xFFFFFF];
  Measured m;
  if (counts.empty()) return m;
  const std::uint32_t paper =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  m.parchment = luminance(paper);
  // Parchment, or as good as: the glyphs' soft halo tints the gaps between letters a little.
  const auto isPaper = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && contrast(luminance(frame.pixel(x, y)), m.parchment) < 1.15;
  };
  const auto paperWithin = [&](int x, int y, int dx, int dy) {
    for (int k = 1; k <= kReach; ++k)
      if (isPaper(x + k * dx, y + k * dy)) return true;
    return false;
  };
  std::vector<double> text;
  int firstRow = h, lastRow = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double l = luminance(frame.pixel(x, y));
      if (l >= m.parchment || contrast(l, m.parchment) < 1.2) continue;
      if (!paperWithin(x, y, -1, 0) || !paperWithin(x, y, 1, 0) || !paperWithin(x, y, 0, -1) ||
          !paperWithin(x, y, 0, 1))
        continue;
      text.push_back(l);
      // Edge pixels a stroke covers less than about half count as parchment.
      if (contrast(l, m.parchment) >= 2.5) {
        firstRow = std::min(firstRow, y);
        lastRow = std::max(lastRow, y);
      }
    }
  }
  m.inkPixels = static_cast<int>(text.size());
  if (text.empty()) return m;
  std::sort(text.begin(), text.end());
  m.ink = text[text.size() / 20];
  m.capitalRows = lastRow - firstRow + 1;
  return m;
}

class ParchmentText : public LevelPackTest {
 protected:
  void SetUp() override {
    LevelPackTest::SetUp();
    if (IsSkipped()) return;
    harness_ = std::make_unique<platform::Harness>(platform::HarnessOptions{});
    if (!platform::displayOpen()) {
      ASSERT_TRUE(platform::openDisplay(800, 600));
    }
    ui::loadFonts();
    app::currentPlayer = std::make_shared<app::tPlayer>();
  }
  void TearDown() override {
    app::currentPlayer.reset();
    harness_.reset();
    LevelPackTest::TearDown();
  }

  // `draw` on a black screen, captured.
  static platform::Pixmap shot(const std::function<void()>& draw) {
    platform::setClearColor(0, 0, 0);
    platform::clearScreen();
    draw();
    platform::presentFrame(0);
    return platform::captureFrame();
  }

  std::unique_ptr<platform::Harness> harness_;
};

TEST_F(ParchmentText, InkStandsOutFromTheParchmentAtItsTextSize) {
  // Prose has capitals of about 12 pixels, those of 15-pixel body text in a common face; the
  // faerie's short hints about 8. Their anti-aliased edges add a row.
  const struct Drawer {
    const char* what;
    int capitals;
    std::function<void()> draw;
  } drawers[] = {
      {"a scene's dialogue", 12,
       [] {
         auto scene = adventure::tcutScene::fromLines(
             platform::stringSplit(
                 "[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]\n[WINACTION]\nACTION:2\n:4\n:0\n[/WINACTION]", "\n"),
             "test.scene");
         adventure::tDialog::Init();
         adventure::tDialog::addPhrase("1", kCapitals, 0);
         adventure::tDialog::showNextParagraph(*scene);
         adventure::tDialog::Draw(*scene);
         adventure::tDialog::Init();
       }},
      {"the map's speech", 12,
       [] {
         adventure::tMapSpeech speech;
         speech.set(kCapitals);
         speech.Draw(1);
       }},
      {"the faerie's hint", 8,
       [] {
         app::RunObjectOwner<help::tHelpSystem> owner(help::helpSystem, help::createHelpSystem());
         auto fader = std::make_shared<ui::tScreenFader>();
         fader->setFadeValue(1);
         help::helpSystem().setFader(fader);
         help::helpSystem().addHelpLines({std::string("77777|") + kCapitals + "|10|0|0"});
         help::helpSystem().fireEvent(77777, 1);
         for (int i = 0; i < 20; ++i) help::helpSystem().Update();
         help::helpSystem().avatarAlpha = 0;  // the bubble alone
         help::helpSystem().Draw();
         help::disconnectHelpSystem();
       }},
  };
  for (const auto& [what, capitals, draw] : drawers) {
    SCOPED_TRACE(what);
    const platform::Pixmap frame = shot(draw);
    if (const char* out = std::getenv("QH_PARCHMENT_SHOTS")) {
      std::string name = what;
      std::replace(name.begin(), name.end(), ' ', '-');
      platform::savePixmapPng(frame, std::string(out) + "/" + name + ".png");
    }
    const Measured m = measure(frame);
    ASSERT_GT(m.inkPixels, 200) << "no text on parchment";
    EXPECT_GE(contrast(m.ink, m.parchment), 4.5) << "parchment " << m.parchment << ", ink " << m.ink;
    EXPECT_GE(m.capitalRows, capitals);
    EXPECT_LE(m.capitalRows, capitals + 4) << "not one line of capitals";
  }
}

// The light caption on the picture behind it: the caption's pixels are those it lightens; its ink is
// the lightness most of them reach, its ground the picture behind them, as light as nearly all of it
// (a light patch under a few letters is enough to lose them).
struct Caption {
  int pixels = 0;
  double ink = 0, ground = 0;
};
Caption measureCaption(const platform::Pixmap& bare, const platform::Pixmap& captioned) {
  std::vector<double> ink;
  int x0 = bare.width(), y0 = bare.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < bare.height(); ++y)
    for (int x = 0; x < bare.width(); ++x) {
      const double l = luminance(captioned.pixel(x, y));
      if (l - luminance(bare.pixel(x, y)) < 0.2) continue;
      ink.push_back(l);
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  Caption m;
  m.pixels = static_cast<int>(ink.size());
  if (ink.empty()) return m;
  std::sort(ink.begin(), ink.end());
  m.ink = ink[ink.size() * 3 / 4];
  std::vector<double> ground;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) ground.push_back(luminance(bare.pixel(x, y)));
  std::sort(ground.begin(), ground.end());
  m.ground = ground[ground.size() * 97 / 100];
  return m;
}

TEST_F(ParchmentText, StoryCaptionsStandOutFromTheirPictures) {
  // Each picture of the intro and the ending as the show brings it in, once it has faded in and
  // again when the caption has risen and grown for as long as the show's longest stay and the next
  // picture's fade (the intro's first picture, 7.8 s; the ending's second, 12.5 s), with the show's
  // own pictures, captions, zooms and caption scales.
  adventure::tIntro intro;
  intro.loadGraphics();
  adventure::tEnding ending;
  ending.loadGraphics();
  for (const auto& run : {std::pair{&intro.cache, 568}, std::pair{&ending.cache, 850}}) {
    auto* const show = run.first;
    const int lastStep = run.second;
    const std::size_t pictures = show->cache.size();
    for (std::size_t k = 0; k < pictures; ++k) {
      show->showNext();
      for (int step = 0; step <= lastStep; ++step) {
        show->Update(0, {});
        if (step != 120 && step != lastStep) continue;
        const auto& shown = *show->visible.back();
        if (shown.caption.empty()) break;
        SCOPED_TRACE(shown.caption + " after " + std::to_string(step) + " steps");
        const std::string caption = shown.caption;
        show->visible.back()->caption.clear();
        const platform::Pixmap bare = shot([&] { show->Draw(); });
        show->visible.back()->caption = caption;
        const platform::Pixmap captioned = shot([&] { show->Draw(); });
        if (const char* out = std::getenv("QH_PARCHMENT_SHOTS")) {
          platform::savePixmapPng(captioned, std::string(out) + "/caption-" + std::to_string(k) + "-" +
                                                 std::to_string(step) + "-" + caption.substr(0, 8) + ".png");
        }
        const Caption m = measureCaption(bare, captioned);
        ASSERT_GT(m.pixels, 500) << "no caption drawn";
        EXPECT_GE(contrast(m.ink, m.ground), 4.5) << "ground " << m.ground << ", ink " << m.ink;
      }
    }
  }
}

}  // namespace
