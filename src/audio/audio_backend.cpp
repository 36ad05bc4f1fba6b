/*
 * Builds the default AudioBackend from platform calls and keeps it in one function-local static
 * that tests may overwrite in place; resetAudioBackend assigns a freshly built real backend back.
 */
#include "audio/audio_backend.h"

#include "platform/zip_archive.h"

namespace audio {
namespace {

AudioBackend realBackend() {
  AudioBackend b;
  b.loadSound = [](std::string_view url, bool looping) {
    return platform::loadSound(url, looping ? platform::SoundFlags::Loop : platform::SoundFlags::OneShot);
  };
  b.soundIndex = []() -> std::function<bool(std::string_view)> {
    // Each soundIndex call makes a new index; the shared_ptr keeps it alive for as long as any
    // copy of the returned look-up exists.
    return
        [index = std::make_shared<platform::ArchiveEntryIndex>()](std::string_view url) { return index->mayHold(url); };
  };
  b.prepareChannel = [](const SoundPtr& sound) -> ChannelPtr { return platform::prepareSoundChannel(sound); };
  b.loadMusicBank = [](std::string_view url) { return platform::loadMusicBank(url); };
  b.cueMusic = [](const platform::MemoryBlock& bank, bool loop) -> ChannelPtr {
    return platform::cueMusic(bank, loop);
  };
  return b;
}

}  // namespace

AudioBackend& audioBackend() {
  static AudioBackend backend = realBackend();
  return backend;
}

void resetAudioBackend() { audioBackend() = realBackend(); }

}  // namespace audio
