#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/audio_decode.h"

namespace platform {

// A playing sound or music track. Sound channels and music channels share these operations, so
// the game's resume/pause calls serve both.
//
// States: cued (made paused, nothing heard yet) -> playing <-> paused; any -> stopped. A channel
// that reaches the end of a one-shot sound is finished. isPlaying() is true only while playing:
// false when cued, paused, stopped or finished, and at once after stop(). With no audio device
// a sound channel never plays; music channels keep time on the clock instead (see music.h).
class AudioChannel {
 public:
  virtual ~AudioChannel() = default;
  // Starts a cued channel or continues a paused one; nothing once stopped or finished.
  virtual void resume() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  // 0..1; values outside are held to the range and NaN counts as 0. Volume 0 still plays.
  virtual void setVolume(float volume) = 0;
  // Playback-rate factor: 1 is the natural speed and pitch. Held to 0.01..8; NaN is ignored.
  virtual void setRate(float rate) = 0;
  virtual bool isPlaying() const = 0;
  // True once stopped or played to its end; false while cued, playing or paused. Tells a paused
  // track from a finished one. A silent sound channel finishes as soon as it is resumed.
  virtual bool isFinished() const = 0;
};

// The game's names for the channel operations; a null channel is ignored.
inline void resumeSoundChannel(AudioChannel* channel) {
  if (channel) channel->resume();
}
inline void pauseSoundChannel(AudioChannel* channel) {
  if (channel) channel->pause();
}
template <class T>
requires std::is_base_of_v<AudioChannel, T>
void resumeSoundChannel(const std::shared_ptr<T>& channel) { resumeSoundChannel(channel.get()); }
template <class T>
requires std::is_base_of_v<AudioChannel, T>
void pauseSoundChannel(const std::shared_ptr<T>& channel) { pauseSoundChannel(channel.get()); }

// Sound-effect output on OpenAL. enableAudioBackends() is a no-op kept for the start-up order;
// selectAudioBackend(name) opens the named output device, else the default one, and returns
// whether one is open. Without a call, the first load opens the default device. OpenAL's null
// output ("No Output") counts as no device. With no device the game runs silent: sounds still
// load, channels never play.
void enableAudioBackends();
bool selectAudioBackend(std::string_view deviceName);
bool soundOutputAvailable();
// Lets go of the output; sounds and channels still held keep it open until they are dropped.
// The next load or select opens one again.
void closeSoundOutput();
// For tests: take OpenAL's null output as a real device (its sources play in real time), so the
// channel logic runs against OpenAL. Applies to outputs opened afterwards.
void acceptNullSoundDevice(bool accept);

// The open OpenAL device and context, shared by every sound and channel made on it.
struct SoundOutput;
class SoundChannel;
class Sound;
std::shared_ptr<SoundChannel> prepareSoundChannel(const std::shared_ptr<Sound>& sound);

// Loader flags of a sound.
enum class SoundFlags : int { OneShot = 0, Loop = 1 };

// A decoded sound effect held by the output device.
class Sound {
 public:
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  bool looping() const { return looping_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::int64_t frames() const { return frames_; }
  int lengthMs() const;

 private:
  friend class SoundChannel;
  friend std::shared_ptr<SoundChannel> prepareSoundChannel(const std::shared_ptr<Sound>& sound);
  friend std::shared_ptr<Sound> soundFromSamples(DecodedAudio decoded, SoundFlags flags);
  Sound() = default;
  std::shared_ptr<SoundOutput> output_;  // null with no device
  unsigned buffer_ = 0;
  bool looping_ = false;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::int64_t frames_ = 0;
};

// Loads an Ogg Vorbis sound from a path or "zip::archive//entry" URL. Empty for a missing or
// undecodable file (also with no device, so callers see the same result either way).
std::shared_ptr<Sound> loadSound(std::string_view url, SoundFlags flags = SoundFlags::OneShot);
std::shared_ptr<Sound> loadSoundFromMemory(std::span<const std::uint8_t> data, SoundFlags flags = SoundFlags::OneShot);
// A sound of samples already decoded.
std::shared_ptr<Sound> soundFromSamples(DecodedAudio decoded, SoundFlags flags = SoundFlags::OneShot);

// One voice of a sound. Holds its sound, so dropping the sound while it plays is safe.
class SoundChannel final : public AudioChannel {
 public:
  ~SoundChannel() override;
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  void resume() override;
  void pause() override;
  void stop() override;
  void setVolume(float volume) override;
  void setRate(float rate) override;
  bool isPlaying() const override;
  bool isFinished() const override;

  float volume() const { return volume_; }
  float rate() const { return rate_; }

 private:
  friend std::shared_ptr<SoundChannel> prepareSoundChannel(const std::shared_ptr<Sound>& sound);
  SoundChannel() = default;
  std::shared_ptr<Sound> sound_;
  std::shared_ptr<SoundOutput> output_;
  unsigned source_ = 0;  // 0: silent channel
  bool stopped_ = false;
  bool resumed_ = false;
  float volume_ = 1.0f;
  float rate_ = 1.0f;
};

// A new channel for the sound, cued paused; resumeSoundChannel starts it. A null sound, no
// device or no free voice gives a silent channel that never plays, so callers need no checks.
std::shared_ptr<SoundChannel> prepareSoundChannel(const std::shared_ptr<Sound>& sound);

}  // namespace platform
