/*
 * Wins a running cut scene's puzzle by injecting pointer clicks, with one press per acting frame
 * and its release on the next frame. Objects are found by probing the hit-test layers on an 8-unit
 * grid. While dialogue is running, or once a problem has been recorded, the solver only clicks an
 * empty spot. In the open puzzle, formSentence takes the first win action whose objects are on
 * screen. It then clicks that action's verb button and each of its objects, checking the string
 * builder between steps.
 */
#include "adventure/scene_solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/inventory.h"
#include "adventure/verb_sentences.h"
#include "services/game_stats.h"
#include "games/level_frame.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"

namespace adventure {
namespace {

constexpr int kStep = 8;           // probe grid in virtual units
constexpr int kActEvery = 12;      // frames between clicks: the screen settles in between
// retry sets problem_ once attempts_ reaches this count, so the twelfth failed sentence ends the
// run with its reason.
constexpr int kMaxSentences = 12;  // sentences formed before the scene counts as not winnable

// The tag under a 2 x 2 probe at (x, y) on one layer, as the scene's pointer test takes it.
int tagAt(float x, float y, std::uint32_t layer) {
  const auto tags = platform::probeRect(x, y, layer);
  return tags.empty() ? -1 : tags.front();
}

int objectAt(float x, float y) {
  // Layers are tried in this order, so an inventory item wins over a character or hotspot at the
  // same point.
  for (std::uint32_t layer : {games::LAYER_INVENTORY, games::LAYER_CHARACTERS, games::LAYER_HOTSPOTS}) {
    if (const int tag = tagAt(x, y, layer); tag != -1) return tag;
  }
  return -1;
}

bool twoObjects(int verb) { return verb == VERB_ATTACK || verb == VERB_GIVE || verb == VERB_USE; }

std::string describe(const tWinAction& w) {
  std::string text = "verb " + std::to_string(w.action) + " on " + std::to_string(w.param1);
  if (twoObjects(w.action)) text += " and " + std::to_string(w.param2);
  return text;
}

}  // namespace

// Maps a verb to its button's gadget id. A verb with no button returns 0, and formSentence skips
// win actions with that verb.
int verbButton(int verb) {
  switch (verb) {
    case VERB_LOOKAT:
      return 202;
    case VERB_ATTACK:
      return 203;
    case VERB_USE:
      return 204;
    case VERB_GIVE:
      return 205;
    default:
      return 0;
  }
}

std::optional<tScenePoint> sceneObjectPoint(int id, int attempt) {
  std::vector<tScenePoint> points;
  float sumX = 0, sumY = 0;
  for (int y = kStep / 2; y < 600; y += kStep) {
    for (int x = kStep / 2; x < 800; x += kStep) {
      const tScenePoint p{static_cast<float>(x), static_cast<float>(y)};
      if (objectAt(p.x, p.y) != id) continue;
      points.push_back(p);
      sumX += p.x;
      sumY += p.y;
    }
  }
  if (points.empty()) return std::nullopt;
  const float cx = sumX / static_cast<float>(points.size()), cy = sumY / static_cast<float>(points.size());
  // Sorting is stable, so equally distant points keep their row-by-row scan order and the same
  // attempt always picks the same point.
  std::stable_sort(points.begin(), points.end(), [cx, cy](const tScenePoint& a, const tScenePoint& b) {
    return std::hypot(a.x - cx, a.y - cy) < std::hypot(b.x - cx, b.y - cy);
  });
  // Later attempts spread over the shape rather than creeping out from its middle.
  const std::size_t n = points.size();
  // With n = 10 points the stride is 10/3+1 = 4, so attempts 1, 2 and 3 pick indices 4, 8 and 2 in
  // distance order.
  const std::size_t pick = attempt <= 0 ? 0 : (static_cast<std::size_t>(attempt) * (n / 3 + 1)) % n;
  return points[pick];
}

tScenePoint sceneAsidePoint() {
  // If the fixed spot is covered, the first empty grid point in row order is used. If the whole
  // screen is covered, the fixed spot is used anyway.
  if (objectAt(340, 20) == -1) return {340, 20};
  for (int y = kStep / 2; y < 600; y += kStep) {
    for (int x = kStep / 2; x < 800; x += kStep) {
      if (objectAt(static_cast<float>(x), static_cast<float>(y)) == -1)
        return {static_cast<float>(x), static_cast<float>(y)};
    }
  }
  return {340, 20};
}

void tSceneSolver::click(tScenePoint p) {
  platform::injectMouseMove(p.x, p.y);
  platform::injectMouseButton(platform::MouseButton::Left, true);
  pressed_ = true;
  ++clicks_;
}

void tSceneSolver::onFrame() {
  // The frame that releases the button does nothing else, so each click spans two frames.
  if (pressed_) {
    platform::injectMouseButton(platform::MouseButton::Left, false);
    pressed_ = false;
    return;
  }
  const auto scene = runningCutScene();
  if (!scene || scene->levelStatus != app::LEVEL_PLAYING) {
    scene_ = nullptr;
    return;
  }
  // A different scene object resets the counters, the chosen action and any problem. scene_ is
  // cleared when no scene is playing, so a replayed scene also starts fresh.
  if (scene.get() != scene_) {
    scene_ = scene.get();
    step_ = attempts_ = frames_ = clicks_ = 0;
    target_.reset();
    problem_.clear();
  }
  // Acts on frames 0, 12, 24 and so on of the scene, counted from when it is first seen playing.
  if (frames_++ % kActEvery != 0) return;
  const bool puzzle = tDialog::dialogueFinished && !tDialog::currentPhrase && inventory && inventory->_ENABLED &&
                      scene->stringBuilder && !scene->stringBuilder->correctStringFound;
  if (!puzzle || !problem_.empty()) return click(sceneAsidePoint());
  formSentence(*scene);
}

void tSceneSolver::retry(const std::string& why) {
  step_ = 0;
  // Only step_ resets: target_ is kept, so the next attempt starts again from the verb button of
  // the same action.
  if (++attempts_ >= kMaxSentences) problem_ = why;
}

void tSceneSolver::formSentence(tcutScene& scene) {
  const std::string title = "scene \"" + scene.sceneTitle + "\"";
  if (!target_) {
    if (!scene.winAction || scene.winAction->empty()) {
      problem_ = title + " has no win action";
      return;
    }
    std::string missing;
    for (const tWinAction& w : *scene.winAction) {
      if (verbButton(w.action) == 0) continue;
      std::optional<int> absent;
      if (!sceneObjectPoint(w.param1)) absent = w.param1;
      else if (twoObjects(w.action) && !sceneObjectPoint(w.param2)) absent = w.param2;
      if (!absent) {
        target_ = w;
        break;
      }
      missing +=
          (missing.empty() ? "" : "; ") + describe(w) + ": object " + std::to_string(*absent) + " is not on screen";
    }
    if (!target_) {
      problem_ = title + ": no win action can be formed (" + (missing.empty() ? "none has a verb" : missing) + ")";
      return;
    }
    step_ = 0;
  }
  const tWinAction& w = *target_;
  const tStringBuilder& sentence = *scene.stringBuilder;
  if (step_ == 0) {
    const auto button = ui::gui().button.find(verbButton(w.action));
    if (!button || !button->enabled || !button->visible) {
      problem_ = title + ": the verb button " + std::to_string(verbButton(w.action)) + " is not there to click";
      return;
    }
    step_ = 1;
    return click({button->x + button->width * button->scale / 2, button->y});
  }
  // After the verb click the builder should hold the verb with both params 0. After the first
  // object click, param[0] should equal param1.
  const bool onTrack =
      sentence.mode == w.action && sentence.param[0] == (step_ >= 2 ? w.param1 : 0) && sentence.param[1] == 0;
  if (!onTrack) return retry(title + ": the sentence " + describe(w) + " does not take its clicks");
  const int id = step_ == 1 ? w.param1 : w.param2;
  // Passing attempts_ makes each retry click a different point of the object's shape.
  const auto at = sceneObjectPoint(id, attempts_);
  if (!at) return retry(title + ": object " + std::to_string(id) + " left the screen");
  click(*at);
  // retry runs right after the last object click. If that click won, correctStringFound makes the
  // next acting frame click aside instead of forming the sentence again.
  if (++step_ > (twoObjects(w.action) ? 2 : 1))
    retry(title + ": the sentence " + describe(w) + " does not win the scene");
}

}  // namespace adventure
