#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "audio/audio_backend.h"

namespace audio {

inline constexpr std::uint8_t FADE_NONE = 0;
inline constexpr std::uint8_t FADE_IN = 4;
inline constexpr std::uint8_t FADE_OUT = 5;

// The one music track of the running screen: read whole from "music/" + file in the data archive,
// faded in and out by a fixed step per logic step, played at the music volume setting, and glided
// toward a target playback rate by 0.01 per step. Values are single-precision; a fade lands on its
// target on the step that brings it within one step of it.
class tMusicHandler {
 public:
  std::uint8_t TRACKAVAILABLE = 0;  // 1 when Init read a track; every operation waits for it
  std::string path;
  ChannelPtr channel;  // the playing track, or null (the screens wait for null)
  float volume = 0;    // fade volume before the music setting
  float targetVolume = 0;
  std::uint8_t fading = FADE_NONE;
  float fadeSpeed = 0;
  std::uint8_t paused = 0;
  platform::MemoryBlock bank;  // the whole track file
  float rate = 1.0f;
  float targetRate = 1.0f;  // written by the candle
  std::uint8_t looping = 0;

  // A handler for assetPrefix + "music/" + file; nothing plays yet. A file that cannot be read
  // gives a handler with no track, on which every operation does nothing.
  static std::shared_ptr<tMusicHandler> Init(std::string_view file);
  // The same for a whole URL.
  static std::shared_ptr<tMusicHandler> initFromUrl(std::string_view url);

  // Starts the track at volume 0 fading in to 1, rate 1. Ignored while a track is held, unless it
  // is fading out: that one is stopped and the track starts again.
  void start(float speed, std::uint8_t loop);
  // Fades out to 0, then stops and drops the track (at once when the volume already is 0).
  void stop(float speed);
  // 0 continues the track, 1 pauses it; other values do nothing.
  void setPause(int flag);
  // gameStats' musicVolume / 10, held to 0..1.
  float masterVolume() const;
  // Once per logic step: a finished one-shot track is dropped, then fades, volume and rate glide.
  void Update();

  // Play position of the held track in milliseconds (0 without one).
  int positionMs() const;
};

// The global music handler; start-up makes it empty and each screen replaces it.
extern std::shared_ptr<tMusicHandler> musicHandler;

}  // namespace audio
