#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/music.h"
#include "platform/sound.h"

namespace audio {

using SoundPtr = std::shared_ptr<platform::Sound>;
using ChannelPtr = std::shared_ptr<platform::AudioChannel>;

// The platform operations the sound handlers and the music handler use. The default is the real
// audio layer (OpenAL sounds, streamed music); tests put fakes in its place.
struct AudioBackend {
  // A whole sound from a path or archive URL, or null when it cannot be loaded.
  std::function<SoundPtr(std::string_view url, bool looping)> loadSound;
  // For a batch of loads: a cheap look-up that is false for a URL loadSound would surely not load
  // (the data archive's entries, hashed, as they stand when it is made). Null: every URL is tried.
  std::function<std::function<bool(std::string_view url)>()> soundIndex;
  // A channel cued paused for the sound.
  std::function<ChannelPtr(const SoundPtr& sound)> prepareChannel;
  // The whole file of a music track, or null.
  std::function<platform::MemoryBlock(std::string_view url)> loadMusicBank;
  // A music channel cued paused, or null when the bank is not a track.
  std::function<ChannelPtr(const platform::MemoryBlock& bank, bool loop)> cueMusic;
};

AudioBackend& audioBackend();
// Puts the real audio layer back.
void resetAudioBackend();

}  // namespace audio
