#pragma once
// Measures of decoded audio used to check the content pack: perceived loudness (A-weighted, and the same
// through a small-speaker high-pass), the step and slope change where a loop joins its end to its start
// against the file's own steps, a fingerprint of the decoded samples for finding identical files, and for
// music how nearly it repeats one stretch of itself exactly (a loop of one section, not a form), how much
// of its energy lies above 12 kHz, and how loud each of its sections is.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <utility>
#include <vector>

namespace audio_measures {

constexpr double kPi = 3.14159265358979323846;

// First-order section from the bilinear transform of (b1 s + b0) / (s + a0), with `a0` in rad/s.
class FirstOrder {
 public:
  FirstOrder(double rate, double b1, double b0, double a0) {
    const double k = 2.0 * rate;
    const double norm = k + a0;
    nb0_ = (b1 * k + b0) / norm;
    nb1_ = (b0 - b1 * k) / norm;
    na1_ = (a0 - k) / norm;
  }
  double process(double x) {
    double y = nb0_ * x + nb1_ * x1_ - na1_ * y1_;
    x1_ = x;
    y1_ = y;
    return y;
  }
  std::complex<double> response(double hz, double rate) const {
    std::complex<double> z = std::polar(1.0, -2.0 * kPi * hz / rate);
    return (nb0_ + nb1_ * z) / (1.0 + na1_ * z);
  }

 private:
  double nb0_, nb1_, na1_, x1_ = 0.0, y1_ = 0.0;
};

// A-weighting (IEC 61672 poles), 0 dB at 1 kHz; with `speaker` also two high-pass poles at 300 Hz, a
// stand-in for a laptop's small speakers, which give next to nothing below that.
class Weighting {
 public:
  Weighting(double rate, bool speaker) {
    const double w1 = 2 * kPi * 20.598997, w2 = 2 * kPi * 107.65265, w3 = 2 * kPi * 737.86223, w4 = 2 * kPi * 12194.217;
    for (double w : {w1, w1, w2, w3}) stages_.emplace_back(rate, 1.0, 0.0, w);  // s / (s + w)
    for (int i = 0; i < 2; ++i) stages_.emplace_back(rate, 0.0, w4, w4);        // w / (s + w)
    if (speaker)
      for (int i = 0; i < 2; ++i) stages_.emplace_back(rate, 1.0, 0.0, 2 * kPi * 300.0);
    std::complex<double> h = 1.0;
    for (const auto& s : stages_) h *= s.response(1000.0, rate);
    gain_ = 1.0 / std::abs(h);
  }
  double process(double x) {
    for (auto& s : stages_) x = s.process(x);
    return x * gain_;
  }

 private:
  std::vector<FirstOrder> stages_;
  double gain_ = 1.0;
};

// Loudness in dB (full-scale sine = -3 dB): the loudest 200 ms window, hopped by 10 ms, of the weighted
// mean square over all channels. A sound shorter than the window is measured over the window, as the ear
// integrates short sounds over about that long. -120 for silence.
double loudnessDb(const std::vector<float>& interleaved, int channels, int rate, bool speaker);

// How one channel of a loop joins its last sample to its first, against the file's other samples: the
// step (first difference) and the slope change (second difference) at the join, and the 50th, 99th and
// 99.9th percentiles of both elsewhere.
struct Seam {
  double step = 0.0, stepP50 = 0.0, stepP99 = 0.0, stepP999 = 0.0;
  double bend = 0.0, bendP999 = 0.0;
  // The join passes when neither its step nor its slope change stands out from the file's own: at most
  // the 99.9th percentile, or a floor for near-silent files (in full-scale units).
  bool smooth(double floor = 0.006) const {
    return step <= std::max(stepP999, floor) && bend <= std::max(bendP999, floor);
  }
};

// The value at fraction `p` of `v` when sorted; `v` is reordered. Fractions asked in rising order reuse
// the work of the previous ones when `from` is the previous answer's position.
double percentileOf(std::vector<float>& v, double p, size_t* from = nullptr);

Seam seamOf(const std::vector<float>& interleaved, int channels, int channel);

// Level just before and just after the join against the file's median 20 ms level: a loop that fades
// out at its end or in at its start pumps on every repeat even when the samples meet. Returns the lower
// of the two ratios.
double seamLevelRatio(const std::vector<float>& interleaved, int channels, int rate);

// FNV-1a over the decoded samples, channel count and rate: equal for files that decode identically.
std::uint64_t fingerprint(const std::vector<std::int16_t>& samples, int channels, int rate);

// Mean A-weighted level in dB (full-scale sine = -3 dB) of each span of frames [from, to), over all
// channels: the level a listener hears for a whole section. -120 for a silent or empty span.
std::vector<double> spanLoudnessDb(const std::vector<float>& interleaved, int channels, int rate,
                                   const std::vector<std::pair<size_t, size_t>>& spans);

// Loudness in the broadcast sense (ITU-R BS.1770, EBU R128) -------------------------------------------

// The K-weighting: a high shelf of +4 dB above about 1.7 kHz (the head's effect) and a high-pass at about
// 38 Hz, each a biquad designed for `rate` from the standard's analogue prototypes.
class KWeighting {
 public:
  explicit KWeighting(double rate) {
    const double k1 = std::tan(kPi * 1681.974450955533 / rate), q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double n1 = 1.0 + k1 / q1 + k1 * k1;
    shelf_ = {(vh + vb * k1 / q1 + k1 * k1) / n1, 2.0 * (k1 * k1 - vh) / n1, (vh - vb * k1 / q1 + k1 * k1) / n1,
              2.0 * (k1 * k1 - 1.0) / n1, (1.0 - k1 / q1 + k1 * k1) / n1};
    const double k2 = std::tan(kPi * 38.13547087602444 / rate), q2 = 0.5003270373238773;
    const double n2 = 1.0 + k2 / q2 + k2 * k2;
    highPass_ = {1.0, -2.0, 1.0, 2.0 * (k2 * k2 - 1.0) / n2, (1.0 - k2 / q2 + k2 * k2) / n2};
  }
  double process(double x) { return highPass_.process(shelf_.process(x)); }

 private:
  struct Section {
    double b0, b1, b2, a1, a2, x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double process(double x) {
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    }
  };
  Section shelf_{}, highPass_{};
};

// Running sums of the K-weighted power summed over the channels (each weighted 1, as for left and right):
// `sum[i]` is the power of frames [0, i). With `wrap`, the first `wrap` frames are appended again after
// the last, so windows can run round a loop's join.
std::vector<double> kPowerSums(const std::vector<float>& interleaved, int channels, int rate, size_t wrap = 0);

inline double lufsOf(double meanPower) { return meanPower > 1e-20 ? -0.691 + 10.0 * std::log10(meanPower) : -120.0; }

// Integrated loudness in LUFS: 400 ms blocks hopped by 100 ms, gated at -70 LUFS and then at 10 LU below
// the mean of the blocks that passed. A sound shorter than a block is measured as one block. -120 for
// silence.
double integratedLoudness(const std::vector<float>& interleaved, int channels, int rate);

// Short-term loudness (LUFS, 3 s windows) hopped by `hopSeconds`; with `loop` the windows run round the
// join, so every start in the track counts once.
std::vector<double> shortTermLoudness(const std::vector<float>& interleaved, int channels, int rate, bool loop,
                                      double hopSeconds = 0.5);

// The spread of a track's short-term loudness: its 90th less its 10th percentile (LU), windows quieter
// than -70 LUFS left out. A track held at one level reads near 0; one whose sections move reads more.
double shortTermSpread(const std::vector<float>& interleaved, int channels, int rate, bool loop);

// Stereo width: the energy of the side signal (L - R) against the mid (L + R), in dB. A mono mix reads
// -120, two unrelated channels 0, a pair in opposite phase 120; silence and a single channel -120.
double sideToMidDb(const std::vector<float>& interleaved, int channels);

// What the pack's music is held to. Integrated loudness: the looping tracks within kLoopLoudnessSpreadLu
// of each other, the story's pieces within it of the loops' mean, the jingles from level with the loops
// to kJingleAboveLu above them. Stereo width (side to mid) from kWidthMinDb to kWidthMaxDb. A looping
// track's short-term loudness spread at least kShortTermSpreadMinLu.
constexpr double kLoopLoudnessSpreadLu = 1.0, kJingleAboveLu = 4.0;
constexpr double kWidthMinDb = -12.0, kWidthMaxDb = -8.0;
constexpr double kShortTermSpreadMinLu = 4.0;

// In-place radix-2 FFT of `x` (its size a power of two).
void fftInPlace(std::vector<std::complex<double>>& x);

// Share of a track's spectral energy above `hz`, in dB against its whole energy (Hann-windowed 4096-point
// spectra of the channels' mean, hopped by half a window): music rendered at half rate, or muffled to
// nothing above 11 kHz, reads far below -60. -120 for silence.
double highBandDb(const std::vector<float>& interleaved, int channels, int rate, double hz = 12000.0);

// Form -----------------------------------------------------------------------------------------------

// Three bands of a track at 10 ms frames: bass (below 250 Hz), middle (to 2 kHz) and treble, each
// band's log energy per frame.
struct BandFrames {
  static constexpr double kFrameSeconds = 0.01;
  std::array<std::vector<float>, 3> level;
  size_t frames() const { return level[0].size(); }
};

BandFrames bandFramesOf(const std::vector<float>& interleaved, int channels, int rate);

// How nearly a looping track repeats itself exactly: the highest correlation of its three bands' levels
// (50 ms steps, each band's mean removed) with themselves shifted by a lag from 2 s to half the track,
// over the stretch where the two overlap (not round the loop, so a phrase that does not divide the
// track's length is found as surely as one that does). A track that plays one phrase over and over
// scores 1 at the phrase's length; a form whose sections differ, or come back varied, stays below
// kLoopedSection.
constexpr double kLoopedSection = 0.95;
constexpr double kShortestPhraseSeconds = 2.0;

struct SelfRepeat {
  double likeness = 0.0;
  double lagSeconds = 0.0;
};

SelfRepeat selfRepeatOf(const BandFrames& frames);

// How much of a looping track plays one phrase again a fixed time later, read from its sound: the
// largest share of the track (round the loop) whose harmony and tune, a 12-step pitch-class profile
// every 50 ms, come back alike at one lag of 2 s to half the track, and at which lag. Each moment is
// judged over the 2 s that follow it, so a note placed a little early or late, played a little louder,
// or its reverberation's tail, does not hide a phrase played again, and a chord held under a new tune
// does not make one. One phrase looped through the whole track reads near 1 at the phrase's length; a
// form whose sections come back once, or varied, stays below kRepeatedPhrase.
constexpr double kRepeatedPhrase = 0.5;
// Two moments are alike when their 2 s of profiles meet at this cosine or above, on average.
constexpr double kAlikePhrase = 0.9;

struct PhraseRepeat {
  double share = 0.0;
  double lagSeconds = 0.0;
};

struct PitchProfiles {
  static constexpr double kFrameSeconds = 0.05;
  std::vector<std::array<float, 12>> frame;  // each of unit length, or all zero where silent
};

// Pitch-class profiles of a track: the channels' mean taken down to about 11 kHz, Hann-windowed
// 1024-point spectra every 50 ms, each bin from 180 Hz to 4 kHz added to its nearest semitone's class.
PitchProfiles pitchProfilesOf(const std::vector<float>& interleaved, int channels, int rate);

PhraseRepeat phraseRepeatOf(const PitchProfiles& profiles);

}  // namespace audio_measures
