/*
 * Plays Ogg Vorbis tracks through one process-wide Mixer that owns either an RtAudio stream or a
 * manual output. cueMusic opens a VorbisStream on a shared bank and, when an output is available,
 * registers a Voice with the mixer. The audio callback, or renderMusic, locks the mixer, drops
 * stopped and ended voices, and mixes each playing voice into stereo by linear resampling.
 * MusicChannel methods on the game thread touch only the voice's atomics. Without an output a
 * voice is not mixed: its position and end are worked out from the millisecond clock whenever a
 * channel method checks.
 */
#include "platform/music.h"

#include <RtAudio.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/audio_decode.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace platform {

namespace {
// A block holds kBlockFrames × srcChannels interleaved floats.
constexpr long kBlockFrames = 2048;        // frames decoded at a time
// The scratch buffer holds this many stereo frames, so the callback splits larger requests into
// chunks of at most this size.
constexpr unsigned kScratchFrames = 4096;  // frames mixed at a time on the audio thread
constexpr int kDefaultRate = 44100;

}  // namespace

// The shared state of one track. Atomics carry what the game thread and the audio thread both
// touch; the decoder and resampler state belong to the mixer and are used only under its mutex.
struct MusicChannel::Voice {
  // Cued goes to Playing only through resume, and Playing and Paused switch back and forth. Any
  // state goes to Stopped through stop. Playing becomes Ended only by compare-exchange, so a stop
  // or pause from the game thread is never overwritten.
  enum State : int { Cued, Playing, Paused, Stopped, Ended };
  std::atomic<int> state{Cued};
  std::atomic<float> volume{1.0f};
  std::atomic<float> rate{1.0f};
  // The mixer publishes its frame count here after each mix, for positionMs on the game thread.
  std::atomic<std::int64_t> positionFrames{0};

  bool loop = false;
  int srcRate = 0;
  int srcChannels = 0;
  // -1 when the stream cannot tell its length, which makes lengthMs -1.
  std::int64_t totalFrames = -1;
  bool mixed = false;  // registered with an output; otherwise it keeps time on the clock

  // Mixer side.
  std::unique_ptr<VorbisStream> stream;
  std::vector<float> block;
  long blockFrames = 0;
  long blockPos = 0;
  std::int64_t position = 0;
  // The two source frames currently being interpolated; phase is the fraction of the way from cur
  // to next.
  float cur[2] = {0, 0};
  float next[2] = {0, 0};
  double phase = 0;
  bool primed = false;
  bool sourceDone = false;
  // -1 means the voice has not been mixed yet, so the first mix starts at the current volume
  // instead of ramping from an old one.
  float lastVolume = -1;

  // Clock side (no output; game thread only).
  double clockBaseMs = 0;
  int clockStart = 0;

  // The frame count is multiplied in 64 bits before dividing: 4410 frames at 22050 Hz give 200 ms.
  int lengthMs() const { return totalFrames >= 0 && srcRate > 0 ? static_cast<int>(totalFrames * 1000 / srcRate) : -1; }

  // Next source frame as stereo; false at the end of a track that does not loop.
  bool pull(float* frame) {
    // Refills when the block is used up. On an empty read a looping track rewinds and sets
    // position back to 0, which is how positionMs wraps. An empty read right after the rewind ends
    // the track instead of looping forever.
    if (blockPos >= blockFrames) {
      blockPos = 0;
      blockFrames = std::max(0L, stream->read(block.data(), kBlockFrames));
      if (blockFrames == 0) {
        if (!loop || !stream->rewind()) return false;
        position = 0;
        blockFrames = std::max(0L, stream->read(block.data(), kBlockFrames));
        if (blockFrames == 0) return false;
      }
    }
    const float* f = &block[static_cast<std::size_t>(blockPos) * srcChannels];
    frame[0] = f[0];
    // A mono source is copied to both sides.
    frame[1] = srcChannels > 1 ? f[1] : f[0];
    ++blockPos;
    ++position;
    return true;
  }

  // Adds `frames` stereo frames of this voice to `out`, resampled linearly by source rate x rate.
  void mixInto(float* out, unsigned frames, int outRate) {
    // The gain moves linearly from the last volume to the new one across this call, so a volume
    // change is spread over the frames rather than applied as a step.
    const float vol = volume.load(std::memory_order_relaxed);
    if (lastVolume < 0) lastVolume = vol;
    const float dv = (vol - lastVolume) / static_cast<float>(frames);
    float gain = lastVolume;
    lastVolume = vol;
    // Source frames advanced per output frame. At 22050 Hz in and out with rate 2 the step is 2;
    // at 22050 in and 44100 out with rate 1 it is 0.5.
    const double step = static_cast<double>(srcRate) / outRate * rate.load(std::memory_order_relaxed);
    bool ended = false;
    // The first mix loads cur and next. A track with a single frame repeats it in next and marks
    // the source done.
    if (!primed) {
      primed = true;
      if (!pull(cur)) {
        ended = true;
      } else if (!pull(next)) {
        next[0] = cur[0];
        next[1] = cur[1];
        sourceDone = true;
      }
    }
    for (unsigned i = 0; i < frames && !ended; ++i) {
      const float p = static_cast<float>(phase);
      gain += dv;
      out[i * 2] += (cur[0] + (next[0] - cur[0]) * p) * gain;
      out[i * 2 + 1] += (cur[1] + (next[1] - cur[1]) * p) * gain;
      phase += step;
      // Step can exceed 1 (a rate of up to 8, or a source faster than the output), so several
      // source frames may be passed in one output frame. Once the source is done, the next
      // crossing ends the voice, so the last frame still plays out before the end.
      while (phase >= 1.0) {
        phase -= 1.0;
        if (sourceDone) {
          ended = true;
          break;
        }
        cur[0] = next[0];
        cur[1] = next[1];
        if (!pull(next)) {
          next[0] = cur[0];
          next[1] = cur[1];
          sourceDone = true;
        }
      }
    }
    positionFrames.store(position, std::memory_order_relaxed);
    // Only a Playing voice becomes Ended; a stop already made stays Stopped.
    if (ended) {
      int expected = Playing;
      state.compare_exchange_strong(expected, Ended);
    }
  }

  double clockElapsedMs() const {
    // While playing: the base plus the wall time since clockStart times rate. A base of 200 ms and
    // 100 ms at rate 2 give 400 ms.
    if (state.load() != Playing) return clockBaseMs;
    return clockBaseMs + (millisecondsSinceStart() - clockStart) * static_cast<double>(rate.load());
  }

  // Folds the time played so far into the base (before a pause or a rate change).
  void clockFold() {
    // Must run before the rate or state changes, so that the time already played is counted at the
    // old rate.
    clockBaseMs = clockElapsedMs();
    clockStart = millisecondsSinceStart();
  }

  void clockCheckEnd() {
    // Applies only to unmixed, non-looping voices that are playing. An unknown length ends the
    // voice at once. The base is pinned to the length, so positionMs then reports exactly the
    // length, for example 500 for a 500 ms track.
    if (mixed || loop || state.load() != Playing) return;
    int len = lengthMs();
    if (len < 0 || clockElapsedMs() >= len) {
      clockBaseMs = std::max(len, 0);
      int expected = Playing;
      state.compare_exchange_strong(expected, Ended);
    }
  }
};

namespace {

class Mixer {
 public:
  // The audio thread iterates voices under this lock, and the game thread adds voices under it, so
  // the two sides never touch the list at once.
  std::mutex mu;  // guards voices and the mixer side of every voice
  std::vector<std::shared_ptr<MusicChannel::Voice>> voices;
  int outRate = 0;
  unsigned outChannels = 2;
  // An output with no device, pulled by renderMusic; it counts as available.
  bool manual = false;
  // Set by open, so ensureOpen tries the default output only once, not on every cue after a
  // failure; close clears it.
  bool attempted = false;
  bool silent = false;  // kept over close()
  // Set when the running output reports an error it cannot go on from; its channels then count
  // as ended, so nothing waits on music that can no longer play.
  std::atomic<bool> failed{false};
  std::vector<float> scratch;
  // Declared last so it goes first: the audio thread stops before anything it uses.
  std::unique_ptr<RtAudio> audio;

  ~Mixer() { close(); }

  bool available() const { return manual || audio != nullptr; }

  void ensureOpen() {
    if (!attempted) open({});
  }

  // Mixes every playing voice into `stereo` (overwritten). Called on the audio thread.
  void render(float* stereo, unsigned frames) {
    std::memset(stereo, 0, sizeof(float) * frames * 2);
    std::lock_guard<std::mutex> lock(mu);
    // Voices whose channel stopped or whose track ended leave the list here and no longer receive
    // mixes.
    std::erase_if(voices, [](const auto& v) {
      int s = v->state.load();
      return s == MusicChannel::Voice::Stopped || s == MusicChannel::Voice::Ended;
    });
    // Without a rate the output stays silent.
    if (outRate <= 0) return;
    for (auto& v : voices) {
      if (v->state.load() == MusicChannel::Voice::Playing) v->mixInto(stereo, frames, outRate);
    }
    for (unsigned i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
  }

  static int callback(void* output, void*, unsigned int frames, double, RtAudioStreamStatus, void* user) {
    // Each chunk is mixed to stereo scratch and then copied out. outChannels is at most 2, so on a
    // one-channel device each frame gets the average of left and right. Returning 0 keeps the
    // stream running.
    auto* m = static_cast<Mixer*>(user);
    auto* out = static_cast<float*>(output);
    while (frames > 0) {
      unsigned n = std::min(frames, kScratchFrames);
      m->render(m->scratch.data(), n);
      if (m->outChannels == 2) {
        std::memcpy(out, m->scratch.data(), sizeof(float) * n * 2);
      } else {
        for (unsigned i = 0; i < n; ++i) {
          float mono = 0.5f * (m->scratch[i * 2] + m->scratch[i * 2 + 1]);
          for (unsigned c = 0; c < m->outChannels; ++c) out[i * m->outChannels + c] = c < 2 ? mono : 0.0f;
        }
      }
      out += n * m->outChannels;
      frames -= n;
    }
    return 0;
  }

  static void errorCallback(RtAudioError::Type type, const std::string&);

  // When the default device cannot be probed or has no output channels, the first probed device
  // with outputs is used. The stream asks for at most two channels at the device's preferred rate,
  // or 44100 Hz. outChannels, outRate and scratch are set before the stream opens, because the
  // callback reads them. outRate is then read again, since the stream may run at another rate. Any
  // exception gives false with outRate 0.
  bool tryOpen(RtAudio::Api api) {
    try {
      auto a = std::make_unique<RtAudio>(api);
      a->showWarnings(false);
      const unsigned count = a->getDeviceCount();
      if (count == 0) return false;
      unsigned device = a->getDefaultOutputDevice();
      RtAudio::DeviceInfo info = a->getDeviceInfo(device);
      if (!info.probed || info.outputChannels == 0) {
        bool found = false;
        for (unsigned d = 0; d < count && !found; ++d) {
          info = a->getDeviceInfo(d);
          if (info.probed && info.outputChannels > 0) {
            device = d;
            found = true;
          }
        }
        if (!found) return false;
      }
      RtAudio::StreamParameters params;
      params.deviceId = device;
      params.nChannels = std::min(2u, info.outputChannels);
      unsigned rate = info.preferredSampleRate > 0 ? info.preferredSampleRate : kDefaultRate;
      unsigned bufferFrames = 1024;
      outChannels = params.nChannels;
      outRate = static_cast<int>(rate);
      scratch.assign(kScratchFrames * 2, 0.0f);
      a->openStream(&params, nullptr, RTAUDIO_FLOAT32, rate, &bufferFrames, &Mixer::callback, this, nullptr,
                    &Mixer::errorCallback);
      outRate = static_cast<int>(a->getStreamSampleRate());
      a->startStream();
      audio = std::move(a);
      return true;
    } catch (const std::exception&) {
      outRate = 0;
      return false;
    }
  }

  bool open(std::string_view name) {
    // Closing first stops every voice made on the previous output.
    close();
    attempted = true;
    auto same = [&](std::string_view s) {
      return s.size() == name.size() && std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
             });
    };
    // Names are compared without regard to case. A name that matches no compiled API leaves api
    // unspecified, so the default output is tried; if a matched API fails, the default is tried as
    // well.
    if (silent || same("null") || same("none")) return false;
    RtAudio::Api api = RtAudio::UNSPECIFIED;
    if (!name.empty()) {
      std::vector<RtAudio::Api> apis;
      RtAudio::getCompiledApi(apis);
      for (auto candidate : apis) {
        if (same(RtAudio::getApiName(candidate)) || same(RtAudio::getApiDisplayName(candidate))) api = candidate;
      }
    }
    if (api != RtAudio::UNSPECIFIED && tryOpen(api)) return true;
    return tryOpen(RtAudio::UNSPECIFIED);
  }

  // The stream is stopped and closed first. Then, under the lock, every voice is marked Stopped so
  // that its channel reports finished. The flags are reset so that the next cue or select opens an
  // output again; silent is left as it is.
  void close() {
    if (audio) {
      try {
        if (audio->isStreamRunning()) audio->abortStream();
        if (audio->isStreamOpen()) audio->closeStream();
      } catch (const std::exception&) {
      }
      audio.reset();
    }
    std::lock_guard<std::mutex> lock(mu);
    for (auto& v : voices) v->state.store(MusicChannel::Voice::Stopped);
    voices.clear();
    manual = false;
    attempted = false;
    failed = false;
    outRate = 0;
  }
};

Mixer& mixer() {
  // A function-local static, built on first use.
  static Mixer m;
  return m;
}

void Mixer::errorCallback(RtAudioError::Type type, const std::string&) {
  // Warnings are ignored. Any other error sets failed, after which every mixed channel reports not
  // playing and finished.
  if (type != RtAudioError::WARNING && type != RtAudioError::DEBUG_WARNING) mixer().failed = true;
}

}  // namespace

bool selectMusicBackend(std::string_view apiName) { return mixer().open(apiName); }

bool musicOutputAvailable() {
  mixer().ensureOpen();
  return mixer().available();
}

void closeMusicOutput() { mixer().close(); }

void setMusicSilent(bool on) {
  // Only an open device is closed; a manual output stays.
  if (on && mixer().audio) mixer().close();
  mixer().silent = on;
}

bool musicSilent() { return mixer().silent; }

void openManualMusicOutput(int sampleRate) {
  Mixer& m = mixer();
  m.close();
  // attempted keeps ensureOpen from opening a device over the manual output, and the rate is at
  // least 1.
  m.attempted = true;
  m.manual = true;
  m.outRate = std::max(sampleRate, 1);
}

void renderMusic(float* stereo, int frames) {
  // Zero or negative frame counts leave the buffer untouched.
  if (frames > 0) mixer().render(stereo, static_cast<unsigned>(frames));
}

MemoryBlock loadMusicBank(std::string_view url) {
  auto bytes = loadFileIntoMemory(url);
  if (!bytes) return nullptr;
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

// Returns null when VorbisStream cannot open the bank, including a null or empty bank. Without an
// available output the stream is dropped and the voice stays unmixed, so the channel keeps time on
// the clock. The voice is added under the lock because the audio thread iterates the list.
std::shared_ptr<MusicChannel> cueMusic(const MemoryBlock& bank, bool loop) {
  auto stream = VorbisStream::open(bank);
  if (!stream) return nullptr;
  auto v = std::make_shared<MusicChannel::Voice>();
  v->loop = loop;
  v->srcRate = stream->sampleRate();
  v->srcChannels = stream->channels();
  v->totalFrames = stream->totalFrames();
  Mixer& m = mixer();
  m.ensureOpen();
  if (m.available()) {
    v->mixed = true;
    v->block.resize(static_cast<std::size_t>(kBlockFrames) * v->srcChannels);
    v->stream = std::move(stream);
    std::lock_guard<std::mutex> lock(m.mu);
    m.voices.push_back(v);
  }
  return std::make_shared<MusicChannel>(std::move(v));
}

std::shared_ptr<MusicChannel> cueMusicFile(std::string_view url, bool loop) {
  return cueMusic(loadMusicBank(url), loop);
}

MusicChannel::MusicChannel(std::shared_ptr<Voice> voice) : voice_(std::move(voice)) {}

MusicChannel::~MusicChannel() { stop(); }

// Acts only from Cued or Paused. clockStart is set before the state flips to Playing, so the clock
// counts from now. The end check right after ends an unmixed track of unknown length at once.
void MusicChannel::resume() {
  Voice& v = *voice_;
  int s = v.state.load();
  if (s != Voice::Cued && s != Voice::Paused) return;
  v.clockStart = millisecondsSinceStart();
  v.state.compare_exchange_strong(s, Voice::Playing);
  v.clockCheckEnd();
}

void MusicChannel::pause() {
  Voice& v = *voice_;
  // Checking the end first makes an unmixed track already past its length Ended rather than
  // Paused.
  v.clockCheckEnd();
  if (v.state.load() != Voice::Playing) return;
  v.clockFold();
  int expected = Voice::Playing;
  v.state.compare_exchange_strong(expected, Voice::Paused);
}

void MusicChannel::stop() {
  Voice& v = *voice_;
  // Folding the clock keeps positionMs where the channel stopped.
  if (v.state.load() == Voice::Playing) v.clockFold();
  v.state.store(Voice::Stopped);
}

void MusicChannel::setVolume(float volume) { voice_->volume.store(clampVolume(volume)); }

// NaN is ignored and other values are clamped to 0.01–8. The end check and fold come before the
// store, so time played until now counts at the old rate.
void MusicChannel::setRate(float rate) {
  if (std::isnan(rate)) return;
  Voice& v = *voice_;
  v.clockCheckEnd();
  v.clockFold();
  v.rate.store(std::clamp(rate, 0.01f, 8.0f));
}

bool MusicChannel::isPlaying() const {
  voice_->clockCheckEnd();
  // A failed output counts as not playing for mixed channels, so nothing waits on them.
  if (voice_->mixed && mixer().failed.load()) return false;
  return voice_->state.load() == Voice::Playing;
}

bool MusicChannel::isFinished() const {
  voice_->clockCheckEnd();
  if (voice_->mixed && mixer().failed.load()) return true;
  int s = voice_->state.load();
  return s == Voice::Stopped || s == Voice::Ended;
}

int MusicChannel::positionMs() const {
  const Voice& v = *voice_;
  // A mixed voice reports the frames the mixer published. An unmixed one reports clock time,
  // wrapped by the length when looping (1200 ms of a 500 ms loop gives 200) or capped at the
  // length otherwise.
  if (v.mixed) return v.srcRate > 0 ? static_cast<int>(v.positionFrames.load() * 1000 / v.srcRate) : 0;
  voice_->clockCheckEnd();
  double ms = v.clockElapsedMs();
  int len = v.lengthMs();
  if (len > 0) ms = v.loop ? std::fmod(ms, static_cast<double>(len)) : std::min(ms, static_cast<double>(len));
  return static_cast<int>(ms);
}

int MusicChannel::lengthMs() const { return voice_->lengthMs(); }
bool MusicChannel::looping() const { return voice_->loop; }
float MusicChannel::volume() const { return voice_->volume.load(); }
float MusicChannel::rate() const { return voice_->rate.load(); }

}  // namespace platform
