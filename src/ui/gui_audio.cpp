/*
 * Supplies the GUI's sound bank: one tGUISound that plays named sounds from the audio module's GUI
 * area on six channels.
 */
#include <memory>

#include "audio/audio.h"
#include "ui/gui.h"

namespace ui {
namespace {

// The GUI bank (area 20) with six channels, made once at start-up and kept for the run.
class GuiSoundBank final : public tGUISound {
 public:
  GuiSoundBank() : handler_(audio::tAudio::init(audio::AREA_GUI, 6)) {}

  void playSnd(GuiSound sound, float volume, float rate) override {
    // Without a handler, or without a loaded GUI bank, the call is dropped silently.
    auto bank = handler_ ? handler_->GUI() : nullptr;
    if (!bank) return;
    handler_->playSnd(bank->snd(field(sound)), volume, rate);
  }
  bool anySoundsPlaying() const override { return handler_ && handler_->anySoundsPlaying(); }

 private:
  // Maps each sound kind to the name the bank looks its sample up by; a value outside the
  // enumeration falls back to the click.
  static const char* field(GuiSound sound) {
    switch (sound) {
      case GuiSound::Rollover:
        return "sndRollover";
      case GuiSound::ChangePage:
        return "sndChangePage";
      case GuiSound::Click:
        return "sndClick";
      case GuiSound::StartGame:
        return "sndStartGame";
      case GuiSound::Error:
        return "sndError";
    }
    return "sndClick";
  }
  std::shared_ptr<audio::tAudio> handler_;
};

}  // namespace

std::unique_ptr<tGUISound> makeGuiSoundBank() { return std::make_unique<GuiSoundBank>(); }

}  // namespace ui
