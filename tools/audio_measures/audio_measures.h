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
inline double loudnessDb(const std::vector<float>& interleaved, int channels, int rate, bool speaker) {
  if (channels < 1 || rate <= 0) return -120.0;
  const size_t frames = interleaved.size() / channels;
  std::vector<double> power(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    Weighting w(rate, speaker);
    for (size_t i = 0; i < frames; ++i) {
      double y = w.process(interleaved[i * channels + c]);
      power[i] += y * y / channels;
    }
  }
  const size_t window = static_cast<size_t>(rate / 5), hop = static_cast<size_t>(rate / 100);
  std::vector<double> sum(frames + 1, 0.0);
  for (size_t i = 0; i < frames; ++i) sum[i + 1] = sum[i] + power[i];
  double best = 0.0;
  for (size_t from = 0; from == 0 || from + window <= frames; from += hop) {
    size_t to = std::min(frames, from + window);
    best = std::max(best, (sum[to] - sum[from]) / window);
    if (to == frames) break;
  }
  return best > 1e-12 ? 10.0 * std::log10(best) : -120.0;
}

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
inline double percentileOf(std::vector<float>& v, double p, size_t* from = nullptr) {
  if (v.empty()) return 0.0;
  size_t index = std::min(v.size() - 1, static_cast<size_t>(v.size() * p));
  size_t start = from ? std::min(*from, index) : 0;
  std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(start), v.begin() + static_cast<std::ptrdiff_t>(index),
                   v.end());
  if (from) *from = index;
  return v[index];
}

inline Seam seamOf(const std::vector<float>& interleaved, int channels, int channel) {
  Seam seam;
  const size_t n = interleaved.size() / channels;
  if (n < 4) return seam;
  auto at = [&](size_t i) { return interleaved[(i % n) * channels + channel]; };
  std::vector<float> steps(n - 2), bends(n - 2);
  for (size_t i = 1; i + 1 < n; ++i) {
    const float a = interleaved[(i - 1) * channels + channel], b = interleaved[i * channels + channel],
                c = interleaved[(i + 1) * channels + channel];
    steps[i - 1] = std::fabs(b - a);
    bends[i - 1] = std::fabs(c - 2 * b + a);
  }
  seam.step = std::fabs(at(0) - at(n - 1));
  seam.bend = std::max(std::fabs(at(1) - 2 * at(0) + at(n - 1)), std::fabs(at(0) - 2 * at(n - 1) + at(n - 2)));
  size_t from = 0;
  seam.stepP50 = percentileOf(steps, 0.5, &from);
  seam.stepP99 = percentileOf(steps, 0.99, &from);
  seam.stepP999 = percentileOf(steps, 0.999, &from);
  seam.bendP999 = percentileOf(bends, 0.999);
  return seam;
}

// Level just before and just after the join against the file's median 20 ms level: a loop that fades
// out at its end or in at its start pumps on every repeat even when the samples meet. Returns the lower
// of the two ratios.
inline double seamLevelRatio(const std::vector<float>& interleaved, int channels, int rate) {
  const long frames = static_cast<long>(interleaved.size() / channels), window = std::max(1, rate / 50);
  if (frames < 2 * window) return 1.0;
  auto rms = [&](long from) {
    double sum = 0.0;
    for (long f = from; f < from + window; ++f)
      for (int c = 0; c < channels; ++c)
        sum += static_cast<double>(interleaved[f * channels + c]) * interleaved[f * channels + c];
    return std::sqrt(sum / (window * channels));
  };
  std::vector<float> levels;
  for (long from = 0; from + window <= frames; from += window) levels.push_back(static_cast<float>(rms(from)));
  const double median = percentileOf(levels, 0.5);
  if (median <= 1e-9) return 1.0;
  return std::min(rms(frames - window), rms(0)) / median;
}

// FNV-1a over the decoded samples, channel count and rate: equal for files that decode identically.
inline std::uint64_t fingerprint(const std::vector<std::int16_t>& samples, int channels, int rate) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<std::uint64_t>(channels));
  mix(static_cast<std::uint64_t>(rate));
  for (std::int16_t s : samples) {
    h ^= static_cast<std::uint16_t>(s) & 0xff;
    h *= 1099511628211ull;
    h ^= static_cast<std::uint16_t>(s) >> 8;
    h *= 1099511628211ull;
  }
  return h;
}

// Mean A-weighted level in dB (full-scale sine = -3 dB) of each span of frames [from, to), over all
// channels: the level a listener hears for a whole section. -120 for a silent or empty span.
inline std::vector<double> spanLoudnessDb(const std::vector<float>& interleaved, int channels, int rate,
                                          const std::vector<std::pair<size_t, size_t>>& spans) {
  std::vector<double> out(spans.size(), -120.0);
  if (channels < 1 || rate <= 0) return out;
  const size_t frames = interleaved.size() / channels;
  std::vector<double> sum(frames + 1, 0.0);
  std::vector<Weighting> w(static_cast<size_t>(channels), Weighting(rate, false));
  for (size_t i = 0; i < frames; ++i) {
    double p = 0.0;
    for (int c = 0; c < channels; ++c) {
      const double y = w[static_cast<size_t>(c)].process(interleaved[i * channels + c]);
      p += y * y / channels;
    }
    sum[i + 1] = sum[i] + p;
  }
  for (size_t k = 0; k < spans.size(); ++k) {
    const size_t from = std::min(spans[k].first, frames), to = std::min(spans[k].second, frames);
    if (to <= from) continue;
    const double mean = (sum[to] - sum[from]) / static_cast<double>(to - from);
    if (mean > 1e-12) out[k] = 10.0 * std::log10(mean);
  }
  return out;
}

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
inline std::vector<double> kPowerSums(const std::vector<float>& interleaved, int channels, int rate, size_t wrap = 0) {
  const size_t frames = channels > 0 ? interleaved.size() / channels : 0;
  wrap = std::min(wrap, frames);
  std::vector<double> sum(frames + wrap + 1, 0.0);
  if (frames == 0 || rate <= 0) return sum;
  std::vector<KWeighting> k(static_cast<size_t>(channels), KWeighting(rate));
  for (size_t i = 0; i < frames + wrap; ++i) {
    double p = 0.0;
    for (int c = 0; c < channels; ++c) {
      const double y = k[static_cast<size_t>(c)].process(interleaved[(i % frames) * channels + c]);
      p += y * y;
    }
    sum[i + 1] = sum[i] + p;
  }
  return sum;
}

inline double lufsOf(double meanPower) { return meanPower > 1e-20 ? -0.691 + 10.0 * std::log10(meanPower) : -120.0; }

// Integrated loudness in LUFS: 400 ms blocks hopped by 100 ms, gated at -70 LUFS and then at 10 LU below
// the mean of the blocks that passed. A sound shorter than a block is measured as one block. -120 for
// silence.
inline double integratedLoudness(const std::vector<float>& interleaved, int channels, int rate) {
  if (channels < 1 || rate <= 0) return -120.0;
  const std::vector<double> sum = kPowerSums(interleaved, channels, rate);
  const size_t frames = sum.size() - 1, block = static_cast<size_t>(rate) * 2 / 5, hop = block / 4;
  std::vector<double> blocks;
  for (size_t from = 0; from == 0 || from + block <= frames; from += hop)
    blocks.push_back((sum[std::min(frames, from + block)] - sum[from]) / static_cast<double>(block));
  auto gatedMean = [&](double gate) {
    double total = 0.0;
    size_t count = 0;
    for (double b : blocks)
      if (lufsOf(b) > gate) total += b, ++count;
    return count ? total / static_cast<double>(count) : 0.0;
  };
  const double ungated = gatedMean(-70.0);
  return ungated > 0.0 ? lufsOf(gatedMean(lufsOf(ungated) - 10.0)) : -120.0;
}

// Short-term loudness (LUFS, 3 s windows) hopped by `hopSeconds`; with `loop` the windows run round the
// join, so every start in the track counts once.
inline std::vector<double> shortTermLoudness(const std::vector<float>& interleaved, int channels, int rate, bool loop,
                                             double hopSeconds = 0.5) {
  std::vector<double> out;
  if (channels < 1 || rate <= 0) return out;
  const size_t window = static_cast<size_t>(rate) * 3,
               hop = std::max<size_t>(1, static_cast<size_t>(rate * hopSeconds));
  const size_t frames = interleaved.size() / channels;
  const std::vector<double> sum = kPowerSums(interleaved, channels, rate, loop ? window : 0);
  const size_t starts = loop ? frames : (frames >= window ? frames - window + 1 : 0);
  for (size_t from = 0; from < starts; from += hop)
    out.push_back(lufsOf((sum[from + window] - sum[from]) / static_cast<double>(window)));
  return out;
}

// The spread of a track's short-term loudness: its 90th less its 10th percentile (LU), windows quieter
// than -70 LUFS left out. A track held at one level reads near 0; one whose sections move reads more.
inline double shortTermSpread(const std::vector<float>& interleaved, int channels, int rate, bool loop) {
  std::vector<float> kept;
  for (double l : shortTermLoudness(interleaved, channels, rate, loop))
    if (l > -70.0) kept.push_back(static_cast<float>(l));
  if (kept.size() < 2) return 0.0;
  size_t from = 0;
  const double low = percentileOf(kept, 0.10, &from);
  return percentileOf(kept, 0.90, &from) - low;
}

// Stereo width: the energy of the side signal (L - R) against the mid (L + R), in dB. A mono mix reads
// -120, two unrelated channels 0, a pair in opposite phase 120; silence and a single channel -120.
inline double sideToMidDb(const std::vector<float>& interleaved, int channels) {
  if (channels != 2) return -120.0;
  double side = 0.0, mid = 0.0;
  for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
    const double l = interleaved[i], r = interleaved[i + 1];
    side += (l - r) * (l - r);
    mid += (l + r) * (l + r);
  }
  if (mid <= 1e-20) return side > 1e-20 ? 120.0 : -120.0;
  return side > 1e-12 * mid ? 10.0 * std::log10(side / mid) : -120.0;
}

// What the pack's music is held to. Integrated loudness: the looping tracks within kLoopLoudnessSpreadLu
// of each other, the story's pieces within it of the loops' mean, the jingles from level with the loops
// to kJingleAboveLu above them. Stereo width (side to mid) from kWidthMinDb to kWidthMaxDb. A looping
// track's short-term loudness spread at least kShortTermSpreadMinLu.
constexpr double kLoopLoudnessSpreadLu = 1.0, kJingleAboveLu = 4.0;
constexpr double kWidthMinDb = -12.0, kWidthMaxDb = -8.0;
constexpr double kShortTermSpreadMinLu = 4.0;

// In-place radix-2 FFT of `x` (its size a power of two).
inline void fftInPlace(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> t = 1.0;
      for (size_t k = 0; k < len / 2; ++k, t *= w) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * t;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
}

// Share of a track's spectral energy above `hz`, in dB against its whole energy (Hann-windowed 4096-point
// spectra of the channels' mean, hopped by half a window): music rendered at half rate, or muffled to
// nothing above 11 kHz, reads far below -60. -120 for silence.
inline double highBandDb(const std::vector<float>& interleaved, int channels, int rate, double hz = 12000.0) {
  constexpr size_t kSize = 4096;
  if (channels < 1 || rate <= 0) return -120.0;
  const size_t frames = interleaved.size() / channels;
  const size_t first = std::min(kSize / 2, static_cast<size_t>(std::ceil(hz * kSize / rate)));
  std::vector<double> window(kSize);
  for (size_t i = 0; i < kSize; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kSize);
  std::vector<std::complex<double>> x(kSize);
  double high = 0.0, all = 0.0;
  for (size_t from = 0; from + kSize <= frames; from += kSize / 2) {
    for (size_t i = 0; i < kSize; ++i) {
      double v = 0.0;
      for (int c = 0; c < channels; ++c) v += interleaved[(from + i) * channels + c];
      x[i] = v / channels * window[i];
    }
    fftInPlace(x);
    for (size_t k = 1; k <= kSize / 2; ++k) {
      const double p = std::norm(x[k]);
      all += p;
      if (k >= first) high += p;
    }
  }
  if (all <= 1e-20) return -120.0;
  return 10.0 * std::log10(high / all + 1e-12);
}

// Form -----------------------------------------------------------------------------------------------

// Three bands of a track at 10 ms frames: bass (below 250 Hz), middle (to 2 kHz) and treble, each
// band's log energy per frame.
struct BandFrames {
  static constexpr double kFrameSeconds = 0.01;
  std::array<std::vector<float>, 3> level;
  size_t frames() const { return level[0].size(); }
};

inline BandFrames bandFramesOf(const std::vector<float>& interleaved, int channels, int rate) {
  BandFrames out;
  if (channels < 1 || rate <= 0) return out;
  const size_t n = interleaved.size() / channels, hop = static_cast<size_t>(rate * BandFrames::kFrameSeconds);
  if (hop == 0) return out;
  const double low = 2 * kPi * 250.0, high = 2 * kPi * 2000.0;
  // Two poles each side: w / (s + w) low-pass, s / (s + w) high-pass.
  std::array<std::vector<FirstOrder>, 3> filters = {
      std::vector<FirstOrder>{{double(rate), 0.0, low, low}, {double(rate), 0.0, low, low}},
      std::vector<FirstOrder>{{double(rate), 1.0, 0.0, low},
                              {double(rate), 1.0, 0.0, low},
                              {double(rate), 0.0, high, high},
                              {double(rate), 0.0, high, high}},
      std::vector<FirstOrder>{{double(rate), 1.0, 0.0, high}, {double(rate), 1.0, 0.0, high}}};
  std::array<double, 3> energy = {};
  for (size_t i = 0; i < n; ++i) {
    double x = 0.0;
    for (int c = 0; c < channels; ++c) x += interleaved[i * channels + c];
    x /= channels;
    for (int b = 0; b < 3; ++b) {
      double y = x;
      for (auto& f : filters[b]) y = f.process(y);
      energy[b] += y * y;
    }
    if ((i + 1) % hop == 0) {
      for (int b = 0; b < 3; ++b) {
        const float db = static_cast<float>(10.0 * std::log10(energy[b] / hop + 1e-8));  // floor -80 dB
        out.level[b].push_back(db);
        energy[b] = 0.0;
      }
    }
  }
  return out;
}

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

inline SelfRepeat selfRepeatOf(const BandFrames& frames) {
  SelfRepeat out;
  constexpr size_t kStep = 5;  // 10 ms frames to a 50 ms step
  const size_t n = frames.frames() / kStep;
  const size_t shortest = static_cast<size_t>(kShortestPhraseSeconds / (BandFrames::kFrameSeconds * kStep) + 0.5);
  if (n < 2 * shortest) return out;
  std::array<std::vector<double>, 3> v;
  for (int b = 0; b < 3; ++b) {
    v[b].assign(n, 0.0);
    double mean = 0.0;
    for (size_t i = 0; i < n; ++i) {
      for (size_t k = 0; k < kStep; ++k) v[b][i] += frames.level[b][i * kStep + k] / kStep;
      mean += v[b][i];
    }
    mean /= n;
    for (double& x : v[b]) x -= mean;
  }
  for (size_t lag = shortest; lag <= n / 2; ++lag) {
    double sum = 0.0, early = 0.0, late = 0.0;
    for (const auto& band : v) {
      for (size_t i = 0; i + lag < n; ++i) {
        sum += band[i] * band[i + lag];
        early += band[i] * band[i];
        late += band[i + lag] * band[i + lag];
      }
    }
    if (early <= 0.0 || late <= 0.0) continue;
    const double likeness = sum / std::sqrt(early * late);
    if (likeness > out.likeness) {
      out.likeness = likeness;
      out.lagSeconds = lag * BandFrames::kFrameSeconds * kStep;
    }
  }
  return out;
}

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
inline PitchProfiles pitchProfilesOf(const std::vector<float>& interleaved, int channels, int rate) {
  PitchProfiles out;
  if (channels < 1 || rate <= 0) return out;
  const int down = std::max(1, rate / 11025);
  const double low = static_cast<double>(rate) / down;
  const size_t frames = interleaved.size() / channels / down;
  std::vector<float> mono(frames);
  for (size_t i = 0; i < frames; ++i) {
    double v = 0.0;
    for (int k = 0; k < down; ++k)
      for (int c = 0; c < channels; ++c) v += interleaved[(i * down + k) * channels + c];
    mono[i] = static_cast<float>(v / (down * channels));
  }
  constexpr size_t kSize = 1024;
  const size_t hop = std::max<size_t>(1, static_cast<size_t>(std::lround(low * PitchProfiles::kFrameSeconds)));
  std::vector<int> pitchClass(kSize / 2, -1);
  for (size_t k = 1; k < kSize / 2; ++k) {
    const double hz = static_cast<double>(k) * low / kSize;
    if (hz >= 180.0 && hz <= 4000.0)
      pitchClass[k] = static_cast<int>((std::lround(12.0 * std::log2(hz / 440.0)) % 12 + 12) % 12);
  }
  std::vector<double> window(kSize);
  for (size_t i = 0; i < kSize; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kSize);
  std::vector<std::complex<double>> x(kSize);
  for (size_t from = 0; from + kSize <= frames; from += hop) {
    for (size_t i = 0; i < kSize; ++i) x[i] = mono[from + i] * window[i];
    fftInPlace(x);
    std::array<double, 12> profile = {};
    for (size_t k = 1; k < kSize / 2; ++k)
      if (pitchClass[k] >= 0) profile[pitchClass[k]] += std::abs(x[k]);
    double length = 0.0;
    for (double v : profile) length += v * v;
    length = std::sqrt(length);
    std::array<float, 12> unit = {};
    if (length > 1e-6)
      for (size_t c = 0; c < 12; ++c) unit[c] = static_cast<float>(profile[c] / length);
    out.frame.push_back(unit);
  }
  return out;
}

inline PhraseRepeat phraseRepeatOf(const PitchProfiles& profiles) {
  PhraseRepeat out;
  const size_t n = profiles.frame.size();
  const size_t span = static_cast<size_t>(std::lround(2.0 / PitchProfiles::kFrameSeconds));
  const size_t shortest = static_cast<size_t>(std::lround(kShortestPhraseSeconds / PitchProfiles::kFrameSeconds));
  if (n < 2 * shortest || n < span) return out;
  std::vector<double> alike(n);
  for (size_t lag = shortest; lag <= n / 2; ++lag) {
    for (size_t i = 0; i < n; ++i) {
      const auto& a = profiles.frame[i];
      const auto& b = profiles.frame[(i + lag) % n];
      double dot = 0.0;
      for (size_t c = 0; c < 12; ++c) dot += a[c] * b[c];
      alike[i] = dot;
    }
    // The mean over the 2 s from each moment, round the loop.
    double sum = 0.0;
    for (size_t k = 0; k < span; ++k) sum += alike[k];
    size_t same = 0;
    for (size_t i = 0; i < n; ++i) {
      if (sum >= kAlikePhrase * static_cast<double>(span)) ++same;
      sum += alike[(i + span) % n] - alike[i];
    }
    const double share = static_cast<double>(same) / static_cast<double>(n);
    if (share > out.share) out = {share, static_cast<double>(lag) * PitchProfiles::kFrameSeconds};
  }
  return out;
}

}  // namespace audio_measures
