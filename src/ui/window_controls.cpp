/*
 * Implements the full-screen corner controls. The constructor loads the image strip and registers
 * hit shapes in layer LAYER through refreshCollisionLayer. update probes that layer to set the
 * hover alphas and act on clicks. draw paints both controls at a quarter scale against the right
 * edge.
 */
#include "ui/window_controls.h"

#include <cmath>
#include <string>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/screens.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/input.h"
#include "ui/display_modes.h"
#include "ui/menu_pages.h"

namespace ui {

tGUI_Maximize::tGUI_Maximize() {
  imgMaximize = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/gui_windowed.png", 64, 64, 0, 3,
                                         platform::ImageFlags::Filtered);
  // With the handle at the frame's top-right corner, drawing at x = 800 puts the frame's right
  // edge on the screen's right edge.
  platform::setImageHandle(imgMaximize, 64, 0);
  refreshCollisionLayer();
}

void tGUI_Maximize::refreshCollisionLayer() {
  platform::clearHitLayers(LAYER);
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Solid);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setDrawScale(0.25f, 0.25f);
  platform::setDrawAlpha(1);
  // Frame 2 is the hit shape. At scale 0.25 the 64-pixel frame covers 16 pixels, so "X" at 800
  // covers 784..800 and "_" at 784 covers 768..784.
  platform::hitTestImage(imgMaximize, 800, 0, 2, 0, LAYER, TAG_CLOSE);
  platform::hitTestImage(imgMaximize, 784, 0, 2, 0, LAYER, TAG_WINDOWED);
}

void tGUI_Maximize::update(tGUI& gui) {
  const std::vector<platform::HitTag> hits = platform::probePointer(LAYER);
  // Both alphas drop back to 0.6 on every step, so moving off the corner dims them. Only the first
  // hit tag is acted on.
  maximizeAlpha = 0.6f;
  closeAlpha = 0.6f;
  if (hits.empty()) return;
  const bool clicked = gui.leftClicked();
  if (hits.front() == TAG_WINDOWED) {
    maximizeAlpha = 1;
    if (!clicked) return;
    auto& display = app::gameStats.display;
    // Depth 0 and fullScreen 0 ask for a window. The options check box is forced off, and the
    // front end's callback is told only when a front end runs and the callback is set.
    display.depth = 0;
    display.fullScreen = 0;
    gui.checkBox.forceState(GADGET_FULLSCREEN, 0);
    if (app::runningScreens().frontEnd && gui.onOptionsFullScreen) gui.onOptionsFullScreen(0);
    changeGraphicsMode();
    // Taking the click keeps widgets under the corner from acting on it.
    gui.takeLeftClick();
  } else if (hits.front() == TAG_CLOSE) {
    closeAlpha = 1;
    // The window has no frame in full screen: "X" is its close button, and its request is the window's.
    if (clicked) platform::postEvent(platform::EventId::AppTerminate, true);
  }
}

void tGUI_Maximize::draw() {
  // A display depth of 0 or less means a window, where nothing is drawn.
  if (platform::displayDepth() <= 0) return;
  const platform::DrawStateScope drawState;
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(0.25f, 0.25f);
  const float right = static_cast<float>(platform::virtualWidth());
  platform::setDrawAlpha(closeAlpha);
  platform::drawImage(imgMaximize, right, 0, 1);
  platform::setDrawAlpha(maximizeAlpha);
  platform::drawImage(imgMaximize, right - 16, 0, 0);
}

void initMinimiseBox(tGUI& gui) { gui.maximize = std::make_unique<tGUI_Maximize>(); }

}  // namespace ui
