#include "app/screen_changes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "services/player.h"
#include "services/player_profiles.h"
#include "level/best_times.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_pages.h"

namespace app {
namespace {

double wallNowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Under 1 % of a sample grid (every fourth pixel each way) lit above a dim grey.
bool frameIsBlack(const platform::Pixmap& frame) {
  if (frame.empty()) return true;
  long lit = 0, seen = 0;
  for (int y = 0; y < frame.height(); y += 4) {
    for (int x = 0; x < frame.width(); x += 4) {
      const std::uint32_t p = frame.pixel(x, y);
      const int luma = (3 * ((p >> 16) & 255) + 6 * ((p >> 8) & 255) + (p & 255)) / 10;
      lit += luma > 24 ? 1 : 0;
      ++seen;
    }
  }
  return lit * 100 < seen;
}

std::optional<ScreenKind> kindOf(const tScreen* screen) { return runningScreens().kindOf(screen); }

// Two frames of one run of a screen.
bool sameRun(const TracedFrame& a, const TracedFrame& b) {
  return a.source == FrameSource::Screen && b.source == FrameSource::Screen && a.loop == b.loop && a.screen == b.screen;
}

double medianGap(const std::vector<TracedFrame>& frames) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i].wallMs - frames[i - 1].wallMs);
  if (gaps.empty()) return 0;
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2), gaps.end());
  return gaps[gaps.size() / 2];
}

}  // namespace

void ScreenChangeTrace::record(int frame) {
  TracedFrame f;
  f.index = frame;
  f.clockMs = platform::millisecondsSinceStart();
  f.wallMs = wallNowMs();
  f.loop = screenInLoop();
  if (f.loop && f.loop == &ui::loader().barLoop()) {
    f.source = FrameSource::Loader;
  } else if (const std::optional<ScreenKind> kind = kindOf(f.loop)) {
    f.source = FrameSource::Screen;
    f.screen = kind;
  }
  f.black = frameIsBlack(platform::captureFrame());
  frames_.push_back(f);
}

void ScreenChangeTrace::markInput(int frame) { inputs_.push_back(frame); }

std::vector<ScreenChange> ScreenChangeTrace::changes() const {
  std::vector<ScreenChange> out;
  const double typicalGap = medianGap(frames_);
  // A frame stays on screen until the next one: the time between them is counted as its kind.
  const auto shownMs = [this](std::size_t k) { return frames_[k + 1].clockMs - frames_[k].clockMs; };
  std::size_t oldFirst = frames_.size();
  std::size_t oldLast = frames_.size();
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    const TracedFrame& f = frames_[i];
    if (f.source != FrameSource::Screen) continue;
    if (oldLast != frames_.size() && sameRun(frames_[oldLast], f)) {
      oldLast = i;
      continue;
    }
    if (oldLast != frames_.size()) {
      ScreenChange c;
      c.from = *frames_[oldLast].screen;
      c.to = *f.screen;
      // From the last input during the old run, else from its last lit frame.
      std::size_t start = oldLast;
      while (start > oldFirst && frames_[start].black) --start;
      for (int input : inputs_) {
        if (input >= frames_[oldFirst].index && input <= frames_[oldLast].index) {
          c.inputFrame = input;
          start = oldFirst + static_cast<std::size_t>(input - frames_[oldFirst].index);
        }
      }
      for (std::size_t k = start; k < oldLast; ++k) (frames_[k].black ? c.waitMs : c.fadeOutMs) += shownMs(k);
      // The old screen's last frame stays up while the next screen is made.
      (frames_[oldLast].black ? c.waitMs : c.fadeOutMs) += shownMs(oldLast);
      for (std::size_t k = oldLast + 1; k < i; ++k) {
        (frames_[k].source == FrameSource::Loader ? c.loaderMs : c.betweenMs) += shownMs(k);
      }
      for (std::size_t k = oldLast; k < i; ++k) {
        c.loadWorkMs += std::max(0.0, frames_[k + 1].wallMs - frames_[k].wallMs - typicalGap);
      }
      for (std::size_t k = i; k + 1 < frames_.size() && frames_[k].black && sameRun(frames_[k], frames_[k + 1]); ++k) {
        c.darkMs += shownMs(k);
      }
      out.push_back(c);
    }
    oldFirst = i;
    oldLast = i;
  }
  return out;
}

std::string formatScreenChanges(const std::vector<ScreenChange>& changes) {
  std::string text =
      "| change | old screen fading | old screen black (music, sounds) | black between screens | loading bar "
      "| loading work (real) | new screen black | black in all | click to first lit frame |\n"
      "|---|---|---|---|---|---|---|---|---|\n";
  for (const ScreenChange& c : changes) {
    char row[320];
    std::snprintf(row, sizeof row, "| %s to %s | %d | %d | %d | %d | %.0f | %d | %.0f | %.0f |\n",
                  std::string(screenName(c.from)).c_str(), std::string(screenName(c.to)).c_str(), c.fadeOutMs, c.waitMs,
                  c.betweenMs, c.loaderMs, c.loadWorkMs, c.darkMs, c.blackMs() + c.loadWorkMs,
                  c.clockMs() + c.loadWorkMs);
    text += row;
  }
  return text;
}

void ScreenChangeTour::click(int frame, float x, float y) {
  platform::injectMouseMove(x, y);
  platform::injectMouseButton(platform::MouseButton::Left, true);
  released_ = false;
  trace_.markInput(frame);
  ++acted_;
}

// A saved adventure at level 1 with its prologue seen, as a player has it after losing the first level.
// Leaving the prologue and the map saves nothing, so the tour keeps that save for the player.
void ScreenChangeTour::keepSavedAdventure() {
  savedGame_ = true;
  if (!app::currentPlayer) return;
  app::currentPlayer->hasSavedGame = 1;
  app::playerProfiles().savePlayer(*app::currentPlayer);
}

void ScreenChangeTour::leaveThroughPause(int frame, int t) {
  if (acted_ == 0 && t == 150) {
    platform::injectKey(platform::Key::Escape, true);  // the pause screen
    escapeHeld_ = true;
    ++acted_;
  } else if (acted_ == 1 && t == 200) {
    click(frame, 300, 420);  // Exit Game
  }
}

void ScreenChangeTour::onFrame(int frame) {
  trace_.record(frame);
  if (!released_) platform::injectMouseButton(platform::MouseButton::Left, false);
  released_ = true;
  if (escapeHeld_) platform::injectKey(platform::Key::Escape, false);
  escapeHeld_ = false;
  const std::vector<TracedFrame>& frames = trace_.frames();
  const TracedFrame& f = frames.back();
  if (f.source != FrameSource::Screen) return;
  if (frames.size() < 2 || !sameRun(frames[frames.size() - 2], f)) {
    loopStart_ = frame;
    acted_ = 0;
    lastPage_ = -1;
    leaving_ = false;
    if (f.screen == ScreenKind::TrophyRoom) ++roomVisits_;
    if (f.screen == ScreenKind::OverviewMap) ++mapVisits_;
  }
  const int t = frame - loopStart_;
  switch (*f.screen) {
    case ScreenKind::Splash:
      // Each picture once it is fully shown (50 steps of fade-in).
      if ((acted_ == 0 && t == 60) || (acted_ == 1 && t == 120)) click(frame, 400, 300);
      break;
    case ScreenKind::Intro:
      if (acted_ == 0 && t == 100) click(frame, 770, 550);  // Skip
      break;
    case ScreenKind::FrontEnd: {
      const int page = ui::gui().CURRENTPAGE;
      if (page != lastPage_) {
        lastPage_ = page;
        pageStart_ = frame;
      }
      const int onPage = frame - pageStart_;
      if (leaving_ || t < 90 || onPage < 40 || onPage % 40 != 0) break;
      switch (page) {
        case ui::PAGE_NEWPLAYER:
          if (acted_ == 0) {
            platform::injectText("Ann");
            ++acted_;
          } else {
            click(frame, 340, 380);  // OK
          }
          break;
        case ui::PAGE_TITLE:
          if (mapVisits_ == 1 && !savedGame_) keepSavedAdventure();
          click(frame, 340, 300);  // Play
          break;
        case ui::PAGE_GAMEMODE:
          if (roomVisits_ == 0) {
            click(frame, 340, 300);  // Time Trial: the title screen leaves
            leaving_ = true;
          } else {
            click(frame, 340, 200);  // Adventure
          }
          break;
        case ui::PAGE_PLAYADVENTURE:
          if (savedGame_) {
            click(frame, 340, 240);  // Continue Saved Game: the title screen leaves
            leaving_ = true;
          } else {
            click(frame, 340, 300);  // Start From the Beginning
          }
          break;
        case ui::PAGE_ADVENTUREMODE:
          click(frame, 340, 200);  // Timed Mode: the title screen leaves
          leaving_ = true;
          break;
        default:
          break;
      }
      break;
    }
    case ScreenKind::TrophyRoom:
      if (roomVisits_ == 1 && acted_ == 0 && t == 80 && level::highScoreHandler().levelCache) {
        if (const level::tCasualLevel* card = level::highScoreHandler().levelCache->find(1)) {
          click(frame, static_cast<float>(card->x), static_cast<float>(card->y));
        }
      } else if (roomVisits_ == 1 && acted_ == 1 && t == 120) {
        click(frame, 700, 280);  // Play
      } else if (roomVisits_ > 1 && acted_ == 0 && t == 80) {
        click(frame, 700, 560);  // Back
      }
      break;
    case ScreenKind::Level:
    case ScreenKind::CutScene:
      // Left through the pause screen: the level for the trophy room, the prologue for the map.
      leaveThroughPause(frame, t);
      break;
    case ScreenKind::OverviewMap:
      if (mapVisits_ == 1) leaveThroughPause(frame, t);  // to the title screen
      else if (t >= 60) done_ = true;                    // the continued adventure
      break;
    default:
      break;
  }
}

}  // namespace app
