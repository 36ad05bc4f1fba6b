/*
 * The game's drawn pointer. The constructor loads the arrow, busy and wand pictures and creates a
 * particle manager with the pointer's effects library. SetStatus switches between arrow, wand and
 * busy and starts, fades or kills the wand glow. Update, called once per logic step, takes one
 * application event, tracks whether the pointer is in the window, switches to full screen on a
 * newly seen maximise, moves the glow and runs its particles, and eases the wand's tilt. Draw then
 * renders the picture for the current Status, with the glow's particles only when wandEffects is
 * 1.
 */
#include "ui/mouse_pointer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/screens.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/input.h"
#include "ui/display_modes.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"

namespace ui {

tMousePointer::tMousePointer() {
  const std::string prefix(app::assetPrefix);
  // Frames 0..11 of the strip are the arrow; the busy sign is frame 12 alone, loaded with
  // filtering and mipmaps.
  img = platform::loadImageStrip(prefix + "graphics/mousepointer.png", 64, 64, 0, 12, platform::ImageFlags::Default);
  // A top-left handle puts the arrow's corner at the pointer position.
  platform::setImageHandle(img, 0, 0);
  imgBusy = platform::loadImageStrip(prefix + "graphics/mousepointer.png", 64, 64, 12, 1,
                                     platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  platform::midHandleImage(imgBusy);
  imgWand = platform::loadImage(prefix + "graphics/wand.png", platform::ImageFlags::Default);
  platform::setImageHandle(imgWand, 12, 14);
  Status = POINTER_ARROW;
  particleManager = particles::CreateParticleManager(100);
  // The manager gets an 800×600 screen with its origin at the centre, (400, 300).
  particleManager->SetScreenSize(800, 600);
  particleManager->SetOrigin(400, 300, 1);
  library = particles::LoadEffects("fx/mousepointer.fx", 1);
}

tMousePointer::~tMousePointer() {
  // The glow is hard-killed so it does not stay in the manager's effect list.
  if (glow) glow->hardkill();
}

void tMousePointer::SetStatus(int status, int effects) {
  // Effects are compared after truncation to 8 bits, so 257 counts as equal to a stored 1.
  if (status == Status && static_cast<std::uint8_t>(effects) == wandEffects) return;
  Status = status;
  if (status == POINTER_ARROW || status == POINTER_BUSY) {
    if (glow) {
      glow->hardkill();
      glow.reset();
    }
  } else if (status == POINTER_WAND) {
    // wandEffects is only stored on the wand path, so switching to arrow or busy leaves the wand's
    // setting as it was.
    wandEffects = static_cast<std::uint8_t>(effects);
    if (wandEffects != 0) {
      std::shared_ptr<particles::tlEffect> source = library ? library->GetEffect("wandglow") : nullptr;
      // The previous glow (dying out, if any) is left to its manager.
      glow = source ? particles::CopyEffect(source, particleManager.get(), 0) : nullptr;
      if (glow) {
        // The glow is placed at the pointer before it is added, so its first update starts there.
        glow->SetPosition(platform::mouseX(), platform::mouseY());
        particleManager->addeffect(glow);
      }
    } else if (glow) {
      glow->softkill();
    }
  }
}

int tMousePointer::arrowFrame(float x, float virtualWidth) {
  // A non-positive width returns frame 0 and avoids dividing by zero.
  if (virtualWidth <= 0) return 0;
  // Worked example: x = 400 on width 800 gives 5.5, truncated to 5. x = 800 gives 11, negative x
  // is clamped to 0, and x past the width is clamped to 11.
  const double t = std::trunc(static_cast<double>(x) / virtualWidth * 11.0);
  return static_cast<int>(std::clamp(t, 0.0, 11.0));
}

void tMousePointer::noteWindowState() { lastMaximized_ = platform::windowMaximized(); }

void tMousePointer::Update() {
  // 1. The event pump: one event per step.
  const platform::EventId event = platform::pollEvent();
  auto& display = app::gameStats.display;
  // Suspend or leave marks the pointer as outside the window, and resume or enter marks it inside;
  // any other event leaves mouseInWindow unchanged.
  if (event == platform::EventId::AppSuspend || event == platform::EventId::MouseLeave) display.mouseInWindow = 0;
  if (event == platform::EventId::AppResume || event == platform::EventId::MouseEnter) display.mouseInWindow = 1;

  // 2. The maximise watch. Only a maximise seen happening counts, so a window that reopens
  // maximised (or one a tiling window manager keeps maximised) does not bounce back to full screen.
  const bool maximized = platform::windowMaximized();
  // Depth 0 is the windowed mode here; going full screen sets depth 32.
  if (maximized && !lastMaximized_ && display.depth == 0) {
    display.depth = 32;
    display.fullScreen = 1;
    changeGraphicsMode();
    gui().checkBox.forceState(GADGET_FULLSCREEN, display.fullScreen);
    // The options page's full-screen callback only runs while the front end is running.
    if (app::runningScreens().frontEnd && gui().onOptionsFullScreen) gui().onOptionsFullScreen(display.fullScreen);
  }
  // The state is read again after a possible mode change, so the window as it is after the change
  // becomes the baseline.
  lastMaximized_ = platform::windowMaximized();

  // 3. The glow follows the pointer; the manager runs also while a glow dies out.
  if (Status == POINTER_WAND) {
    if (glow) glow->SetPosition(platform::mouseX(), platform::mouseY());
    // The manager only updates in wand status. A glow left dying by the wand without effects keeps
    // running, while arrow and busy have already hard-killed it.
    particleManager->Update();
  }

  // 4. The wand's tilt, from the motion in display pixels.
  const int x = static_cast<int>(platform::mouseDisplayX());
  // The target tilt comes from the sign of the motion since the previous step: -25 when moving
  // left, +25 when moving right, 0 when still.
  targetAngle = x < lastx ? -25.0f : (x > lastx ? 25.0f : 0.0f);
  if (angle < targetAngle) {
    // Each step closes 10 % of the gap: from 25 toward 0 the tilt goes 22.5, then 20.25, and so
    // on. Once the gap is below 0.01 it snaps to the target.
    angle += std::fabs(angle - targetAngle) * 0.1f;
    if (std::fabs(angle - targetAngle) < 0.01f) angle = targetAngle;
  } else if (angle > targetAngle) {
    angle -= std::fabs(angle - targetAngle) * 0.1f;
    if (std::fabs(angle - targetAngle) < 0.01f) angle = targetAngle;
  }
  lastx = x;
}

void tMousePointer::Draw(float alpha) {
  const float mx = platform::mouseX();
  const float my = platform::mouseY();
  const int frame = arrowFrame(mx, static_cast<float>(platform::virtualWidth()));
  // Nothing is drawn while the pointer is outside the window.
  if (app::gameStats.display.mouseInWindow == 0) return;
  platform::setDrawColor(255, 255, 255);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(alpha);
  switch (Status) {
    case POINTER_ARROW:
      platform::setDrawRotation(0);
      // The arrow and the wand are drawn at half scale, and the busy sign at full scale.
      platform::setDrawScale(0.5f, 0.5f);
      platform::drawImage(img, mx, my, frame);
      break;
    case POINTER_WAND:
      platform::setDrawRotation(angle);
      platform::setDrawScale(0.5f, 0.5f);
      platform::drawImage(imgWand, mx, my, 0);
      if (wandEffects == 1) {
        // After the particles are drawn, rotation, scale and blend are reset.
        particleManager->DrawParticles(1.0f);
        platform::setDrawRotation(0);
        platform::setDrawScale(1, 1);
        platform::setBlendMode(platform::BlendMode::Alpha);
      }
      break;
    case POINTER_BUSY:
      platform::setDrawRotation(0);
      platform::setDrawScale(1, 1);
      platform::drawImage(imgBusy, mx, my, 0);
      break;
    default:
      break;
  }
}

}  // namespace ui
