/*
 * Runs the level-end scroll: `add` stores a message with absolute frameTimer deadlines, `Update`
 * moves its alpha through delay, fade-in, hold and fade-out, and `Draw` paints the two scroll
 * halves, the text and the reward under them. tInfoScrolls holds one tInfoScroll at a time, plus a
 * tStinger whose jingle starts when the fade-in begins, an optional adventure item or time-trial
 * statue that is animated each Update, and a particle manager that gets one star burst per won
 * scroll. The deadlines are absolute ticks, so `add` must run with the timer already current, and
 * `Update` compares them with the tick it reads on each call. When `Update` removes the scroll, it
 * also soft-kills the star effects.
 */
#include "level/info_scrolls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "level/level_types.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/random.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"

namespace {

std::string asset(std::string_view path) { return std::string(app::assetPrefix) + std::string(path); }

using ui::faderAlpha;

std::int64_t nowTicks() { return app::frameTimer().ticks(); }

// Gives the two stars random start angles and fixed opposite turning rates of 0.3 and -0.1 degrees
// per step. An angle of exactly 360 is folded to 0, so both stay below 360.
void initStars(std::array<float, 2>& angle, std::array<float, 2>& speed) {
  speed = {0.3f, -0.1f};
  angle = {platform::randomFloatBetween(0, 360), platform::randomFloatBetween(0, 360)};
  for (float& a : angle)
    if (a >= 360) a = 0;
}

// One logic step of a reward: the frame advances 0.2 and wraps at cells, so a 32-frame strip loops
// every 160 steps. The star angles wrap at 360.
void stepReward(float& frame, int cells, std::array<float, 2>& angle, const std::array<float, 2>& speed) {
  frame = std::fmod(frame + 0.2f, static_cast<float>(cells));
  for (std::size_t i = 0; i < 2; ++i) angle[i] = std::fmod(angle[i] + speed[i], 360.0f);
}

// Two additive stars growing with the alpha, then the item's frame over them.
void drawReward(const platform::ImagePtr& item, const platform::ImagePtr& star, float frame,
                const std::array<float, 2>& angle, int x, int y, float a) {
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(a);
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawScale(4 * a, 4 * a);
  for (float deg : angle) {
    platform::setDrawRotation(deg);
    platform::drawImage(star, static_cast<float>(x), static_cast<float>(y));
  }
  // Blending goes back to alpha and rotation to 0 before the item, so the item is neither lit
  // additively nor turned with the last star.
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(0.75f * a, 0.75f * a);
  platform::setDrawRotation(0);
  // The fractional frame is truncated to choose a cell of the strip.
  platform::drawImage(item, static_cast<float>(x), static_cast<float>(y), static_cast<int>(frame));
}

}  // namespace

// A completed outcome ignores failReason. Any other outcome maps reasons 1 to 3 and gives ""
// otherwise: (2, 2) gives "Out of time!", and (2, 4) gives "".
std::string_view scrollMessage(int outcome, int failReason) {
  if (outcome == SCROLL_LEVEL_COMPLETE) return "Level complete!";
  switch (failReason) {
    case 1:
      return "Level failed!";
    case 2:
      return "Out of time!";
    case 3:
      return "No moves remaining!";
    default:
      return "";
  }
}

void tInfoScroll::drawTxt(int px, int py) const {
  ui::scrollFont.text(txt, static_cast<float>(px), static_cast<float>(py), 1);
}

tStinger::tStinger() { loadSounds(); }

// Without a loadSound hook both sounds stay null and Play does nothing. Mode 2 loads both jingles;
// every other mode loads only the casual win jingle into sndWin, so a failure there is silent.
void tStinger::loadSounds() {
  auto& backend = audio::audioBackend();
  if (!backend.loadSound) return;
  if (app::globals().gameMode == 2) {
    sndFail = backend.loadSound(asset("music/level_fail.ogg"), false);
    sndWin = backend.loadSound(asset("music/level_win.ogg"), false);
  } else {
    sndWin = backend.loadSound(asset("music/casualwin.ogg"), false);
  }
}

void tStinger::Play(int which) {
  // 1 chooses the win sound and any other value the fail sound.
  const audio::SoundPtr& sound = which == 1 ? sndWin : sndFail;
  if (!sound) return;
  auto& backend = audio::audioBackend();
  if (!backend.prepareChannel) return;
  chan = backend.prepareChannel(sound);
  // soundPlayed is set even when no channel comes back.
  soundPlayed = 1;
  if (chan) {
    // musicVolume is divided by 10, so a setting of 6 gives a channel volume of 0.6.
    chan->setVolume(static_cast<float>(app::gameStats.sound.musicVolume) / 10.0f);
    chan->resume();
  }
  // A channel that is playing times itself. Otherwise the sound's full length is counted down by
  // step, so isPlaying stays true for as long as the jingle would have lasted.
  silentMsLeft = chan && chan->isPlaying() ? 0 : sound->lengthMs();
}

void tStinger::step() {
  // Each call takes 16 ms off the silent timer and floors it at 0, so a 2000 ms jingle keeps
  // isPlaying true for 125 steps.
  constexpr int kStepMs = 16;
  silentMsLeft = std::max(0, silentMsLeft - kStepMs);
}

bool tStinger::isPlaying() const { return silentMsLeft > 0 || (chan && chan->isPlaying()); }

// Item 0 means no reward, so the caller gets null and nothing is drawn. The strip has 128x128
// cells and 32 frames, and both images are mid-handled so Draw's (x, y) is their centre.
std::shared_ptr<tRewardItem> tRewardItem::Init(int item, std::shared_ptr<ui::tScreenFader> fader) {
  if (item == 0) return nullptr;
  auto r = std::make_shared<tRewardItem>();
  r->fader = std::move(fader);
  r->img = platform::loadImageStrip(asset("graphics/rewarditems/" + std::to_string(item) + ".png"), 128, 128, 0, 32);
  r->imgStar = platform::loadImage(asset("graphics/rewarditems/star.png"));
  platform::midHandleImage(r->img);
  platform::midHandleImage(r->imgStar);
  initStars(r->starAngle, r->starSpeed);
  return r;
}

void tRewardItem::Update() { stepReward(Frame, 32, starAngle, starSpeed); }

void tRewardItem::Draw(int x, int y, float alpha) const { drawReward(img, imgStar, Frame, starAngle, x, y, alpha); }

// All three statues are loaded up front, and setAward only picks which one Draw uses. Their strips
// have 24 frames, which matches the wrap in Update.
std::shared_ptr<tCasualRewardItem> tCasualRewardItem::Init(std::shared_ptr<ui::tScreenFader> fader) {
  auto r = std::make_shared<tCasualRewardItem>();
  r->fader = std::move(fader);
  const char* names[3] = {"gold", "silver", "bronze"};
  for (std::size_t i = 0; i < 3; ++i) {
    r->img[i] =
        platform::loadImageStrip(asset(std::string("graphics/rewardstatue_") + names[i] + ".png"), 128, 128, 0, 24);
    platform::midHandleImage(r->img[i]);
  }
  r->imgStar = platform::loadImage(asset("graphics/rewarditems/star.png"));
  platform::midHandleImage(r->imgStar);
  initStars(r->starAngle, r->starSpeed);
  return r;
}

void tCasualRewardItem::Update() { stepReward(Frame, 24, starAngle, starSpeed); }

void tCasualRewardItem::Draw(int x, int y, float alpha) const {
  // awardType -1 (the initial value) and any other value outside 1..3 draw nothing; 1..3 index img
  // 0..2.
  if (awardType < 1 || awardType > 3) return;
  drawReward(img[static_cast<std::size_t>(awardType - 1)], imgStar, Frame, starAngle, x, y, alpha);
}

tInfoScrolls::tInfoScrolls() = default;

tInfoScrolls::~tInfoScrolls() = default;

std::shared_ptr<tInfoScrolls> tInfoScrolls::Init(std::shared_ptr<ui::tScreenFader> fader) {
  auto s = std::make_shared<tInfoScrolls>();
  // The fader is copied, not moved, because the same fader is passed on to the reward item below.
  s->fader = fader;
  s->img = platform::loadImageStrip(asset("graphics/infoscroll.png"), 256, 256, 0, 2);
  platform::midHandleImage(s->img);
  s->stinger = std::make_shared<tStinger>();
  const int mode = app::globals().gameMode;
  if (mode == 2) {
    // With no current player, or a level missing from the table, the item is 0, hence no reward.
    const level::tLevelInfo* info =
        app::currentPlayer ? level::levelTypes().ValueForKey(app::currentPlayer->level) : nullptr;
    s->rewardItem = tRewardItem::Init(info ? info->rewardItem : 0, fader);
  } else if (mode == 1) {
    s->casualRewardItem = tCasualRewardItem::Init(fader);
  }
  // The particles are laid out for an 800x600 screen with the origin at its centre; Update takes
  // the burst effect from the library.
  s->particleManager = particles::CreateParticleManager(100);
  s->particleManager->SetScreenSize(800, 600);
  s->particleManager->SetOrigin(400, 300, 1);
  particles::SetUpdateFrequency(60);
  s->library = particles::loadScreenEffects("fx/infoscroll.fx");
  return s;
}

void tInfoScrolls::add(std::uint8_t outcome, float fadeSpeed, std::int64_t delay, std::int64_t displayTime, float x,
                       float y, float scale, float fontScale, std::string_view message) {
  levelStatus = outcome;
  scroll = std::make_shared<tInfoScroll>();
  scroll->x = x;
  scroll->y = y;
  scroll->setText(message);
  scroll->scale = scale;
  scroll->fontScale = fontScale;
  scroll->fadeSpeed = fadeSpeed;
  scroll->alpha = 0;
  scroll->targetAlpha = 1;
  // delay and displayTime are seconds, turned into 10 Hz ticks. At tick 40, a delay of 3 gives
  // fadeInDelay 70 and a display time of 5 gives displayDuration 120.
  scroll->fadeInDelay = nowTicks() + delay * 10;
  if (outcome == SCROLL_LEVEL_FAILED) {
    // A failed scroll is held until a retry overwrites displayDuration.
    scroll->displayDuration = SCROLL_NEVER;
  } else {
    scroll->displayDuration = scroll->fadeInDelay + displayTime * 10;
    // A display time of 0 leaves the deadline equal to fadeInDelay, and it becomes 0, the mark of
    // a scroll that never fades out.
    if (scroll->displayDuration == scroll->fadeInDelay) scroll->displayDuration = 0;
  }
  scroll->fading = 0;
  // Every win shows its star burst, a win after a retry included.
  showingParticles = 0;
}

void tInfoScrolls::Update() {
  if (scroll) {
    tInfoScroll& s = *scroll;
    // The burst fires once per scroll, only on a win and only once alpha reaches 0.8.
    // showingParticles is set first, so a missing effect is not looked up again every step.
    if (levelStatus == SCROLL_LEVEL_COMPLETE && showingParticles == 0 && s.alpha >= 0.8f) {
      showingParticles = 1;
      std::shared_ptr<particles::tlEffect> source = library ? library->GetEffect("scrollstars") : nullptr;
      if (source) {
        std::shared_ptr<particles::tlEffect> burst = particles::CopyEffect(source, particleManager.get(), 0);
        if (burst) {
          burst->SetPosition(s.x, s.y);
          particleManager->addeffect(burst);
        }
      }
    }
    if (rewardItem) rewardItem->Update();
    if (casualRewardItem) casualRewardItem->Update();
    const std::int64_t now = nowTicks();
    // After the delay this re-enters fade-in on every step where fading is 0, even once alpha is
    // 1. The scroll's soundPlayed flag keeps the jingle to a single play.
    if (s.fading == 0 && now >= s.fadeInDelay) {
      s.fading = 1;
      s.targetAlpha = 1;
      if (s.soundPlayed == 0) {
        if (stinger) stinger->Play(levelStatus == SCROLL_LEVEL_COMPLETE ? 1 : 0);
        s.soundPlayed = 1;
      }
    }
    // The comparison is strict, so with displayDuration 120 the fade-out starts at tick 121. A
    // retry's -1 is passed by any tick. Because this runs after the fade-in block, fading 2 wins
    // within the same step.
    if (s.displayDuration != 0 && now > s.displayDuration) {
      s.targetAlpha = 0;
      s.fading = 2;
    }
    bool drop = false;
    // The fade-in snaps to the target once it is within one step of it. At 0.05 per step, the 19th
    // step leaves about 0.95, which snaps to 1.
    if (s.fading == 1 && s.alpha < s.targetAlpha) {
      s.alpha += s.fadeSpeed;
      if (std::fabs(s.alpha - s.targetAlpha) <= s.fadeSpeed) {
        s.alpha = s.targetAlpha;
        s.fading = 0;
      }
    } else if (s.fading == 2) {
      // The fade-out ends once alpha is within one step of the target, and the scroll is then
      // dropped.
      if (s.alpha > s.targetAlpha) {
        s.alpha -= s.fadeSpeed;
        if (std::fabs(s.alpha - s.targetAlpha) <= s.fadeSpeed) drop = true;
      } else {
        // Told to go before it ever showed (a retry during the delay): nothing is left behind.
        drop = true;
      }
    }
    if (drop) {
      s.alpha = s.targetAlpha;
      s.fading = 0;
      // Every effect in the manager is soft-killed, not only this scroll's burst.
      scroll.reset();
      if (particleManager)
        for (const auto& effect : particleManager->effects())
          if (effect) effect->softkill();
    }
  }
  // The stinger and particles step even with no scroll, so a silent timer and dying effects keep
  // running after the scroll goes.
  if (stinger) stinger->step();
  if (particleManager) particleManager->Update();
}

std::array<int, 2> tInfoScrolls::drawingPoint() const {
  if (!scroll) return {0, 0};
  int px = static_cast<int>(scroll->x);
  int py = static_cast<int>(scroll->y);
  const bool statue = casualRewardItem && casualRewardItem->awardType > -1;
  // If an adventure reward exists, the level failed, or a statue is set, y is scaled by 0.8, so
  // 300 becomes 240.
  if (rewardItem || levelStatus == SCROLL_LEVEL_FAILED || statue) py = static_cast<int>(py * 0.8f);
  return {px, py};
}

void tInfoScrolls::Draw() const {
  // Particles are drawn before the scroll check, so a dying burst can finish after the scroll is
  // gone.
  if (particleManager) particleManager->DrawParticles(1);
  if (!scroll) return;
  const tInfoScroll& s = *scroll;
  const float fa = faderAlpha(fader);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(s.scale, s.scale);
  // The scroll and the reward are multiplied by the screen fader's alpha.
  platform::setDrawAlpha(s.alpha * fa);
  const auto [px, py] = drawingPoint();
  // Frame 0 is drawn with its handle at its right-middle and frame 1 with its handle at its
  // left-middle, so the two 256-wide halves meet at px, centred on py.
  platform::setImageHandle(img, 256, 128);
  platform::drawImage(img, static_cast<float>(px), static_cast<float>(py), 0);
  platform::setImageHandle(img, 0, 128);
  platform::drawImage(img, static_cast<float>(px), static_cast<float>(py), 1);
  platform::setBlendMode(platform::BlendMode::Alpha);
  // The text is near-black, scaled by fontScale, at 0.8 of the scroll's alpha.
  platform::setDrawColor(15, 15, 15);
  platform::setDrawScale(s.fontScale, s.fontScale);
  platform::setDrawAlpha(s.alpha * 0.8f);
  s.drawTxt(px, py);
  platform::setDrawColor(255, 255, 255);
  // Rewards show only under a winning scroll, 200 pixels below its drawing point.
  if (levelStatus == SCROLL_LEVEL_COMPLETE) {
    if (rewardItem) rewardItem->Draw(px, py + 200, s.alpha * fa);
    if (casualRewardItem) casualRewardItem->Draw(px, py + 200, s.alpha * fa);
  }
  // The draw state is reset, so later drawing does not inherit this scale, rotation, alpha or
  // blend.
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(0);
  platform::setDrawAlpha(1);
  platform::setBlendMode(platform::BlendMode::Alpha);
}

// Stops and forgets the channel and clears the silent timer, so isPlaying turns false at once. The
// scroll itself is left as it is; a retry starts its fade-out by setting displayDuration.
void tInfoScrolls::stopStinger() {
  if (!stinger) return;
  if (stinger->chan && stinger->chan->isPlaying()) stinger->chan->stop();
  stinger->chan.reset();
  stinger->silentMsLeft = 0;
  stinger->soundPlayed = 0;
}

void tInfoScrolls::setAward(int award) {
  // Values outside 1..3 leave awardType as it was. With no casual item, as in adventure mode, the
  // call does nothing.
  if (award < 1 || award > 3) return;
  if (casualRewardItem) casualRewardItem->awardType = award;
}
