#pragma once
// Fakes of the audio layer for tests: channels that record what is done to them and play until
// told to finish, and sounds loaded from a tiny Ogg Vorbis clip for every path not marked missing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_backend.h"
#include "platform/audio_decode.h"

namespace audio::testing {

class FakeChannel : public platform::AudioChannel {
 public:
  enum class State { Cued, Playing, Paused, Stopped, Finished };
  State state = State::Cued;
  float volume = -1;
  float rate = -1;
  std::string soundPath;  // what it plays
  bool looping = false;

  void resume() override {
    if (state == State::Cued || state == State::Paused) state = State::Playing;
  }
  void pause() override {
    if (state == State::Playing || state == State::Cued) state = State::Paused;
  }
  void stop() override { state = State::Stopped; }
  void setVolume(float v) override { volume = v; }
  void setRate(float r) override { rate = r; }
  bool isPlaying() const override { return state == State::Playing; }
  bool isFinished() const override { return state == State::Stopped || state == State::Finished; }
  void finish() { state = State::Finished; }
};

// Installs itself as the audio backend; puts the real one back when destroyed.
class FakeAudio {
 public:
  std::set<std::string> missing;                       // URLs that fail to load
  std::vector<std::string> loaded;                     // URLs asked for, in order
  std::vector<std::shared_ptr<FakeChannel>> channels;  // every channel made, in order
  std::map<const platform::Sound*, std::string> soundPaths;

  FakeAudio() {
    static const std::vector<std::uint8_t> clip = [] {
      std::vector<float> samples(64, 0.0f);
      return platform::encodeVorbis(samples, 1, 8000);
    }();
    AudioBackend& b = audioBackend();
    b.loadSound = [this](std::string_view url, bool) -> SoundPtr {
      loaded.emplace_back(url);
      if (missing.count(std::string(url))) return nullptr;
      auto sound = platform::loadSoundFromMemory(clip);
      if (sound) soundPaths[sound.get()] = std::string(url);
      return sound;
    };
    b.soundIndex = nullptr;  // every URL is tried, missing ones among them
    b.prepareChannel = [this](const SoundPtr& sound) -> ChannelPtr {
      auto c = std::make_shared<FakeChannel>();
      if (sound) c->soundPath = soundPaths[sound.get()];
      channels.push_back(c);
      return c;
    };
    b.loadMusicBank = [this](std::string_view url) -> platform::MemoryBlock {
      loaded.emplace_back(url);
      if (missing.count(std::string(url))) return nullptr;
      return std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    };
    b.cueMusic = [this](const platform::MemoryBlock& bank, bool loop) -> ChannelPtr {
      if (!bank) return nullptr;
      auto c = std::make_shared<FakeChannel>();
      c->looping = loop;
      channels.push_back(c);
      return c;
    };
  }
  ~FakeAudio() { resetAudioBackend(); }
  FakeAudio(const FakeAudio&) = delete;
  FakeAudio& operator=(const FakeAudio&) = delete;

  static FakeChannel* fake(const ChannelPtr& channel) { return dynamic_cast<FakeChannel*>(channel.get()); }
};

}  // namespace audio::testing
