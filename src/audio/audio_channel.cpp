/*
 * Applies the volume rules for channels: the stored volume is held to 0..1 and sent to the
 * platform times the effects setting, which is read from gameStats at every call.
 */
#include "audio/audio_channel.h"

#include "services/game_stats.h"

namespace audio {

float clampVolume(float volume) {
  // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
  if (!(volume >= 0.0f)) return 0.0f;
  return volume > 1.0f ? 1.0f : volume;
}

// Setting 8 gives 0.8; a setting above 10 is held at 1.
float effectsMasterVolume() { return clampVolume(static_cast<float>(app::gameStats.sound.effectsVolume) / 10.0f); }

void tAudioChannel::play(const SoundPtr& sound, float volume, float rate) {
  if (channel) {
    channel->stop();
    channel.reset();
  }
  resumeFlag = 0;
  if (!sound) return;
  channel = audioBackend().prepareChannel(sound);
  if (!channel) return;
  setVolume(volume);
  setRate(rate);
  platform::resumeSoundChannel(channel.get());
}

void tAudioChannel::setVolume(float volume) {
  if (!channel) return;
  _volume = clampVolume(volume);
  channel->setVolume(masterVolume() * _volume);
}

void tAudioChannel::setRate(float rate) {
  if (!channel) return;
  _rate = rate;
  channel->setRate(rate);
}

void tAudioChannel::kill() {
  if (channel && (channel->isPlaying() || resumeFlag)) {
    channel->stop();
    channel.reset();
  }
  resumeFlag = 0;
}

}  // namespace audio
