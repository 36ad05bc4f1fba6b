// The pack's sounds and music: the synthesis kit's determinism and loop seams, the Ogg Vorbis writer,
// and the built data.bnk's audio entries (every one listed in content/manifest-audio.tsv decodes with the
// game's decoder, has the expected shape, and the looping ones join end to start without a jump).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/packbuilder/audio/composer.h"
#include "../tools/packbuilder/audio/ogg_vorbis_writer.h"
#include "../tools/packbuilder/audio/sequencer.h"
#include "../tools/packbuilder/audio/synth.h"
#include "../tools/audio_measures/audio_measures.h"
#include "platform/audio_decode.h"
#include "platform/files.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"

namespace {

using namespace pack::audio;

// Largest step between neighbouring samples of one channel, ignoring the wrap from last to first.
float largestStep(const std::vector<float>& s, int channels, int c) {
  float step = 0.0f;
  for (size_t i = channels + c; i < s.size(); i += channels) step = std::max(step, std::fabs(s[i] - s[i - channels]));
  return step;
}

float wrapStep(const std::vector<float>& s, int channels, int c) {
  return std::fabs(s[c] - s[s.size() - channels + c]);
}

std::vector<float> sine(int rate, double hz, size_t frames, float gain = 0.5f) {
  std::vector<float> s(frames);
  for (size_t i = 0; i < frames; ++i) s[i] = gain * static_cast<float>(std::sin(2.0 * kPi * hz * i / rate));
  return s;
}

TEST(PackAudioSynth, SameSeedGivesSameSamples) {
  auto render = [](std::uint32_t seed) {
    Oscillator noise(Wave::Noise, 22050, seed), saw(Wave::Saw, 22050);
    Biquad band(22050, Biquad::Type::BandPass, 800, 2.0f);
    Reverb reverb(22050);
    std::vector<float> out;
    for (int i = 0; i < 4000; ++i) out.push_back(reverb.process(band.process(noise.next(0)) + saw.next(110 + i * 0.1)));
    return out;
  };
  EXPECT_EQ(render(7), render(7));
  EXPECT_NE(render(7), render(8));
  // A zero seed still makes noise (xorshift would be stuck at 0).
  Noise zero(0);
  std::set<std::uint32_t> values;
  for (int i = 0; i < 8; ++i) values.insert(zero.nextBits());
  EXPECT_GT(values.size(), 1u);
}

TEST(PackAudioSynth, OscillatorsStayInRangeAtAnyFrequency) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle, Wave::Noise}) {
    for (double hz : {0.0, 1.0, 440.0, 11025.0, 30000.0, -200.0}) {
      Oscillator osc(w, 22050);
      for (int i = 0; i < 2000; ++i) {
        float x = osc.next(hz);
        ASSERT_TRUE(std::isfinite(x));
        ASSERT_LE(std::fabs(x), 1.6f) << static_cast<int>(w) << " at " << hz << " Hz";
      }
    }
  }
}

TEST(PackAudioSynth, CrossfadeLoopRemovesTheSeam) {
  // 2.37 cycles of a slow sine do not loop: the wrap jumps. Rendered on past the loop end and
  // crossfaded, the last sample runs on into the first.
  const int rate = 8000;
  const size_t loop = 4000, fade = 800;
  std::vector<float> s = sine(rate, 2.37 * rate / loop, loop + fade);
  std::vector<float> naive(s.begin(), s.begin() + loop);
  ASSERT_GT(wrapStep(naive, 1, 0), 10 * largestStep(naive, 1, 0));
  crossfadeLoop(s, 1, loop, fade);
  ASSERT_EQ(s.size(), loop);
  EXPECT_LE(wrapStep(s, 1, 0), 2 * largestStep(s, 1, 0));

  // Stereo: both channels are folded independently; a fade longer than what was rendered is cut to it.
  std::vector<float> stereo;
  auto left = sine(rate, 3.1, loop + 100), right = sine(rate, 5.3, loop + 100);
  for (size_t i = 0; i < left.size(); ++i) {
    stereo.push_back(left[i]);
    stereo.push_back(right[i]);
  }
  crossfadeLoop(stereo, 2, loop, fade);
  ASSERT_EQ(stereo.size(), loop * 2);
  for (int c = 0; c < 2; ++c) EXPECT_LE(wrapStep(stereo, 2, c), 2 * largestStep(stereo, 2, c)) << c;
}

TEST(PackAudioSynth, FoldTailCarriesRingingNotesIntoTheStart) {
  // A bell struck just before the loop end rings past it; folded, its ring opens the loop.
  Mono m(8000, 1.5);
  const size_t loop = 8000;
  Oscillator osc(Wave::Sine, m.rate);
  for (size_t i = 7000; i < m.samples.size(); ++i)
    m.samples[i] = osc.next(300) * static_cast<float>(std::exp(-(i - 7000.0) / 1500.0));
  std::vector<float> ring(m.samples.begin() + loop, m.samples.end());
  foldTail(m.samples, 1, loop);
  ASSERT_EQ(m.samples.size(), loop);
  for (size_t i = 0; i < ring.size(); ++i) ASSERT_FLOAT_EQ(m.samples[i], ring[i]) << i;
  EXPECT_LE(wrapStep(m.samples, 1, 0), 1.5f * largestStep(m.samples, 1, 0));
}

TEST(PackAudioEncoder, WritesTheSameBytesAndDecodesToTheSameLength) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const int rate = channels == 1 ? 22050 : 44100;
    const size_t frames = 12345;  // not a multiple of any block size
    std::vector<float> samples;
    auto tone = sine(rate, 440, frames, 0.6f);
    for (size_t i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) samples.push_back(tone[i] * (c ? -1.0f : 1.0f));
    auto bytes = encodeOggVorbis(samples, channels, rate, 0.3f);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, encodeOggVorbis(samples, channels, rate, 0.3f));

    auto decoded = platform::decodeVorbis(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->channels, channels);
    EXPECT_EQ(decoded->sampleRate, rate);
    EXPECT_EQ(decoded->frames(), frames);  // exact length: loops stay in time
    double error = 0.0, energy = 0.0;
    for (size_t i = 0; i < decoded->samples.size(); ++i) {
      double d = decoded->samples[i] / 32768.0 - samples[i];
      error += d * d;
      energy += samples[i] * samples[i];
    }
    EXPECT_LT(error, energy * 0.01);
  }
  // Settings the encoder refuses give nothing rather than a broken file.
  EXPECT_TRUE(encodeOggVorbis({0.0f, 0.0f}, 3, 44100).empty());
  EXPECT_TRUE(encodeOggVorbis({0.0f}, 1, 0).empty());
}

// The pack's audio measures (tools/audio_measures) ------------------------------------------------------

TEST(PackAudioMeasures, LoudnessWeighsFrequenciesAsTheEarAndSmallSpeakersDo) {
  const int rate = 44100;
  struct Case {
    double hz;
    double aWeighted, speaker;  // expected dB for a sine of amplitude 0.5 (-9 dB unweighted)
  };
  // A-weighting: 0 dB at 1 kHz, -19.1 at 100 Hz, -30.2 at 50 Hz, +1.2 at 2.5 kHz; the speaker stand-in
  // takes a further 9 dB at 300 Hz and more below.
  for (const Case& c :
       {Case{1000, -9.0, -9.8}, Case{100, -28.1, -48.0}, Case{50, -39.2, -71.0}, Case{2500, -7.7, -7.8}}) {
    SCOPED_TRACE(c.hz);
    auto tone = sine(rate, c.hz, rate);
    for (int i = 0; i < rate / 20; ++i) tone[i] *= static_cast<float>(i) / (rate / 20);  // no onset click
    EXPECT_NEAR(audio_measures::loudnessDb(tone, 1, rate, false), c.aWeighted, 1.0);
    EXPECT_NEAR(audio_measures::loudnessDb(tone, 1, rate, true), c.speaker, 2.0);
  }
  // A click shorter than the window reads quieter than the same level held; silence reads as -120.
  auto held = sine(rate, 1000, rate), click = sine(rate, 1000, rate / 50);
  EXPECT_LT(audio_measures::loudnessDb(click, 1, rate, false), audio_measures::loudnessDb(held, 1, rate, false) - 9.0);
  EXPECT_EQ(audio_measures::loudnessDb(std::vector<float>(1000, 0.0f), 1, rate, false), -120.0);
}

TEST(PackAudioMeasures, SeamFindsJumpsAndKinksButPassesAWholeCycleLoop) {
  const int rate = 8000;
  auto cosine = [&](double cycles) {
    std::vector<float> s(8000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::cos(2.0 * kPi * cycles * i / s.size()));
    return s;
  };
  // 40 whole cycles over the loop: the join is like any other step.
  auto whole = cosine(40.0);
  EXPECT_TRUE(audio_measures::seamOf(whole, 1, 0).smooth());
  // 40.37 cycles: the join jumps.
  auto cut = cosine(40.37);
  auto seam = audio_measures::seamOf(cut, 1, 0);
  EXPECT_GT(seam.step, seam.stepP999);
  EXPECT_FALSE(seam.smooth());
  // A slow tone folded back on itself meets at the same value but with its slope reversed: a kink.
  std::vector<float> kink = sine(rate, 2.0, 2000);
  std::vector<float> mirrored(kink.rbegin(), kink.rend());
  kink.insert(kink.end(), mirrored.begin() + 1, mirrored.end() - 1);
  auto bent = audio_measures::seamOf(kink, 1, 0);
  EXPECT_LE(bent.step, bent.stepP999 * 1.01);
  EXPECT_GT(bent.bend, bent.bendP999);
  // Stereo channels are measured apart: a jump in the right channel only.
  std::vector<float> stereo;
  for (size_t i = 0; i < whole.size(); ++i) {
    stereo.push_back(whole[i]);
    stereo.push_back(cut[i]);
  }
  EXPECT_TRUE(audio_measures::seamOf(stereo, 2, 0).smooth());
  EXPECT_FALSE(audio_measures::seamOf(stereo, 2, 1).smooth());
  // A loop that fades in at its start pumps on every repeat.
  auto faded = whole;
  for (size_t i = 0; i < 400; ++i) faded[i] *= static_cast<float>(i) / 400;
  EXPECT_GT(audio_measures::seamLevelRatio(whole, 1, rate), 0.9);
  EXPECT_LT(audio_measures::seamLevelRatio(faded, 1, rate), 0.3);
}

TEST(PackAudioMeasures, FingerprintTellsIdenticalAudioApart) {
  std::vector<std::int16_t> a(5000);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::int16_t>((i * 37) % 2001 - 1000);
  auto b = a;
  EXPECT_EQ(audio_measures::fingerprint(a, 1, 44100), audio_measures::fingerprint(b, 1, 44100));
  b[4321] += 1;
  EXPECT_NE(audio_measures::fingerprint(a, 1, 44100), audio_measures::fingerprint(b, 1, 44100));
  // The same samples as stereo or at another rate are other audio.
  EXPECT_NE(audio_measures::fingerprint(a, 1, 44100), audio_measures::fingerprint(a, 2, 44100));
  EXPECT_NE(audio_measures::fingerprint(a, 1, 44100), audio_measures::fingerprint(a, 1, 22050));
}

// Bars of plucked notes: each bar plays `bar` (beats from the bar's start, pitches in Hz, levels),
// moved by `shift(barIndex)` (a pitch ratio), each note decaying over about a quarter second.
struct Pluck {
  double beat;
  double hz;
  float gain;
};

std::vector<float> bars(int rate, double bpm, int beatsPerBar, const std::vector<Pluck>& bar, int count,
                        double (*shift)(int)) {
  const double beatSeconds = 60.0 / bpm;
  std::vector<float> out(static_cast<size_t>(count * beatsPerBar * beatSeconds * rate));
  for (int b = 0; b < count; ++b) {
    for (const Pluck& p : bar) {
      const size_t from = static_cast<size_t>((b * beatsPerBar + p.beat) * beatSeconds * rate);
      for (size_t i = 0; i < static_cast<size_t>(rate / 2) && from + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        out[from + i] += p.gain * static_cast<float>(std::exp(-t / 0.08) * std::sin(2.0 * kPi * p.hz * shift(b) * t));
      }
    }
  }
  return out;
}

double chordRoots(int bar) {
  const double roots[] = {1.0, 4.0 / 3.0, 1.5, 1.0};
  return roots[bar % 4];
}

double sameKey(int) { return 1.0; }

const std::vector<Pluck> kAlberti = {{0, 110, 0.6f},    {0, 262, 0.3f},    {0.5, 392, 0.25f},
                                     {1, 330, 0.3f},    {1.5, 392, 0.25f}, {2, 262, 0.3f},
                                     {2.5, 392, 0.25f}, {3, 330, 0.3f},    {3.5, 392, 0.25f}};
const std::vector<Pluck> kWaltz = {{0, 110, 0.6f}, {1, 262, 0.3f}, {1, 330, 0.3f}, {2, 262, 0.25f}, {2, 330, 0.25f}};

TEST(PackAudioMeasures, SelfRepeatTellsALoopedSectionFromAForm) {
  const int rate = 16000;
  auto repeat = [&](const std::vector<float>& s) {
    return audio_measures::selfRepeatOf(audio_measures::bandFramesOf(s, 1, rate));
  };
  // One phrase played over and over for the whole track, whether or not it divides the length.
  const auto section = bars(rate, 120, 4, kAlberti, 4, chordRoots);  // four bars, 8 s
  const struct {
    std::vector<float> phrase;
    double phraseSeconds, trackSeconds;
  } looped[] = {
      {section, 8, 48}, {section, 8, 60}, {section, 8, 53.3}, {bars(rate, 120, 3, kWaltz, 2, chordRoots), 3, 41}};
  for (const auto& c : looped) {
    SCOPED_TRACE(std::to_string(c.phraseSeconds) + " s over " + std::to_string(c.trackSeconds) + " s");
    std::vector<float> track;
    while (track.size() < static_cast<size_t>(c.trackSeconds * rate))
      track.insert(track.end(), c.phrase.begin(), c.phrase.end());
    track.resize(static_cast<size_t>(c.trackSeconds * rate));
    const auto one = repeat(track);
    EXPECT_GE(one.likeness, audio_measures::kLoopedSection);
    EXPECT_NEAR(std::fmod(one.lagSeconds + 0.1, c.phraseSeconds), 0.1, 0.1) << one.lagSeconds;
  }
  // A B A' C: the figure comes back under a tune, between two other sections.
  std::vector<Pluck> tuned = kAlberti;
  for (double beat : {0.0, 1.5, 2.0, 3.0}) tuned.push_back({beat, 880 + 110 * beat, 0.5f});
  const std::vector<Pluck> held = {{0, 98, 0.6f}, {0, 196, 0.4f}, {0, 294, 0.4f}};
  std::vector<float> form;
  for (const auto& part : {section, bars(rate, 120, 3, kWaltz, 5, sameKey), bars(rate, 120, 4, tuned, 4, chordRoots),
                           bars(rate, 120, 4, held, 4, chordRoots)})
    form.insert(form.end(), part.begin(), part.end());
  EXPECT_LT(repeat(form).likeness, audio_measures::kLoopedSection);
}

TEST(PackAudioMeasures, HighBandFindsWhatLiesAbove12kHz) {
  const int rate = 44100;
  const size_t frames = rate;
  Noise noise(5);
  const struct {
    const char* name;
    std::vector<float> samples;
    double low, high;
  } cases[] = {
      {"a tone at 1 kHz", sine(rate, 1000, frames), -200, -80},
      {"with a partial at 14 kHz 30 dB down",
       [&] {
         auto s = sine(rate, 1000, frames);
         auto p = sine(rate, 14000, frames, 0.5f * 0.0316f);
         for (size_t i = 0; i < frames; ++i) s[i] += p[i];
         return s;
       }(),
       -31, -29},
      {"white noise",
       [&] {
         std::vector<float> s(frames);
         for (float& x : s) x = noise.white() * 0.3f;
         return s;
       }(),
       -4.0, -2.8},
      {"silence", std::vector<float>(frames, 0.0f), -121, -119},
  };
  for (const auto& c : cases) {
    const double db = audio_measures::highBandDb(c.samples, 1, rate);
    EXPECT_TRUE(db >= c.low && db <= c.high) << c.name << ": " << db;
  }
}

TEST(PackAudioMeasures, SectionLevelsAndLoudnessRangeFollowTheGain) {
  // Three 10 s sections of one tone at 0, -5 and -2 dB.
  const int rate = 8000;
  const size_t section = 10 * rate;
  std::vector<float> s;
  for (float db : {0.0f, -5.0f, -2.0f}) {
    auto part = sine(rate, 1000, section, 0.5f * std::pow(10.0f, db / 20.0f));
    s.insert(s.end(), part.begin(), part.end());
  }
  auto levels = audio_measures::spanLoudnessDb(
      s, 1, rate, {{0, section}, {section, 2 * section}, {2 * section, 3 * section}, {5, 5}});
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_NEAR(levels[0] - levels[1], 5.0, 0.05);
  EXPECT_NEAR(levels[0] - levels[2], 2.0, 0.05);
  EXPECT_EQ(levels[3], -120.0);  // an empty span
  EXPECT_NEAR(audio_measures::shortTermSpread(s, 1, rate, true), 5.0, 0.3);
  EXPECT_NEAR(audio_measures::shortTermSpread(sine(rate, 1000, 3 * section), 1, rate, true), 0.0, 0.05);
}

// Both channels of a tone, or the tone in the left and `right` times it in the right.
std::vector<float> stereoOf(const std::vector<float>& left, float right) {
  std::vector<float> out;
  for (float x : left) out.insert(out.end(), {x, x * right});
  return out;
}

TEST(PackAudioMeasures, IntegratedLoudnessMeetsTheBroadcastReferences) {
  for (int rate : {44100, 48000}) {
    SCOPED_TRACE(rate);
    // A 1 kHz tone at -23 dBFS in both channels reads -23 LUFS; at -36 dBFS, 13 LU lower.
    const float a23 = std::pow(10.0f, -23.0f / 20.0f), a36 = std::pow(10.0f, -36.0f / 20.0f);
    const auto tone23 = stereoOf(sine(rate, 1000, 20 * static_cast<size_t>(rate), a23), 1.0f);
    EXPECT_NEAR(audio_measures::integratedLoudness(tone23, 2, rate), -23.0, 0.1);
    // 10 s at -36, 60 s at -23, 10 s at -36: the relative gate leaves the quiet ends out.
    std::vector<float> gated;
    for (auto [seconds, gain] : {std::pair{10, a36}, std::pair{60, a23}, std::pair{10, a36}}) {
      const auto part = stereoOf(sine(rate, 1000, static_cast<size_t>(seconds * rate), gain), 1.0f);
      gated.insert(gated.end(), part.begin(), part.end());
    }
    EXPECT_NEAR(audio_measures::integratedLoudness(gated, 2, rate), -23.0, 0.1);
    // Silence around a tone is gated out; silence alone reads -120.
    std::vector<float> padded(4 * static_cast<size_t>(rate), 0.0f);
    padded.insert(padded.begin() + rate, tone23.begin(), tone23.end());
    EXPECT_NEAR(audio_measures::integratedLoudness(padded, 2, rate), -23.0, 0.1);
    EXPECT_EQ(audio_measures::integratedLoudness(std::vector<float>(2 * rate, 0.0f), 2, rate), -120.0);
    // The K-weighting against 1 kHz, as the standard's filters at 48 kHz give it: 50 Hz -4.6 dB, 100 Hz
    // -1.8 dB, 5 kHz +3.3 dB.
    const auto loudness = [&](double hz) {
      return audio_measures::integratedLoudness(stereoOf(sine(rate, hz, 5 * static_cast<size_t>(rate), a23), 1.0f), 2,
                                                rate);
    };
    EXPECT_NEAR(loudness(50) - loudness(1000), -4.63, 0.1);
    EXPECT_NEAR(loudness(100) - loudness(1000), -1.83, 0.1);
    EXPECT_NEAR(loudness(5000) - loudness(1000), 3.32, 0.1);
  }
}

TEST(PackAudioMeasures, WidthIsTheSideAgainstTheMid) {
  const int rate = 8000;
  const auto tone = sine(rate, 440, rate);
  Noise noise(3);
  std::vector<float> unrelated;
  for (int i = 0; i < 2 * rate; ++i) unrelated.push_back(noise.white() * 0.3f);
  const struct {
    const char* name;
    std::vector<float> samples;
    double low, high;
  } cases[] = {
      {"mono", stereoOf(tone, 1.0f), -121, -119},
      {"the right at half the left", stereoOf(tone, 0.5f), -9.7, -9.4},  // (1/4 / 3/4)^2
      {"the left alone", stereoOf(tone, 0.0f), -0.1, 0.1},
      {"unrelated noise", unrelated, -0.5, 0.5},
      {"opposite phase", stereoOf(tone, -1.0f), 119, 121},
  };
  for (const auto& c : cases) {
    const double db = audio_measures::sideToMidDb(c.samples, 2);
    EXPECT_TRUE(db >= c.low && db <= c.high) << c.name << ": " << db;
  }
  EXPECT_EQ(audio_measures::sideToMidDb(tone, 1), -120.0);
}

// The sequencer ------------------------------------------------------------------------------------

// Two sections of eight beats, the second written 5 dB softer, played by every instrument.
Song twoSections(std::uint32_t seed) {
  Song song;
  song.bpm = 120;
  song.lengthBeats = 16;
  song.seed = seed;
  song.dynamics = {{0.0, 0.0f}, {8.0, -5.0f}};
  const Instrument all[] = {Instrument::Harp,    Instrument::Bell,      Instrument::MusicBox, Instrument::Pad,
                            Instrument::Strings, Instrument::Flute,     Instrument::Bass,     Instrument::Drum,
                            Instrument::Shaker,  Instrument::Pizzicato, Instrument::Reed,     Instrument::Horn,
                            Instrument::Tabor};
  for (int beat = 0; beat < 16; ++beat) {
    const Instrument i = all[beat % 13];
    song.notes.push_back({static_cast<double>(beat), 1.0, 60.0 + (beat % 5) * 2, 0.6f, i, 0.3f + 0.1f * (beat % 5)});
    song.notes.push_back({static_cast<double>(beat), 1.0, 43.0, 0.5f, Instrument::Bass, 0.5f});
  }
  return song;
}

TEST(PackMusic, RendersAtFullRateWithSectionsAtTheirLevelsAndTheSameSamplesEveryRun) {
  const Song song = twoSections(3);
  const Rendered a = renderSong(song);
  ASSERT_EQ(a.rate, kMusicRate);
  ASSERT_EQ(a.channels, 2);
  ASSERT_EQ(a.samples.size(), static_cast<size_t>(16 * 0.5 * kMusicRate) * 2);  // exactly the loop
  for (float x : a.samples) ASSERT_TRUE(std::isfinite(x) && std::fabs(x) <= kMusicCeiling + 1e-4f);
  EXPECT_EQ(renderSong(song).samples, a.samples);
  // Mastered to the music's loudness and width, its peaks limited round the loop's join.
  EXPECT_NEAR(audio_measures::integratedLoudness(a.samples, 2, a.rate), kMusicLoudness, 0.2);
  EXPECT_NEAR(audio_measures::sideToMidDb(a.samples, 2), kMusicWidthDb, 0.2);
  for (int c = 0; c < 2; ++c) EXPECT_TRUE(audio_measures::seamOf(a.samples, 2, c).smooth()) << c;
  // Another performance of the same notes: the looseness of time and touch follows the seed.
  EXPECT_NE(renderSong(twoSections(4)).samples, a.samples);

  EXPECT_GT(audio_measures::highBandDb(a.samples, 2, a.rate), -50.0);
  const auto levels = audio_measures::spanLoudnessDb(a.samples, 2, a.rate, sectionFrames(song));
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_NEAR(levels[0] - levels[1], 5.0, 0.6);
}

TEST(PackMusic, EveryInstrumentSoundsAndDiesAway) {
  for (int i = 0; i <= static_cast<int>(Instrument::Tabor); ++i) {
    SCOPED_TRACE(i);
    Song song;
    song.loop = false;
    song.lengthBeats = 2;
    for (double midi : {36.0, 96.0}) song.notes.push_back({0.0, 2.0, midi, 0.8f, static_cast<Instrument>(i), 0.5f});
    const Rendered r = renderSong(song);
    ASSERT_GE(r.samples.size(), static_cast<size_t>(kMusicRate) * 2);
    float peak = 0.0f;
    for (float x : r.samples) {
      ASSERT_TRUE(std::isfinite(x));
      peak = std::max(peak, std::fabs(x));
    }
    // At the music's loudness, unless the limiter holds a lone pluck's or strike's peak under the ceiling.
    EXPECT_LE(peak, kMusicCeiling + 1e-4f);
    if (peak < kMusicCeiling - 0.01f) {
      EXPECT_NEAR(audio_measures::integratedLoudness(r.samples, 2, r.rate), kMusicLoudness, 0.2);
    }
    // It ends quiet: the last 50 ms hold nothing near the peak.
    const size_t tail = static_cast<size_t>(kMusicRate / 20) * 2;
    for (size_t k = r.samples.size() - tail; k < r.samples.size(); ++k) ASSERT_LT(std::fabs(r.samples[k]), 0.1f) << k;
  }
}

// The built pack ------------------------------------------------------------------------------------

const std::string kPackArchive = std::string(QH_BUILD_DIR) + "/data.bnk";

struct AudioLine {
  std::string path, kind;
  bool loop = false;  // played with the loop flag by the game
};

std::vector<AudioLine> readAudioManifest() {
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/content/manifest-audio.tsv");
  std::vector<AudioLine> out;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::stringstream ss(text);
    AudioLine line;
    std::string flags;
    std::getline(ss, line.path, '\t');
    std::getline(ss, line.kind, '\t');
    std::getline(ss, flags, '\t');
    line.loop = flags == "loop";
    out.push_back(line);
  }
  return out;
}

class PackAudio : public ::testing::Test {
 protected:
  void SetUp() override { platform::setArchivePassword(kPackArchive, platform::dataArchivePassword()); }
  static std::optional<platform::DecodedAudio> load(const std::string& path) {
    auto bytes = platform::loadFileIntoMemory("zip::" + kPackArchive + "//" + path);
    if (!bytes) return std::nullopt;
    return platform::decodeVorbis(*bytes);
  }
};

TEST_F(PackAudio, EveryListedFileDecodesWithItsShape) {
  auto lines = readAudioManifest();
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    SCOPED_TRACE(line.path);
    ASSERT_TRUE(line.kind == "sound" || line.kind == "music");
    auto audio = load(line.path);
    ASSERT_TRUE(audio);
    const bool music = line.kind == "music";
    EXPECT_EQ(audio->channels, music ? 2 : 1);
    EXPECT_EQ(audio->sampleRate, 44100);
    double seconds = static_cast<double>(audio->frames()) / audio->sampleRate;
    if (music) {
      EXPECT_GE(seconds, 3.0);
    } else EXPECT_TRUE(seconds >= 0.05 && seconds <= 10.0) << seconds;
    int peak = 0;
    for (auto s : audio->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << "nearly silent";
  }
}

// Every track at one loudness (the story's pieces with the loops, the jingles a little above), with the
// stereo width of the music it sits beside, and every loop's sections moving its short-term loudness.
TEST_F(PackAudio, MusicSitsAtOneLoudnessWithItsWidthAndDynamics) {
  struct Music {
    std::string path;
    bool loop = false, piece = false;
    double loudness = 0.0;
  };
  std::vector<Music> music;
  std::set<std::string> pieces;
  for (const auto* list : {&screenMusic(), &levelMusic()})
    for (const ComposedTrack& t : *list) pieces.insert(t.path);
  double loops = 0.0, loudest = -120.0, softest = 0.0;
  int loopCount = 0;
  for (const AudioLine& line : readAudioManifest()) {
    if (line.kind != "music") continue;
    SCOPED_TRACE(line.path);
    auto audio = load(line.path);
    ASSERT_TRUE(audio);
    std::vector<float> f(audio->samples.size());
    for (size_t i = 0; i < f.size(); ++i) f[i] = audio->samples[i] / 32768.0f;
    Music m{line.path, line.loop, pieces.count(line.path) > 0,
            audio_measures::integratedLoudness(f, audio->channels, audio->sampleRate)};
    const double width = audio_measures::sideToMidDb(f, audio->channels);
    EXPECT_TRUE(width >= audio_measures::kWidthMinDb && width <= audio_measures::kWidthMaxDb) << "width " << width;
    if (m.loop) {
      EXPECT_GE(audio_measures::shortTermSpread(f, audio->channels, audio->sampleRate, true),
                audio_measures::kShortTermSpreadMinLu);
      loops += m.loudness, ++loopCount;
      loudest = std::max(loudest, m.loudness), softest = std::min(softest, m.loudness);
    }
    music.push_back(m);
  }
  ASSERT_GE(loopCount, 10);
  EXPECT_LE(loudest - softest, audio_measures::kLoopLoudnessSpreadLu) << softest << " to " << loudest << " LUFS";
  loops /= loopCount;
  for (const Music& m : music) {
    if (m.loop) continue;
    SCOPED_TRACE(m.path);
    const double above = m.loudness - loops;
    if (m.piece) EXPECT_LE(std::fabs(above), audio_measures::kLoopLoudnessSpreadLu);
    else EXPECT_TRUE(above >= 0.0 && above <= audio_measures::kJingleAboveLu) << above << " LU over the loops";
  }
}

TEST_F(PackAudio, StoryMusicLastsThroughItsPictures) {
  // The intro shows its third picture after 13.8 s of its music, the ending its fifth after 44 s.
  struct Case {
    const char* path;
    double atLeast;
  };
  for (const Case& c : {Case{"music/title.ogg", 16.0}, Case{"music/end.ogg", 50.0}}) {
    auto audio = load(c.path);
    ASSERT_TRUE(audio) << c.path;
    EXPECT_GE(static_cast<double>(audio->frames()) / audio->sampleRate, c.atLeast) << c.path;
  }
}

TEST_F(PackAudio, LoopingFilesJoinEndToStartWithoutAJump) {
  for (const AudioLine& line : readAudioManifest()) {
    if (!line.loop) continue;
    SCOPED_TRACE(line.path);
    auto audio = load(line.path);
    ASSERT_TRUE(audio);
    const int channels = audio->channels;
    std::vector<float> track(audio->samples.size());
    for (size_t i = 0; i < track.size(); ++i) track[i] = audio->samples[i] / 32768.0f;
    // The join must look like any other step of the file: no larger than the 99.9th percentile step
    // (or 200 in 16-bit units).
    for (int c = 0; c < channels; ++c) {
      const audio_measures::Seam seam = audio_measures::seamOf(track, channels, c);
      EXPECT_LE(seam.step, std::max(seam.stepP999, 200.0 / 32768.0)) << "channel " << c;
    }
    // Nor does the sound fade out before the join or in after it: its last and first 20 ms are about
    // as loud as the file is elsewhere.
    EXPECT_GT(audio_measures::seamLevelRatio(track, channels, audio->sampleRate), 0.3)
        << "the end fades out or the start fades in";
  }
}

// The repeat check reads the sound that ships: the map's track passes, and the same track made of its
// first 8 s played over and over fails, whether the copies are the same samples or each is placed a
// few milliseconds off and played softer or louder (as a render of the same notes varies; the band
// levels' likeness reads such a track as it reads a shipped one).
TEST_F(PackAudio, APhraseLoopedThroughATrackIsFoundInItsSound) {
  auto audio = load("music/frostwa.ogg");
  ASSERT_TRUE(audio);
  const int rate = audio->sampleRate, channels = audio->channels;
  std::vector<float> track(audio->samples.size());
  for (size_t i = 0; i < track.size(); ++i) track[i] = audio->samples[i] / 32768.0f;
  auto repeatOf = [&](const std::vector<float>& s) {
    return audio_measures::phraseRepeatOf(audio_measures::pitchProfilesOf(s, channels, rate));
  };
  const auto shipped = repeatOf(track);
  EXPECT_LT(shipped.share, audio_measures::kRepeatedPhrase) << "at " << shipped.lagSeconds << " s";

  const size_t phrase = static_cast<size_t>(8 * rate) * channels;
  ASSERT_GT(track.size(), 4 * phrase);
  const struct {
    const char* name;
    int shiftMs;
    float gain;
  } plants[] = {{"the same samples", 0, 0.0f},
                {"each copy up to 20 ms late and up to a fifth softer or louder", 5, 0.2f}};
  for (const auto& plant : plants) {
    SCOPED_TRACE(plant.name);
    std::vector<float> looped(track.size(), 0.0f);
    for (size_t from = 0, copy = 0; from < looped.size(); from += phrase, ++copy) {
      const size_t shift = static_cast<size_t>(plant.shiftMs * rate / 1000 * ((copy * 7 + 3) % 5)) * channels;
      const float gain = 1.0f + plant.gain * (static_cast<float>((copy * 5 + 1) % 7) - 3.0f) / 3.0f;
      for (size_t i = 0; i < phrase && from + shift + i < looped.size(); ++i)
        looped[from + shift + i] = gain * track[i];
    }
    const auto planted = repeatOf(looped);
    EXPECT_GE(planted.share, audio_measures::kRepeatedPhrase);
    EXPECT_NEAR(std::fmod(planted.lagSeconds + 0.5, 8.0), 0.5, 0.5) << planted.lagSeconds;
  }
}

}  // namespace
