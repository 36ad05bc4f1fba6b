#pragma once
#include <optional>
#include <string>

#include "adventure/scene_files.h"

namespace adventure {

class tcutScene;

struct tScenePoint {
  float x = 0;
  float y = 0;
};

// The verb button (gadget id) that starts a sentence of `verb`; 0 for none.
int verbButton(int verb);

// A point where a click picks the scene object `id` now, as the scene resolves the pointer (held
// items over characters over hotspots), taken from the hit layers the scene registered; the
// `attempt`-th such point counted from the shape's middle outwards (wrapping), none when the
// object is not on screen.
std::optional<tScenePoint> sceneObjectPoint(int id, int attempt = 0);

// A point where a click picks no scene object: it only moves the dialogue on.
tScenePoint sceneAsidePoint();

// Wins the running scene from what its model holds: the dialogue clicked on, then the first win
// action whose objects are all on screen formed with real clicks (its verb button, then each
// object), then the post-dialogue clicked to the end. Called after every presented frame; does
// nothing while no scene is playing.
class tSceneSolver {
 public:
  void onFrame();
  // Why the scene cannot be won (no win action can be formed, or its sentences keep failing),
  // "" while it can.
  const std::string& problem() const { return problem_; }
  int clicks() const { return clicks_; }

 private:
  void click(tScenePoint p);
  void formSentence(tcutScene& scene);
  void retry(const std::string& why);

  bool pressed_ = false;
  int step_ = 0;      // 0: the verb button next; k: the k-th object next
  int attempts_ = 0;  // failed sentences so far in this scene
  int clicks_ = 0;
  int frames_ = 0;
  const void* scene_ = nullptr;
  std::optional<tWinAction> target_;
  std::string problem_;
};

}  // namespace adventure
