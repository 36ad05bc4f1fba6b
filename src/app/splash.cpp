/*
 * Shows the start-up pictures as one screen: loadGraphics fills IMG, Play holds black and then
 * hands the screen to runScreenLoop, and updateLogic and drawScreen share imgPtr and
 * nextSplashTime. updateLogic fades in the picture at imgPtr and, once it is fully shown,
 * schedules the next one in frameTimer ticks. drawScreen stacks every visible picture in order, so
 * each new one fades in over the last.
 */
#include "app/splash.h"

#include "app/app_terminator.h"
#include "services/black_screen.h"
#include "services/globals.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/file_system.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/text.h"

namespace app {

namespace {

// The window's close request ends the program at once, as during the intro that follows: the
// splash screens answer no other input than a click.
void endOnWindowClose() {
  if (!platform::windowCloseWaiting()) return;
  platform::flushEvents();  // the request is answered here, not by whatever runs next
  platform::setWindowCloseWaiting(false);
  throw ui::ProgramEndRequested();
}

}  // namespace

tSplash::tSplash(std::string splashArchive) : archive_(std::move(splashArchive)) {
  xPos = platform::displayWidth() / 2;
  yPos = platform::displayHeight() / 2;
  loadGraphics();
}

void tSplash::loadGraphics() {
  if (platform::fileKind(archive_) == platform::FileKind::File) {
    for (int n = 1;; ++n) {
      const std::string url = "zip::" + archive_ + "//splash" + platform::stringFromInt(n) + ".jpg";
      std::shared_ptr<platform::Pixmap> pixmap = platform::loadPixmap(url);
      // A gap or a wrong size ends the list: with splash1 and splash3 present, only splash1 is
      // used.
      if (!pixmap || pixmap->width() != pictureWidth || pixmap->height() != pictureHeight) break;
      IMG.push_back({ui::tBackgroundImage::loadBKGFromExistingPixmap(*pixmap, platform::ImageFlags::Default), 0, 1});
    }
  }
  const std::string prefix(assetPrefix);
  IMG.push_back(
      {ui::tBackgroundImage::loadBKG(prefix + "graphics/splash/orvellan.png", platform::ImageFlags::Filtered), 0, 1});
  IMG.push_back(
      {ui::tBackgroundImage::loadBKG(prefix + "graphics/splash/black.png", platform::ImageFlags::None), 0, 1});
}

int tSplash::Play() {
  // Two seconds of black before the first picture.
  presentBlackFor(2000, platform::windowCloseWaiting);
  endOnWindowClose();
  timing.resetTiming();
  // Starting at zero makes the first nextSplashTime count from the start of the loop.
  frameTimer().setTicks(0);
  runScreenLoop(*this);
  return 0;
}

void tSplash::showNext() {
  imgPtr += 1;
  nextSplashTime = -1;
}

void tSplash::updateLogic() {
  endOnWindowClose();
  // If a picture is fully shown at tick 300 with splashDelay 50, the next one starts fading at
  // tick 350.
  if (nextSplashTime != -1 && frameTimer().ticks() >= nextSplashTime) showNext();
  if (imgPtr >= 0 && imgPtr < static_cast<int>(IMG.size())) {
    tSplashImage& picture = IMG[static_cast<std::size_t>(imgPtr)];
    if (picture.canFade == 1) {
      picture.alpha += 0.02f;
      if (picture.alpha >= 1.0f) {
        picture.alpha = 1.0f;
        // The black picture is last; once it is opaque the loop ends instead of scheduling another
        // picture.
        if (imgPtr == static_cast<int>(IMG.size()) - 1) {
          SPLASH_DONE = 1;
        } else {
          nextSplashTime = frameTimer().ticks() + splashDelay;
          // The picture stays at full alpha, under the next one.
          picture.canFade = 0;
        }
      }
    }
  }
  // Clicks count only during the wait, because nextSplashTime is -1 while a picture fades in.
  if (platform::mouseHit(platform::MouseButton::Left) > 0 && nextSplashTime != -1) showNext();
}

void tSplash::drawScreen() {
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(1, 1);
  for (const tSplashImage& picture : IMG) {
    if (picture.alpha <= 0 || !picture.IMG) continue;
    platform::setDrawAlpha(picture.alpha);
    picture.IMG->drawBKGImageRect(0, 0, 800, 600);
  }
  platform::setDrawAlpha(1);
}

}  // namespace app
