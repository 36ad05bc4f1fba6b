#pragma once

namespace ui {

// The GUI's five sounds (the GUI sound bank, area 20).
enum class GuiSound { Rollover, ChangePage, Click, StartGame, Error };

// What the GUI asks of its sound bank. This base plays nothing; the game installs the real bank
// (makeGuiSoundBank) and tests a recording one.
class tGUISound {
 public:
  virtual ~tGUISound() = default;
  // Plays the sound on the bank's next channel at volume x the effects volume and the given rate.
  virtual void playSnd(GuiSound, float /*volume*/, float /*rate*/) {}
  // True while one of the bank's channels still plays.
  virtual bool anySoundsPlaying() const { return false; }
};

}  // namespace ui
