#pragma once
#include <cstdint>

#include "audio/audio_backend.h"

namespace audio {

// The effects volume setting as a factor: gameStats' effectsVolume / 10, held to 0..1.
float effectsMasterVolume();

// Volumes are held to 0..1; a value that is not >= 0 (NaN included) becomes 0.
float clampVolume(float volume);

// A bank's own channel for a looping sound (rain, boiling, a laser), and one entry of a handler's
// pool. Its volume is stored before the effects volume factor and applied with it.
class tAudioChannel {
 public:
  ChannelPtr channel;           // the playing channel, or null
  std::uint8_t resumeFlag = 0;  // 1 while a pause stopped this channel as it played
  float _volume = 1.0f;
  float _rate = 1.0f;

  // Stops and drops what the channel holds, then plays `sound` at the volume (held to 0..1) and
  // rate. A sound that failed to load (null) leaves the channel empty.
  void play(const SoundPtr& sound, float volume, float rate);
  // Nothing when no channel is held; otherwise stores the held volume and applies it times the
  // effects volume.
  void setVolume(float volume);
  void setRate(float rate);
  float masterVolume() const { return effectsMasterVolume(); }
  // Stops and drops a channel that plays or that a pause stopped; a finished one is left in place.
  void kill();

  bool isPlaying() const { return channel && channel->isPlaying(); }
};

}  // namespace audio
