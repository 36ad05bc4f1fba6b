// Prose on parchment (a scene's dialogue, the map's speech, the faerie's hints) drawn by the game's
// own code on the headless display and measured from the frame: the ink's contrast with the
// parchment around it, by the WCAG relative-luminance formula, and the height of its capitals.
// The bubbles are translucent and drawn here over black, the darkest thing a screen can put
// behind them, so what holds here holds on every screen.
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

TEST_F(ParchmentText, InkStandsOutFromTheParchmentAtBodyTextSize) {
  const std::vector<std::pair<const char*, std::function<void()>>> drawers = {
      {"a scene's dialogue",
       [] {
         auto scene = adventure::tcutScene::fromLines(
             platform::stringSplit("[DIALOG]\n[/DIALOG]\n[POSTDIALOG]\n[/POSTDIALOG]", "\n"), "test.scene");
         adventure::tDialog::Init();
         adventure::tDialog::addPhrase("1", kCapitals, 0);
         adventure::tDialog::showNextParagraph(*scene);
         adventure::tDialog::Draw(*scene);
         adventure::tDialog::Init();
       }},
      {"the map's speech",
       [] {
         adventure::tMapSpeech speech;
         speech.set(kCapitals);
         speech.Draw(1);
       }},
      {"the faerie's hint",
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
  for (const auto& [what, draw] : drawers) {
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
    // Capitals of about 12 pixels (their anti-aliased edges add a row): those of 15-pixel body
    // text in a common face.
    EXPECT_GE(m.capitalRows, 12);
    EXPECT_LE(m.capitalRows, 16) << "not one line of capitals";
  }
}

}  // namespace
