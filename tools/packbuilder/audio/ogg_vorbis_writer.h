#pragma once
// Ogg Vorbis encoding of the pack's sounds and tracks, through the game's own encoder (fixed stream
// serial, so the output is the same bytes on every run).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio_decode.h"

namespace pack::audio {

// Encodes `interleaved` (frames x channels samples, nominally -1..1, clipped) at `rate` Hz with VBR
// `quality` (-0.1..1), mono or stereo. Returns an empty vector when the encoder refuses the settings.
inline std::vector<std::uint8_t> encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                                                 float quality = 0.3f) {
  if (channels < 1 || channels > 2 || rate <= 0) return {};
  std::vector<float> clipped(interleaved.size());
  std::transform(interleaved.begin(), interleaved.end(), clipped.begin(),
                 [](float s) { return std::clamp(s, -1.0f, 1.0f); });
  return platform::encodeVorbis(clipped, channels, rate, quality);
}

}  // namespace pack::audio
