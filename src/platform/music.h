#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace platform {

// A whole file in memory (a music track's bank), shared by the channels that stream from it.
using MemoryBlock = std::shared_ptr<const std::vector<std::uint8_t>>;

// Music output on RtAudio. selectMusicBackend(name) opens the output of the named audio API
// ("pulse", "alsa", "jack"...; case does not matter), else of the default one, and returns whether
// an output plays. The name "null" (or "none") opens no output. Without a call, the first cue
// opens the default output. With no output the music is silent and its channels keep time on the
// millisecond clock instead (below).
bool selectMusicBackend(std::string_view apiName);
bool musicOutputAvailable();
// Closes the output and stops every channel made on it. The next cue or select opens one again.
void closeMusicOutput();
// While on, no output opens whatever name is selected (headless runs: the harness and tests); an
// open output is closed. Off at start; closeMusicOutput leaves it as it is.
void setMusicSilent(bool on);
bool musicSilent();

// The whole file of a path or "zip::archive//entry" URL; null when it cannot be read.
MemoryBlock loadMusicBank(std::string_view url);

// One Ogg Vorbis track, decoded on the audio thread while it plays and resampled by its rate.
// The channel operations of AudioChannel apply; a track that does not loop is finished at its end
// (isPlaying() false) and a paused track never counts as finished. Dropping the channel stops it.
//
// With no output a channel plays silently on the millisecond clock (the virtual one under the
// harness): its position advances by the elapsed time times its rate while it plays, and a track
// that does not loop finishes at its natural length (at once when its length is unknown), so
// loops that wait for the music to end always end.
class MusicChannel final : public AudioChannel {
 public:
  struct Voice;
  explicit MusicChannel(std::shared_ptr<Voice> voice);
  ~MusicChannel() override;
  MusicChannel(const MusicChannel&) = delete;
  MusicChannel& operator=(const MusicChannel&) = delete;

  void resume() override;
  void pause() override;
  void stop() override;
  void setVolume(float volume) override;
  void setRate(float rate) override;
  bool isPlaying() const override;
  bool isFinished() const override;

  // Play position in milliseconds of the track (it restarts at 0 when a looping track wraps).
  int positionMs() const;
  // Length of the track in milliseconds, -1 when unknown.
  int lengthMs() const;
  bool looping() const;
  float volume() const;
  float rate() const;

 private:
  std::shared_ptr<Voice> voice_;
};

// A channel for the track in `bank`, cued paused; resumeSoundChannel starts it. Null when the bank
// is missing or not Ogg Vorbis ("no channel": callers treat the music as ended).
std::shared_ptr<MusicChannel> cueMusic(const MemoryBlock& bank, bool loop);
std::shared_ptr<MusicChannel> cueMusicFile(std::string_view url, bool loop);

// For tests: an output without a device, pulled by renderMusic (interleaved stereo floats) through
// the same mixing code the audio thread runs.
void openManualMusicOutput(int sampleRate);
void renderMusic(float* stereo, int frames);

}  // namespace platform
