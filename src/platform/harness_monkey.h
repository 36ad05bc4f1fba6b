#pragma once
#include <cstdint>
#include <random>

#include "platform/input.h"

namespace platform {

// Seeded random input for soak runs: pointer moves (a wandering walk with jumps, now and then off
// the canvas), clicks and drags of every button, key presses, typed text (ASCII, Latin-1 and
// characters outside it), focus loss and regain, the pointer leaving and entering the window, and
// close requests. Call act() once a frame from the harness's frame hook; the same seed gives the
// same input, so a run that fails repeats with its seed.
class HarnessMonkey {
 public:
  explicit HarnessMonkey(std::uint64_t seed);

  // Injects this frame's input (often nothing).
  void act();
  // Releases whatever is held and gives the focus back: call before a new run of the game.
  void releaseAll();

  enum class Action { Move, Jump, Press, Key, Text, Focus, Leave, Close, Count };
  // How often each action has been taken.
  std::uint64_t count(Action action) const { return counts_[static_cast<int>(action)]; }

 private:
  int below(int n);
  void press();
  void typeText();

  std::mt19937_64 random_;
  float x_ = 400, y_ = 300;
  MouseButton heldButton_ = MouseButton::Left;
  int buttonFrames_ = 0;   // frames until the held button is released; 0: none held
  int focusFrames_ = 0;    // frames until the lost focus comes back; 0: focused
  int outsideFrames_ = 0;  // frames until the pointer re-enters; 0: inside
  std::uint64_t counts_[static_cast<int>(Action::Count)] = {};
};

}  // namespace platform
