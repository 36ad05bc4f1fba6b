/*
 * Plays a captioned picture show timed either by the music's position or by a step clock, with the
 * intro and the ending as two configurations of one run. loadGraphics queues pictures in
 * tImageHandler, which loads the first at once and each next one ahead of need. startShow shows
 * the first picture, and each step reads clicks, advances pictures when the clock passes that
 * picture's switch time, and moves a small state machine from running through leaving and fading
 * to done. prepare must come before startShow, because both the fader and the music handler it
 * creates are used there without checks.
 */
#include "adventure/story_show.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "services/black_screen.h"
#include "services/game_stats.h"
#include "services/player_profiles.h"
#include "services/globals.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "platform/random.h"
#include "ui/background_image.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"

namespace adventure {
namespace {

// In clock mode, clockMs is steps × 1000 / 60: 600 steps read as 10000 ms.
constexpr int kStepsPerSecond = 60;

using app::asset;

}  // namespace

// ---- the bird flock

std::shared_ptr<tBirdFlock> tBirdFlock::Init(int x, int y, int count) {
  // Birds are scattered around (x, y) and share one nine-frame strip of 64 × 64 images.
  auto flock = std::make_shared<tBirdFlock>();
  flock->img = platform::loadImageStrip(asset("graphics/intro/bird.png"), 64, 64, 0, 9,
                                        platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  flock->startX = x;
  flock->startY = y;
  flock->makeFlock(count);
  return flock;
}

void tBirdFlock::makeFlock(int count) {
  for (int n = 0; n < count; ++n) {
    tBird b;
    // Each bird starts within ±40 px across and ±15 px down of the start, flies 0.5 to 0.65 px per
    // step, and begins on a random frame, so the wings are out of step.
    b.x = static_cast<float>(startX + platform::randomIntBetween(-40, 40));
    b.y = static_cast<float>(startY + platform::randomIntBetween(-15, 15));
    b.xspeed = 0.5f + platform::randomFloatBetween(0, 0.15f);
    b.Frame = static_cast<float>(platform::randomIntBetween(0, 8));
    List.push_back(b);
  }
}

void tBirdFlock::Update() {
  for (tBird& b : List) {
    // The frame advances by half the speed and wraps at 9: at speed 0.6 that is 0.3 of a frame per
    // step.
    b.Frame = std::fmod(b.Frame + b.xspeed * 0.5f, 9.0f);
    b.x += b.xspeed;
  }
  // Birds only move right and none are added later, so the flock thins out and ends empty once all
  // have passed x 832.
  List.remove_if([](const tBird& b) { return b.x > 832; });
}

void tBirdFlock::Draw(float alpha) const {
  if (!img) return;
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(0.15f, 0.15f);
  platform::setDrawRotation(0);
  // Draw gets the top picture's alpha, so the birds fade in with it.
  platform::setDrawAlpha(std::clamp(alpha, 0.0f, 1.0f));
  for (const tBird& b : List) platform::drawImage(img, b.x, b.y, platform::truncateToInt(b.Frame));
}

// ---- the pictures

void tImageHandler::add(const std::string& path, const std::string& caption, float cornerOffset, float cornerSpeed) {
  // The y offset is three quarters of the x offset, matching the 800 × 600 proportions that Draw
  // stretches each picture to.
  auto picture = std::make_shared<tDynamicImage>();
  picture->path = path;
  picture->cornerSpeed = cornerSpeed;
  picture->cornerxOffset = cornerOffset;
  picture->corneryOffset = cornerOffset * 0.75f;
  picture->caption = caption;
  picture->captionScale = captionStartScale_;
  cache.push_back(std::move(picture));
  // Only the first picture loads here; showNext and pictureFadedIn load the others when they are
  // needed.
  if (cache.size() == 1) load(0);
}

void tImageHandler::load(int index) {
  if (index < 0 || index >= static_cast<int>(cache.size())) return;
  tDynamicImage& picture = *cache[static_cast<std::size_t>(index)];
  // Clearing the path after loading means a picture whose image was released is never loaded
  // again.
  if (picture.image || picture.path.empty()) return;
  picture.image = ui::tBackgroundImage::loadBKG(picture.path, platform::ImageFlags::Default);
  picture.opaque = picture.image->coversItsRect();
  picture.path.clear();
}

void tImageHandler::showNext() {
  // At the last picture nothing happens; otherwise the next picture is loaded if it is not
  // already, and appended so it draws over the ones before it.
  if (imagePtr + 1 >= static_cast<int>(cache.size())) return;
  imagePtr += 1;
  load(imagePtr);
  const auto& picture = cache[static_cast<std::size_t>(imagePtr)];
  picture->fadeDir = 1;
  visible.push_back(picture);
}

void tImageHandler::pictureFadedIn(std::size_t visibleIndex) {
  if (visible[visibleIndex]->opaque) {
    // The pictures under it are never seen again (corner offsets stay at 0 or above, so it covers
    // the screen): their pixels and scaled copies go.
    for (std::size_t i = 0; i < visibleIndex; ++i) visible[i]->image.reset();
    visible.erase(visible.begin(), visible.begin() + static_cast<std::ptrdiff_t>(visibleIndex));
    // Memory is handed back only when something was actually dropped.
    if (visibleIndex > 0) platform::releaseFreedMemory();
  }
  // Loads the picture after the current one while this one is on show, so showNext usually finds
  // it ready.
  load(imagePtr + 1);
}

void tImageHandler::Update(int clockMs, const std::vector<int>& switchAtMs) {
  if (flock) flock->Update();
  if (imagePtr >= 0 && imagePtr < static_cast<int>(switchAtMs.size()) &&
      clockMs > switchAtMs[static_cast<std::size_t>(imagePtr)]) {
    // The flock starts only when the picture numbered flockAtPicture is about to show, and only
    // once.
    if (imagePtr + 1 == flockAtPicture && !flock) flock = tBirdFlock::Init(350, 250, 6);
    showNext();
  }
  for (std::size_t i = 0; i < visible.size(); ++i) {
    tDynamicImage& p = *visible[i];
    // Captions grow by 0.0001 a step up to 0.8 and rise 0.05 px a step; a negative corner speed
    // zooms out until flush, so an offset of 75 at -0.05 reaches 0 after 1500 steps.
    p.captionScale = std::min(p.captionScale + 0.0001f, 0.8f);
    p.captionY -= 0.05f;
    p.cornerxOffset = std::max(p.cornerxOffset + p.cornerSpeed, 0.0f);
    p.corneryOffset = std::max(p.corneryOffset + p.cornerSpeed * 0.75f, 0.0f);
    if (p.fadeDir == 1) {
      // At 0.01 a step, a fade-in takes 100 steps.
      p.alpha += 0.01f;
      if (p.alpha >= 1) {
        p.alpha = 1;
        p.fadeDir = 0;
        pictureFadedIn(i);
        // pictureFadedIn can erase entries of visible, leaving i and the size stale, so the loop
        // stops here.
        break;
      }
    }
  }
}

void tImageHandler::flushImages(const std::shared_ptr<tDynamicImage>& keep) {
  // Entries are compared by pointer; a null keep clears the whole list.
  std::erase_if(visible, [&](const auto& p) { return p != keep; });
}

void tImageHandler::Draw() const {
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  for (const auto& p : visible) {
    const float alpha = std::clamp(p->alpha, 0.0f, 1.0f);
    platform::setDrawScale(1, 1);
    platform::setDrawAlpha(alpha);
    if (p->image) {
      // Each picture is stretched over the screen, grown by its offsets on every side and centred.
      p->image->drawBKGImageRect(-p->cornerxOffset, -p->corneryOffset, 800 + 2 * p->cornerxOffset,
                                 600 + 2 * p->corneryOffset);
    }
    if (!p->caption.empty()) {
      platform::setDrawScale(p->captionScale, p->captionScale);
      ui::gothFont.text(p->caption, 50, p->captionY, 0);
    }
  }
  if (flock && !visible.empty()) flock->Draw(visible.back()->alpha);
}

// ---- the common run

tStoryShow::tStoryShow(float captionStartScale, std::vector<int> switchAtMs, int lengthMs, int skipGadget)
    : cache(captionStartScale), switchAtMs_(std::move(switchAtMs)), lengthMs_(lengthMs), skipGadget_(skipGadget) {}

void tStoryShow::prepare(const std::string& track) {
  // Both objects are created here and dereferenced without checks in startShow, step and the end
  // checker.
  FULLSCREENFADER = std::make_shared<ui::tFullScreenFader>();
  audio::musicHandler = audio::tMusicHandler::Init(track);
}

int tStoryShow::clockMs() const {
  // In music mode the pictures follow the track's position, so they stay in time with the music.
  if (!followsClock_ && audio::musicHandler) return audio::musicHandler->positionMs();
  return steps_ * 1000 / kStepsPerSecond;
}

void tStoryShow::startShow() {
  app::frameTimer().setTicks(0);
  FULLSCREENFADER->fadeIn(0.02f);
  audio::musicHandler->start(1, 0);
  // With no track playing, the pictures keep to the clock and the show still runs its length.
  followsClock_ = !audio::musicHandler->channel;
  steps_ = 0;
  cache.showNext();
  ui::gui().mouseFlush();
}

void tStoryShow::step(int& returnToMap) {
  // A skip click read in parseGUI is acted on by endOfGameChecker in the same step, which starts
  // the fade-out at once.
  ++steps_;
  parseGUI(returnToMap);
  cache.Update(clockMs(), switchAtMs_);
  audio::musicHandler->Update();
  ui::mousePointer().Update();
  FULLSCREENFADER->update();
  endOfGameChecker(returnToMap);
  ui::gui().update();
}

void tStoryShow::drawShow() const {
  cache.Draw();
  ui::gui().Draw(1, -1);
  if (ui::gui().maximize) ui::gui().maximize->draw();
  FULLSCREENFADER->Draw();
  ui::mousePointer().Draw(1);
}

// Done also waits for the music channel to go, so the music's stop fade has ended.
bool tStoryShow::showDone(int returnToMap) const { return returnToMap == SHOW_DONE && !audio::musicHandler->channel; }

void tStoryShow::parseGUI(int& returnToMap) {
  // Clicks count only while running and only on enabled buttons; the skip button leaves only while
  // levelStatus is 0.
  if (returnToMap != SHOW_RUNNING || !ui::gui().leftClicked()) return;
  if (ui::gui().parser.hoverGadgetType != ui::GadgetKind::Button) return;
  const auto& button = ui::gui().parser.hoverButton;
  if (!button || button->enabled != 1) return;
  ui::gui().playSound(ui::GuiSound::Click, 1, 1);
  if (button->gadgetID == skipGadget_ && levelStatus == 0) returnToMap = SHOW_LEAVING;
}

void tStoryShow::endOfGameChecker(int& returnToMap) {
  const auto& music = *audio::musicHandler;
  const bool playing = music.channel && music.channel->isPlaying();
  if (returnToMap == SHOW_RUNNING) {
    // In clock mode the intro ends at 18000 ms, 1080 steps; in music mode it ends when the track
    // stops playing.
    const bool ended = followsClock_ ? clockMs() >= lengthMs_ : !playing;
    if (ended) returnToMap = SHOW_LEAVING;
  } else if (returnToMap == SHOW_LEAVING) {
    // Fading out at 0.02 a step covers the screen in 50 steps, and the end checker then waits for
    // that before reporting done.
    FULLSCREENFADER->fadeOut(0.02f);
    if (playing) audio::musicHandler->stop(0.005f);
    returnToMap = SHOW_FADING;
  } else if (returnToMap == SHOW_FADING) {
    if (FULLSCREENFADER->alpha >= 1) returnToMap = SHOW_DONE;
  }
}

// ---- the intro

namespace {
// The title music's length: the intro's span when it follows the clock.
constexpr int kIntroLengthMs = 18000;
// The ending's length on the step clock, 3120 steps at 60 a step per second.
constexpr int kEndingLengthMs = 52000;
}  // namespace

// The first picture shows until 7799 ms and the second until 13799 ms, then the title, when the
// flock also appears.
tIntro::tIntro() : tStoryShow(0.65f, {7799, 13799}, kIntroLengthMs, ui::GADGET_INTRO_SKIP) { cache.flockAtPicture = 2; }

void tIntro::initialise() {
  audio::tAudio::clearHandlerList();
  prepare("title.ogg");
  loadGraphics();
  // Kept so Play can show that page again after the intro.
  stored_GUIPage = ui::gui().CURRENTPAGE;
}

void tIntro::loadGraphics() {
  cache.add(asset("graphics/intro/intro1.png"), "In the shadow of Thornkeep Castle...", 0, 0.1f);
  // The second picture starts zoomed in by 75 and zooms out at -0.05 a step; the title has no
  // caption.
  cache.add(asset("graphics/intro/intro2.png"), "in a time long, long ago...", 75, -0.05f);
  cache.add(asset("graphics/intro/title.png"), "", 0, 0);
}

int tIntro::Play() {
  timing.resetTiming();
  ui::gui().menupage[ui::PAGE_INTRO].show(true, true, true, false);
  startShow();
  // The pointer is moved only when a display is open, to 80% of its width and height.
  if (platform::displayOpen()) {
    platform::moveMousePointer(platform::truncateToInt(platform::displayWidth() * 0.8),
                               platform::truncateToInt(platform::displayHeight() * 0.8));
  }
  app::runScreenLoop(*this);
  // The stored page is shown again once the loop returns.
  if (ui::tMenuPage* page = ui::gui().page(stored_GUIPage)) page->show(true, true, false, true);
  return 0;
}

void tIntro::parseGUI(int& returnToMap) {
  if (returnToMap == SHOW_RUNNING && ui::gui().leftClicked() &&
      ui::gui().parser.hoverGadgetType == ui::GadgetKind::CheckBox) {
    const auto& box = ui::gui().parser.hoverCheckbox;
    // A click on any checkbox returns before the base handling, so it never counts as skip; only
    // the always-show box changes the setting.
    if (box && box->enabled == 1 && box->gadgetID == ui::GADGET_INTRO_ALWAYS) {
      ui::gui().playSound(ui::GuiSound::Click, 1, 1);
      ui::tGUICheckBoxes::toggle(box);
      app::gameStats.general.showIntro = box->state == 1 ? 1 : 0;
      // Saved at once: a window close during the intro ends the program without the title screen.
      app::playerProfiles().saveSettings();
    }
    return;
  }
  tStoryShow::parseGUI(returnToMap);
}

// ---- the ending

tEnding::tEnding() : tStoryShow(0.5f, {9999, 22499, 32999, 43999}, kEndingLengthMs, ui::GADGET_ENDING_SKIP) {}

void tEnding::initialise() {
  audio::tAudio::clearHandlerList();
  ui::loader().loaderStart();
  // Loader progress marks 25, 60 and 100 around the music and picture set-up.
  ui::loader().setProgress(25);
  prepare("end.ogg");
  ui::loader().setProgress(60);
  loadGraphics();
  ui::loader().setProgress(100);
}

void tEnding::loadGraphics() {
  // Five pictures against four switch times: the last, without a caption, stays until the show
  // ends.
  cache.add(asset("graphics/end/end1.jpg"), "And so, Ostvar's reign came to an end...", 75, -0.05f);
  cache.add(asset("graphics/end/end2.jpg"), "and Grimsulk was no longer the root of malevolence.", 0, -0.01f);
  cache.add(asset("graphics/end/end3.jpg"), "With Torvane's quest complete...", 75, -0.05f);
  cache.add(asset("graphics/end/end4.jpg"), "a new era for the land of Vellmark.", 0, 0);
  cache.add(asset("graphics/end/end5.jpg"), "", 0, -0.01f);
}

int tEnding::Play() {
  // Black is shown first, and unlike the intro no menu page is restored afterwards.
  app::presentBlackFor(2000);
  timing.resetTiming();
  ui::gui().menupage[ui::PAGE_SCENESKIP].show(true, true, false, true);
  startShow();
  app::runScreenLoop(*this);
  return 0;
}

}  // namespace adventure
