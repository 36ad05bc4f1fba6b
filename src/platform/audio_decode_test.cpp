/*
 * Checks decodeVorbis and VorbisStream on audio made by encodeVorbis: a stereo tone decoded whole
 * keeps its format, length and shape, the same tone read in uneven pieces adds up to its length
 * and repeats after a rewind, and empty, junk, cut or damaged input gives nothing or a shorter
 * prefix.
 */
#include "platform/audio_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Half a second of a 440 Hz tone, left channel in phase, right at half amplitude.
std::vector<float> stereoTone(int sampleRate, int frames) {
  std::vector<float> pcm(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    // Amplitude 0.5 at 440 Hz; at 22050 Hz one cycle is about 50 frames.
    float v = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440.0f * i / sampleRate);
    pcm[i * 2] = v;
    pcm[i * 2 + 1] = v * 0.5f;
  }
  return pcm;
}

// Noise compresses badly, so a few seconds of it fill several Ogg pages.
std::vector<float> monoNoise(int frames) {
  std::vector<float> pcm(frames);
  unsigned seed = 1;
  for (float& v : pcm) {
    seed = seed * 1103515245u + 12345u;
    // (seed >> 16) % 2000 runs 0..1999, so each sample lies in -0.3..0.2997.
    v = 0.3f * (static_cast<float>((seed >> 16) % 2000) / 1000.0f - 1.0f);
  }
  return pcm;
}

TEST(AudioDecode, EncodedToneDecodesWithItsFormatLengthAndShape) {
  const int rate = 22050, frames = 11025;
  auto pcm = stereoTone(rate, frames);
  auto ogg = encodeVorbis(pcm, 2, rate);
  ASSERT_FALSE(ogg.empty());

  auto decoded = decodeVorbis(ogg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->channels, 2);
  EXPECT_EQ(decoded->sampleRate, rate);
  EXPECT_EQ(decoded->frames(), static_cast<std::size_t>(frames));
  double err = 0;
  // Frames 1000..1999 skip the start, and the error is averaged over their 2000 samples.
  for (int i = 1000; i < 2000; ++i) {
    err += std::abs(decoded->samples[i * 2] / 32767.0 - pcm[i * 2]);
    err += std::abs(decoded->samples[i * 2 + 1] / 32767.0 - pcm[i * 2 + 1]);
  }
  EXPECT_LT(err / 2000, 0.02) << "lossy, but the tone must survive";
}

TEST(AudioDecode, StreamReadsInPiecesAndRewinds) {
  auto ogg = std::make_shared<const std::vector<std::uint8_t>>(encodeVorbis(stereoTone(8000, 4000), 2, 8000));
  auto stream = VorbisStream::open(ogg);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->totalFrames(), 4000);
  std::vector<float> first(2 * 100), piece(2 * 333);
  ASSERT_EQ(stream->read(first.data(), 100), 100);
  long total = 100;
  while (long got = stream->read(piece.data(), 333)) total += got;
  EXPECT_EQ(total, 4000);
  EXPECT_EQ(stream->read(piece.data(), 333), 0) << "stays at the end";

  ASSERT_TRUE(stream->rewind());
  std::vector<float> again(2 * 100);
  ASSERT_EQ(stream->read(again.data(), 100), 100);
  // Decoding after the rewind must give identical floats.
  EXPECT_EQ(again, first);
}

TEST(AudioDecode, BadDataGivesNothingOrAPrefixWithoutCrashing) {
  std::vector<std::uint8_t> empty, junk(5000);
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i * 131 + 7);
  EXPECT_FALSE(decodeVorbis(empty));
  EXPECT_FALSE(decodeVorbis(junk));
  EXPECT_FALSE(VorbisStream::open(nullptr));

  const int frames = 22050 * 4;
  auto ogg = encodeVorbis(monoNoise(frames), 1, 22050);
  // Cut mid-stream: the audio before the cut; cut inside the headers: nothing.
  std::vector<std::uint8_t> cut(ogg.begin(), ogg.begin() + ogg.size() * 2 / 3);
  auto prefix = decodeVorbis(cut);
  ASSERT_TRUE(prefix);
  EXPECT_GT(prefix->frames(), 0u);
  EXPECT_LT(prefix->frames(), static_cast<std::size_t>(frames));
  std::vector<std::uint8_t> headerOnly(ogg.begin(), ogg.begin() + 40);
  // 40 bytes end inside the headers, so the stream cannot open.
  EXPECT_FALSE(decodeVorbis(headerOnly));

  // Damage in the middle of the audio pages.
  auto damaged = ogg;
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 200; ++i) damaged[i] ^= 0x5A;
  auto partial = decodeVorbis(damaged);
  // The damage may leave no decodable audio at all, so only a result that is present is checked
  // against the full length.
  if (partial) {
    EXPECT_LE(partial->frames(), static_cast<std::size_t>(frames));
  }
}

}  // namespace
}  // namespace platform
