/*
 * Plays sound effects through OpenAL. A lazily opened, process-wide output (device plus context)
 * is shared by shared_ptr among the global state, every Sound buffer and every SoundChannel source
 * made on it, so closing the output only drops the global reference. Loading decodes Ogg Vorbis,
 * through a kept-reads cache when the URL has a key, mixes more than two channels down to mono and
 * uploads one buffer; prepareSoundChannel attaches a source to it. When the output, buffer or
 * source cannot be made, the result is a silent object rather than an error. Channels keep
 * stopped/resumed flags so their state reads consistently with or without a source.
 */
#include "platform/sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio_decode.h"
#include "platform/files.h"
#include "platform/kept_reads.h"

namespace platform {

struct SoundOutput {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;

  // Tears down in reverse of opening: the context stops being current, is destroyed, then the
  // device it was made on is closed. A partly opened output (device but no context) is closed here
  // too.
  ~SoundOutput() {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
};

namespace {

struct OutputState {
  std::shared_ptr<SoundOutput> output;
  bool attempted = false;  // opening is tried once until closeSoundOutput
  // While false, an open that lands on the null back end is refused.
  bool acceptNull = false;
};

OutputState& outputState() {
  static OutputState s;
  return s;
}

// OpenAL Soft's null back end opens as a device but plays nothing; it lists itself so.
bool isNullDevice(ALCdevice* device) {
  const char* name = nullptr;
  // The full device name is asked for first when that extension is offered; otherwise the plain
  // specifier is used.
  if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name && std::strcmp(name, "No Output") == 0;
}

// Drops the global reference first; sounds made earlier keep the old output through their own
// pointers. attempted is set before anything can fail, so a failed open is not retried by every
// later load.
std::shared_ptr<SoundOutput> openOutput(std::string_view deviceName) {
  auto& st = outputState();
  st.output.reset();
  st.attempted = true;
  ALCdevice* device = nullptr;
  // A named device that fails to open falls back to the default one.
  if (!deviceName.empty()) {
    std::string name(deviceName);
    device = alcOpenDevice(name.c_str());
  }
  if (!device) device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  // Wrapped before the checks below, so each early return destroys out and closes the device.
  auto out = std::make_shared<SoundOutput>();
  out->device = device;
  if (!st.acceptNull && isNullDevice(device)) return nullptr;
  out->context = alcCreateContext(device, nullptr);
  if (!out->context || !alcMakeContextCurrent(out->context)) return nullptr;
  st.output = out;
  return out;
}

std::shared_ptr<SoundOutput> currentOutput() {
  auto& st = outputState();
  // Opens the default device on first use; after a failed try it gives null until closeSoundOutput
  // clears attempted.
  if (!st.output && !st.attempted) openOutput({});
  return st.output;
}

}  // namespace

void enableAudioBackends() {}

bool selectAudioBackend(std::string_view deviceName) { return openOutput(deviceName) != nullptr; }

bool soundOutputAvailable() { return currentOutput() != nullptr; }

// Only the global reference is dropped. Clearing attempted lets the next load or select open a
// device again.
void closeSoundOutput() {
  auto& st = outputState();
  st.output.reset();
  st.attempted = false;
}

void acceptNullSoundDevice(bool accept) { outputState().acceptNull = accept; }

Sound::~Sound() {
  // The body runs before output_ is released, so the buffer is deleted while its device and
  // context still exist.
  if (buffer_ != 0) {
    ALuint b = buffer_;
    alDeleteBuffers(1, &b);
  }
}

// Whole milliseconds, truncated: 11025 frames at 22050 Hz give 500. frames_ is 64-bit, so frames *
// 1000 is computed in 64 bits.
int Sound::lengthMs() const { return sampleRate_ > 0 ? static_cast<int>(frames_ * 1000 / sampleRate_) : 0; }

std::shared_ptr<Sound> soundFromSamples(DecodedAudio decoded, SoundFlags flags) {
  // OpenAL plays mono and stereo; more channels are mixed down to mono.
  if (decoded.channels > 2) {
    // Averages each frame's channels, truncating toward zero: four channels of 100, 200, 300, 400
    // give 250.
    const int ch = decoded.channels;
    std::vector<std::int16_t> mono(decoded.frames());
    for (std::size_t i = 0; i < mono.size(); ++i) {
      int sum = 0;
      for (int c = 0; c < ch; ++c) sum += decoded.samples[i * ch + c];
      mono[i] = static_cast<std::int16_t>(sum / ch);
    }
    decoded.samples = std::move(mono);
    decoded.channels = 1;
  }
  // The metadata is set whether or not a device exists, so lengthMs and looping read the same for
  // silent sounds.
  std::shared_ptr<Sound> sound(new Sound());
  sound->looping_ = flags == SoundFlags::Loop;
  sound->channels_ = decoded.channels;
  sound->sampleRate_ = decoded.sampleRate;
  sound->frames_ = static_cast<std::int64_t>(decoded.frames());
  if (auto out = currentOutput()) {
    // Clears any stale error so the checks below see only these calls' errors.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
      // Only two channels stay stereo; anything else is mono after the mixdown. The size is given
      // in bytes.
      alBufferData(buffer, decoded.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, decoded.samples.data(),
                   static_cast<ALsizei>(decoded.samples.size() * sizeof(std::int16_t)), decoded.sampleRate);
      // On success the sound takes the buffer and a reference to the output; on failure the buffer
      // is deleted and buffer_ stays 0.
      if (alGetError() == AL_NO_ERROR) {
        sound->buffer_ = buffer;
        sound->output_ = std::move(out);
      } else {
        alDeleteBuffers(1, &buffer);
      }
    }
  }
  return sound;
}

std::shared_ptr<Sound> loadSoundFromMemory(std::span<const std::uint8_t> data, SoundFlags flags) {
  auto decoded = decodeVorbis(data);
  return decoded ? soundFromSamples(std::move(*decoded), flags) : nullptr;
}

std::shared_ptr<Sound> loadSound(std::string_view url, SoundFlags flags) {
  // With a key, a cache hit skips both the file read and the decode.
  const std::optional<std::string> key = keptReadKey(url);
  if (key) {
    if (auto kept = keptSound(*key)) return soundFromSamples(std::move(*kept), flags);
  }
  auto bytes = loadFileIntoMemory(url);
  if (!bytes) return nullptr;
  std::optional<DecodedAudio> decoded = decodeVorbis(*bytes);
  if (!decoded) return nullptr;
  // The cache gets its copy before the samples are moved into the sound.
  if (key) keepSound(*key, *decoded);
  return soundFromSamples(std::move(*decoded), flags);
}

std::shared_ptr<SoundChannel> prepareSoundChannel(const std::shared_ptr<Sound>& sound) {
  std::shared_ptr<SoundChannel> ch(new SoundChannel());
  ch->sound_ = sound;
  // The channel holds the sound even when silent.
  if (!sound || sound->buffer_ == 0 || !sound->output_) return ch;
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return ch;  // out of voices: silent
  alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer_));
  alSourcei(source, AL_LOOPING, sound->looping_ ? AL_TRUE : AL_FALSE);
  // Relative at the origin keeps the source on the listener, so it is not placed in space; gain
  // and pitch start at 1 to match volume_ and rate_.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_GAIN, 1.0f);
  alSourcef(source, AL_PITCH, 1.0f);
  // Any failing setup call discards the source and leaves a silent channel.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source);
    return ch;
  }
  ch->source_ = source;
  // The channel's own reference keeps the context open for as long as the source exists.
  ch->output_ = sound->output_;
  return ch;
}

SoundChannel::~SoundChannel() {
  if (source_ != 0) {
    ALuint s = source_;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
  }
}

void SoundChannel::resume() {
  // resumed_ is set even without a source, which is how a silent channel reports finished. Only a
  // cued or paused source is played; a source that has stopped is left alone, so a finished
  // channel stays finished.
  if (stopped_) return;
  resumed_ = true;
  if (source_ == 0) return;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_INITIAL || state == AL_PAUSED) alSourcePlay(source_);
}

void SoundChannel::pause() {
  // A cued source is left in its initial state, so pausing before the first resume keeps it cued.
  if (source_ == 0) return;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) alSourcePause(source_);
}

void SoundChannel::stop() {
  // The flag makes isPlaying false and resume a no-op at once, whatever OpenAL reports.
  stopped_ = true;
  if (source_ != 0) alSourceStop(source_);
}

void SoundChannel::setVolume(float volume) {
  volume_ = clampVolume(volume);
  if (source_ != 0) alSourcef(source_, AL_GAIN, volume_);
}

void SoundChannel::setRate(float rate) {
  // NaN keeps the previous rate; other values are held to 0.01..8, so 0 becomes 0.01.
  if (std::isnan(rate)) return;
  rate_ = std::clamp(rate, 0.01f, 8.0f);
  if (source_ != 0) alSourcef(source_, AL_PITCH, rate_);
}

bool SoundChannel::isPlaying() const {
  if (source_ == 0 || stopped_) return false;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool SoundChannel::isFinished() const {
  if (stopped_) return true;
  // A silent channel counts as finished once resumed. A looping source never reaches AL_STOPPED on
  // its own.
  if (source_ == 0) return resumed_;
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

}  // namespace platform
