// The faerie, her bubble, the highlight frame and the level-end scroll drawn from the content pack on
// the headless display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "services/globals.h"
#include "services/player.h"
#include "help/help_system.h"
#include "level/info_scrolls.h"
#include "level/pauser.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/image_codec.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"

namespace help {
namespace {

struct Counts {
  int cream = 0, red = 0, lit = 0;
};
// Pixels of the bubble's cream, the text's dark red and anything not black in a rectangle.
Counts countIn(const platform::Pixmap& frame, int x0, int y0, int x1, int y1) {
  Counts c;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = frame.pixel(x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      c.lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
      c.cream += (r > 150 && g > 130 && b > 90 && r >= b) ? 1 : 0;
      c.red += (r > 90 && g < 60 && b < 60) ? 1 : 0;
    }
  }
  return c;
}

TEST(HelpDrawTest, FaerieBubbleTextHighlightAndScrollShowOnScreen) {
  const std::filesystem::path build = QH_BUILD_DIR;
  if (!std::filesystem::exists(build / "data.bnk")) GTEST_SKIP() << "no content pack";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(build);
  platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
  const bool autoCentre = platform::autoCentreHandle();
  const platform::DrawState drawState = platform::getDrawState();
  {
    platform::Harness harness(platform::HarnessOptions{});
    if (!platform::displayOpen()) {
      ASSERT_TRUE(platform::openDisplay(800, 600));
    }
    ui::loadFonts();
    app::RunObjectOwner<tHelpSystem> owner(helpSystem, createHelpSystem());
    app::RunObjectOwner<ui::tPauser> pauser(ui::pauser, std::make_unique<ui::tPauser>());
    helpSystem().initParticles();
    auto fader = std::make_shared<ui::tScreenFader>();
    fader->setFadeValue(1);
    helpSystem().setFader(fader);
    app::currentPlayer = std::make_shared<app::tPlayer>();
    app::frameTimer().setTicks(0);
    helpSystem().fireEvent(2, 0);  // the candle: a message and a highlight box
    ASSERT_EQ(helpSystem().currentHelp.size(), 1u);
    for (int i = 0; i < 20; ++i) helpSystem().Update();

    platform::setClearColor(0, 0, 0);
    platform::clearScreen();
    helpSystem().highlight->Draw(fader);
    helpSystem().Draw();
    platform::presentFrame(0);
    const platform::Pixmap frame = platform::captureFrame();
    const tHelpText& m = *helpSystem().currentHelp.front();
    const float lh = helpSystem().lineSpacing * helpSystem().scale;
    const int top = static_cast<int>(580 - static_cast<float>(m.text.size()) * lh - lh / 2);
    const Counts bubble = countIn(frame, 85, top, 85 + m.Width, top + m.Height);
    EXPECT_GT(bubble.cream, m.Width * m.Height / 3);
    EXPECT_GT(bubble.red, 20);                             // the text
    EXPECT_GT(countIn(frame, 20, 480, 90, 600).lit, 500);  // the faerie and her glow
    // The frame around the candle's box lies just outside it; its inside stays dark.
    EXPECT_GT(countIn(frame, 670, 340, 800, 359).lit, 100);
    EXPECT_EQ(countIn(frame, 700, 380, 770, 560).lit, 0);

    // The scroll: parchment at its centre, the dark message over it.
    app::globals().gameMode = 1;
    auto scroll = tInfoScrolls::Init(fader);
    scroll->add(1, 0.05f, 0, 0, 400, 300, 0.75f, 0.7f, scrollMessage(1, 1));
    scroll->setAward(1);  // gold: the scroll moves up to 240 and the statue stands at 440
    for (int i = 0; i < 30; ++i) scroll->Update();
    platform::clearScreen();
    scroll->Draw();
    platform::presentFrame(0);
    const platform::Pixmap shot = platform::captureFrame();
    EXPECT_GT(countIn(shot, 250, 200, 550, 280).cream, 3000);
    EXPECT_GT(countIn(shot, 360, 400, 440, 480).lit, 1000);
    EXPECT_EQ(countIn(shot, 0, 0, 180, 180).lit, 0);
    if (const char* out = std::getenv("QH_HELP_SHOTS")) {
      platform::savePixmapPng(frame, std::string(out) + "/help.png");
      platform::savePixmapPng(shot, std::string(out) + "/scroll.png");
    }
    app::globals().gameMode = 0;
    app::currentPlayer.reset();
    disconnectHelpSystem();
  }
  platform::setAutoCentreHandle(autoCentre);
  platform::setDrawState(drawState);
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace help
