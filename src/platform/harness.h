#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/harness_script.h"

namespace platform {

// Thrown from presentFrame when the harness has run its frames; the caller of the game code catches
// it. Everything the game holds is released by the unwinding.
class HarnessStop : public std::runtime_error {
 public:
  HarnessStop() : std::runtime_error("harness frame limit reached") {}
};

struct HarnessOptions {
  std::vector<ScriptAction> script;
  int maxFrames = 0;     // 0: no limit
  std::string shotsDir;  // empty: shots are captured but not written; relative: to the current folder
  // Called after each presented frame, after the script's actions of that frame; input it injects
  // is delivered before the next logic step, like the script's.
  std::function<void(int frame)> onFrame;
};

// Runs the game's real code deterministically: headless display, music with no audio output, the
// virtual clock (16 ms a frame), scripted input delivered after the frame it names, and frame
// capture. Install it before the game opens its display; it uninstalls itself when destroyed.
class Harness {
 public:
  explicit Harness(HarnessOptions options);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Frames presented so far.
  int frame() const { return frame_; }
  // Paths of the shots written so far.
  const std::vector<std::string>& shotsWritten() const { return shots_; }
  // Captures the last presented frame to <shotsDir>/<name>.png; false when it could not be written
  // (which the standard error stream is told, unless no shots folder was given).
  bool writeShot(const std::string& name);

 private:
  void onPresent();
  void apply(const ScriptAction& action);

  HarnessOptions options_;
  std::size_t next_ = 0;
  int frame_ = 0;
  std::vector<std::string> shots_;
  bool wasMusicSilent_ = false;
};

// Checks that every key name in the script is one the game knows; returns the first unknown one.
std::string firstUnknownKey(const std::vector<ScriptAction>& script);

}  // namespace platform
