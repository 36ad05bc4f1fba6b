#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// A whole decoded sound: interleaved 16-bit samples.
struct DecodedAudio {
  int channels = 0;
  int sampleRate = 0;
  std::vector<std::int16_t> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Decodes a whole Ogg Vorbis file held in memory. Nothing for data that is not Ogg Vorbis, is
// damaged before any audio, or would decode to more than ten minutes; a stream damaged further on
// gives the audio before the damage.
std::optional<DecodedAudio> decodeVorbis(std::span<const std::uint8_t> data);

// An Ogg Vorbis stream decoded piece by piece from a memory block it shares. Not thread-safe: one
// thread at a time reads it.
class VorbisStream {
 public:
  // Nothing for data that is not Ogg Vorbis.
  static std::unique_ptr<VorbisStream> open(std::shared_ptr<const std::vector<std::uint8_t>> data);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Length in frames, or -1 when unknown.
  std::int64_t totalFrames() const { return totalFrames_; }

  // Decodes up to `frames` frames of interleaved floats into `out` (room for frames x channels).
  // Returns the frames written; 0 at the end of the stream or at damage it cannot pass.
  long read(float* out, long frames);
  // Back to the first frame; false when that fails.
  bool rewind();

 private:
  struct Impl;
  VorbisStream() = default;
  std::unique_ptr<Impl> impl_;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::int64_t totalFrames_ = -1;
};

// Encodes interleaved float samples (-1..1) as Ogg Vorbis with the variable-bit-rate quality
// (-0.1..1). Empty on failure. Used by tools and tests to make sound files.
std::vector<std::uint8_t> encodeVorbis(std::span<const float> interleaved, int channels, int sampleRate,
                                       float quality = 0.4f);

// A volume held to 0..1; NaN is silence.
inline float clampVolume(float v) {
  if (!(v >= 0.0f)) return 0.0f;
  return std::min(v, 1.0f);
}

}  // namespace platform
