/*
 * Computes the measures the header declares from interleaved float frames. Most of them filter
 * each channel with its own weighting filter and keep running sums of power, so any window's mean
 * is two lookups: loudnessDb and spanLoudnessDb use the A-weighting, while kPowerSums feeds
 * integratedLoudness and shortTermLoudness, and shortTermSpread reads the latter's percentiles.
 * percentileOf serves the seam and spread measures and reuses earlier partitioning when fractions
 * are asked in rising order. fftInPlace serves highBandDb and pitchProfilesOf; bandFramesOf feeds
 * selfRepeatOf, and pitchProfilesOf feeds phraseRepeatOf.
 */
#include "audio_measures.h"

namespace audio_measures {

double loudnessDb(const std::vector<float>& interleaved, int channels, int rate, bool speaker) {
  if (channels < 1 || rate <= 0) return -120.0;
  const size_t frames = interleaved.size() / channels;
  std::vector<double> power(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    // A fresh filter per channel, so one channel's filter state never carries into the next.
    Weighting w(rate, speaker);
    for (size_t i = 0; i < frames; ++i) {
      double y = w.process(interleaved[i * channels + c]);
      power[i] += y * y / channels;
    }
  }
  // At 48000 Hz the window is 9600 frames and the hop 480.
  const size_t window = static_cast<size_t>(rate / 5), hop = static_cast<size_t>(rate / 100);
  std::vector<double> sum(frames + 1, 0.0);
  for (size_t i = 0; i < frames; ++i) sum[i + 1] = sum[i] + power[i];
  double best = 0.0;
  // The `from == 0` test runs one window even when the sound is shorter than it.
  for (size_t from = 0; from == 0 || from + window <= frames; from += hop) {
    size_t to = std::min(frames, from + window);
    // Divided by the full window even for a shorter sound: a 100 ms burst reads about 3 dB below
    // the same burst held for 200 ms.
    best = std::max(best, (sum[to] - sum[from]) / window);
    if (to == frames) break;
  }
  return best > 1e-12 ? 10.0 * std::log10(best) : -120.0;
}

double percentileOf(std::vector<float>& v, double p, size_t* from) {
  if (v.empty()) return 0.0;
  // Position is floor(size × p), clamped to the last element: 1000 values at p 0.99 give 990.
  size_t index = std::min(v.size() - 1, static_cast<size_t>(v.size() * p));
  // A previous nth_element left every element before its position no greater than it, so a higher
  // fraction need only search from there.
  size_t start = from ? std::min(*from, index) : 0;
  std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(start), v.begin() + static_cast<std::ptrdiff_t>(index),
                   v.end());
  // Stored for the next, higher fraction's call.
  if (from) *from = index;
  return v[index];
}

Seam seamOf(const std::vector<float>& interleaved, int channels, int channel) {
  Seam seam;
  const size_t n = interleaved.size() / channels;
  if (n < 4) return seam;
  // Indices wrap modulo n, so the join reads the last sample next to the first.
  auto at = [&](size_t i) { return interleaved[(i % n) * channels + channel]; };
  std::vector<float> steps(n - 2), bends(n - 2);
  // Interior differences only, none touching the join, so the file's own statistics do not include
  // the seam being judged.
  for (size_t i = 1; i + 1 < n; ++i) {
    const float a = interleaved[(i - 1) * channels + channel], b = interleaved[i * channels + channel],
                c = interleaved[(i + 1) * channels + channel];
    steps[i - 1] = std::fabs(b - a);
    bends[i - 1] = std::fabs(c - 2 * b + a);
  }
  seam.step = std::fabs(at(0) - at(n - 1));
  // Second differences centred on sample 0 (neighbours n-1 and 1) and on sample n-1 (neighbours
  // n-2 and 0); the larger counts.
  seam.bend = std::max(std::fabs(at(1) - 2 * at(0) + at(n - 1)), std::fabs(at(0) - 2 * at(n - 1) + at(n - 2)));
  size_t from = 0;
  // Rising fractions on the same vector share `from`; the bends are a separate vector, so their
  // call starts afresh.
  seam.stepP50 = percentileOf(steps, 0.5, &from);
  seam.stepP99 = percentileOf(steps, 0.99, &from);
  seam.stepP999 = percentileOf(steps, 0.999, &from);
  seam.bendP999 = percentileOf(bends, 0.999);
  return seam;
}

double seamLevelRatio(const std::vector<float>& interleaved, int channels, int rate) {
  // A 20 ms window, 960 frames at 48000 Hz, and never below one frame.
  const long frames = static_cast<long>(interleaved.size() / channels), window = std::max(1, rate / 50);
  // With fewer than two windows there is no level to compare, so the neutral ratio 1 is returned.
  if (frames < 2 * window) return 1.0;
  auto rms = [&](long from) {
    double sum = 0.0;
    for (long f = from; f < from + window; ++f)
      for (int c = 0; c < channels; ++c)
        sum += static_cast<double>(interleaved[f * channels + c]) * interleaved[f * channels + c];
    return std::sqrt(sum / (window * channels));
  };
  std::vector<float> levels;
  // Windows do not overlap, and a trailing partial window is left out.
  for (long from = 0; from + window <= frames; from += window) levels.push_back(static_cast<float>(rms(from)));
  const double median = percentileOf(levels, 0.5);
  if (median <= 1e-9) return 1.0;
  // A track whose first or last 20 ms plays at a quarter of its median level returns 0.25.
  return std::min(rms(frames - window), rms(0)) / median;
}

std::uint64_t fingerprint(const std::vector<std::int16_t>& samples, int channels, int rate) {
  // The 64-bit FNV-1a start value; `mix` folds a value's eight bytes in, low byte first, with the
  // FNV prime.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  // Channel count and rate are mixed in first, so identical samples at another rate hash
  // differently.
  mix(static_cast<std::uint64_t>(channels));
  mix(static_cast<std::uint64_t>(rate));
  for (std::int16_t s : samples) {
    // The low and then the high byte of each sample, read as unsigned so negative samples hash by
    // their bit pattern.
    h ^= static_cast<std::uint16_t>(s) & 0xff;
    h *= 1099511628211ull;
    h ^= static_cast<std::uint16_t>(s) >> 8;
    h *= 1099511628211ull;
  }
  return h;
}

std::vector<double> spanLoudnessDb(const std::vector<float>& interleaved, int channels, int rate,
                                   const std::vector<std::pair<size_t, size_t>>& spans) {
  std::vector<double> out(spans.size(), -120.0);
  if (channels < 1 || rate <= 0) return out;
  const size_t frames = interleaved.size() / channels;
  std::vector<double> sum(frames + 1, 0.0);
  // The vector copies one filter per channel, so each channel keeps its own state.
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
    // Spans are clamped to the track, and an empty or reversed span keeps -120.
    const size_t from = std::min(spans[k].first, frames), to = std::min(spans[k].second, frames);
    if (to <= from) continue;
    // Unlike loudnessDb, each span is averaged over its own length.
    const double mean = (sum[to] - sum[from]) / static_cast<double>(to - from);
    if (mean > 1e-12) out[k] = 10.0 * std::log10(mean);
  }
  return out;
}

std::vector<double> kPowerSums(const std::vector<float>& interleaved, int channels, int rate, size_t wrap) {
  const size_t frames = channels > 0 ? interleaved.size() / channels : 0;
  // The wrap can repeat at most the whole track once.
  wrap = std::min(wrap, frames);
  std::vector<double> sum(frames + wrap + 1, 0.0);
  if (frames == 0 || rate <= 0) return sum;
  std::vector<KWeighting> k(static_cast<size_t>(channels), KWeighting(rate));
  for (size_t i = 0; i < frames + wrap; ++i) {
    double p = 0.0;
    for (int c = 0; c < channels; ++c) {
      // `i % frames` feeds the first frames again after the last while the filters keep their
      // state, so a window over the join is weighted as if the loop played on.
      const double y = k[static_cast<size_t>(c)].process(interleaved[(i % frames) * channels + c]);
      // Power is summed over channels here, not averaged as in the A-weighted measures.
      p += y * y;
    }
    sum[i + 1] = sum[i] + p;
  }
  return sum;
}

double integratedLoudness(const std::vector<float>& interleaved, int channels, int rate) {
  if (channels < 1 || rate <= 0) return -120.0;
  const std::vector<double> sum = kPowerSums(interleaved, channels, rate);
  // A 400 ms block is 19200 frames at 48000 Hz, hopped by 4800.
  const size_t frames = sum.size() - 1, block = static_cast<size_t>(rate) * 2 / 5, hop = block / 4;
  std::vector<double> blocks;
  // At least one block, and a short sound's power is divided by the full block.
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
  // The relative gate sits 10 LU below the loudness of the mean power, not the mean of the blocks'
  // LUFS; with no block above -70 LUFS the result is -120.
  return ungated > 0.0 ? lufsOf(gatedMean(lufsOf(ungated) - 10.0)) : -120.0;
}

std::vector<double> shortTermLoudness(const std::vector<float>& interleaved, int channels, int rate, bool loop,
                                      double hopSeconds) {
  std::vector<double> out;
  if (channels < 1 || rate <= 0) return out;
  const size_t window = static_cast<size_t>(rate) * 3,
               hop = std::max<size_t>(1, static_cast<size_t>(rate * hopSeconds));
  const size_t frames = interleaved.size() / channels;
  // When looping, the first 3 s are appended so every start has a full window.
  const std::vector<double> sum = kPowerSums(interleaved, channels, rate, loop ? window : 0);
  // A 10 s track at 48000 Hz with 0.5 s hops gives 15 windows unlooped and 20 looped; unlooped and
  // shorter than 3 s gives none.
  const size_t starts = loop ? frames : (frames >= window ? frames - window + 1 : 0);
  for (size_t from = 0; from < starts; from += hop)
    out.push_back(lufsOf((sum[from + window] - sum[from]) / static_cast<double>(window)));
  return out;
}

double shortTermSpread(const std::vector<float>& interleaved, int channels, int rate, bool loop) {
  std::vector<float> kept;
  for (double l : shortTermLoudness(interleaved, channels, rate, loop))
    if (l > -70.0) kept.push_back(static_cast<float>(l));
  // Fewer than two windows above -70 LUFS leave no spread, reported as 0.
  if (kept.size() < 2) return 0.0;
  size_t from = 0;
  // The 10th percentile is taken first so the 90th can reuse its partition.
  const double low = percentileOf(kept, 0.10, &from);
  return percentileOf(kept, 0.90, &from) - low;
}

double sideToMidDb(const std::vector<float>& interleaved, int channels) {
  if (channels != 2) return -120.0;
  double side = 0.0, mid = 0.0;
  for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
    const double l = interleaved[i], r = interleaved[i + 1];
    side += (l - r) * (l - r);
    mid += (l + r) * (l + r);
  }
  // With silent mid, any side energy means channels in opposite phase (120); otherwise silence
  // (-120).
  if (mid <= 1e-20) return side > 1e-20 ? 120.0 : -120.0;
  // Side below a millionth of a millionth of mid reads as -120 rather than a lower figure.
  return side > 1e-12 * mid ? 10.0 * std::log10(side / mid) : -120.0;
}

void fftInPlace(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  // Bit-reversal reordering: `j` is `i` with its bits reversed, advanced by adding one from the
  // top bit down.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    // Each pass merges pairs of length len/2 with twiddle e^(-2πi/len), the running factor `t`
    // advanced by multiplication.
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

double highBandDb(const std::vector<float>& interleaved, int channels, int rate, double hz) {
  constexpr size_t kSize = 4096;
  if (channels < 1 || rate <= 0) return -120.0;
  const size_t frames = interleaved.size() / channels;
  // First bin counted as high: 12000 Hz at 48000 Hz gives bin 1024; it never passes bin 2048.
  const size_t first = std::min(kSize / 2, static_cast<size_t>(std::ceil(hz * kSize / rate)));
  std::vector<double> window(kSize);
  for (size_t i = 0; i < kSize; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kSize);
  std::vector<std::complex<double>> x(kSize);
  double high = 0.0, all = 0.0;
  // Windows hop by 2048 frames and a trailing partial window is dropped, so a track shorter than
  // 4096 frames reads -120.
  for (size_t from = 0; from + kSize <= frames; from += kSize / 2) {
    for (size_t i = 0; i < kSize; ++i) {
      double v = 0.0;
      for (int c = 0; c < channels; ++c) v += interleaved[(from + i) * channels + c];
      x[i] = v / channels * window[i];
    }
    fftInPlace(x);
    // Bin 0 (the mean) is left out of both totals.
    for (size_t k = 1; k <= kSize / 2; ++k) {
      const double p = std::norm(x[k]);
      all += p;
      if (k >= first) high += p;
    }
  }
  if (all <= 1e-20) return -120.0;
  // The small addition keeps the log finite when no energy lies above `hz`.
  return 10.0 * std::log10(high / all + 1e-12);
}

BandFrames bandFramesOf(const std::vector<float>& interleaved, int channels, int rate) {
  BandFrames out;
  if (channels < 1 || rate <= 0) return out;
  // One frame per 10 ms: 480 samples at 48000 Hz; below 100 Hz the hop is 0 and nothing is
  // measured.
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
      // Each band runs the same mono sample through its own chain of sections, in order.
      for (auto& f : filters[b]) y = f.process(y);
      energy[b] += y * y;
    }
    // A level is emitted every `hop` samples, and energy restarts; a trailing partial frame is
    // dropped.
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

SelfRepeat selfRepeatOf(const BandFrames& frames) {
  SelfRepeat out;
  constexpr size_t kStep = 5;  // 10 ms frames to a 50 ms step
  const size_t n = frames.frames() / kStep;
  // 2 s of 50 ms steps is 40, so the track needs at least 80 steps (4 s).
  const size_t shortest = static_cast<size_t>(kShortestPhraseSeconds / (BandFrames::kFrameSeconds * kStep) + 0.5);
  if (n < 2 * shortest) return out;
  std::array<std::vector<double>, 3> v;
  for (int b = 0; b < 3; ++b) {
    v[b].assign(n, 0.0);
    double mean = 0.0;
    for (size_t i = 0; i < n; ++i) {
      // Five 10 ms levels are averaged into one 50 ms step.
      for (size_t k = 0; k < kStep; ++k) v[b][i] += frames.level[b][i * kStep + k] / kStep;
      mean += v[b][i];
    }
    mean /= n;
    // Removing each band's mean makes the correlation follow how levels move, not how loud the
    // band is.
    for (double& x : v[b]) x -= mean;
  }
  for (size_t lag = shortest; lag <= n / 2; ++lag) {
    double sum = 0.0, early = 0.0, late = 0.0;
    // The three bands' products are pooled into a single correlation per lag.
    for (const auto& band : v) {
      for (size_t i = 0; i + lag < n; ++i) {
        sum += band[i] * band[i + lag];
        early += band[i] * band[i];
        late += band[i + lag] * band[i + lag];
      }
    }
    if (early <= 0.0 || late <= 0.0) continue;
    const double likeness = sum / std::sqrt(early * late);
    // Only a strictly greater likeness replaces the best, so the shortest of equal lags is kept.
    if (likeness > out.likeness) {
      out.likeness = likeness;
      out.lagSeconds = lag * BandFrames::kFrameSeconds * kStep;
    }
  }
  return out;
}

PitchProfiles pitchProfilesOf(const std::vector<float>& interleaved, int channels, int rate) {
  PitchProfiles out;
  if (channels < 1 || rate <= 0) return out;
  // At 44100 or 48000 Hz four samples become one, giving 11025 or 12000 Hz.
  const int down = std::max(1, rate / 11025);
  const double low = static_cast<double>(rate) / down;
  const size_t frames = interleaved.size() / channels / down;
  std::vector<float> mono(frames);
  for (size_t i = 0; i < frames; ++i) {
    double v = 0.0;
    for (int k = 0; k < down; ++k)
      for (int c = 0; c < channels; ++c) v += interleaved[(i * down + k) * channels + c];
    // Each mono sample is the mean over its group of samples and channels; a trailing partial
    // group is dropped.
    mono[i] = static_cast<float>(v / (down * channels));
  }
  constexpr size_t kSize = 1024;
  // 50 ms at the reduced rate: 600 samples at 12000 Hz.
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
    // A silent frame stays all zero, so it matches nothing later.
    if (length > 1e-6)
      for (size_t c = 0; c < 12; ++c) unit[c] = static_cast<float>(profile[c] / length);
    out.frame.push_back(unit);
  }
  return out;
}

PhraseRepeat phraseRepeatOf(const PitchProfiles& profiles) {
  PhraseRepeat out;
  const size_t n = profiles.frame.size();
  // Both the 2 s span and the shortest lag are 40 frames, so at least 80 frames (4 s) are needed.
  const size_t span = static_cast<size_t>(std::lround(2.0 / PitchProfiles::kFrameSeconds));
  const size_t shortest = static_cast<size_t>(std::lround(kShortestPhraseSeconds / PitchProfiles::kFrameSeconds));
  if (n < 2 * shortest || n < span) return out;
  std::vector<double> alike(n);
  for (size_t lag = shortest; lag <= n / 2; ++lag) {
    for (size_t i = 0; i < n; ++i) {
      const auto& a = profiles.frame[i];
      // Lagged frames wrap round the loop, unlike selfRepeatOf.
      const auto& b = profiles.frame[(i + lag) % n];
      double dot = 0.0;
      // Dot product of unit profiles: their cosine, 0 where either is silent.
      for (size_t c = 0; c < 12; ++c) dot += a[c] * b[c];
      alike[i] = dot;
    }
    // The mean over the 2 s from each moment, round the loop.
    double sum = 0.0;
    for (size_t k = 0; k < span; ++k) sum += alike[k];
    size_t same = 0;
    for (size_t i = 0; i < n; ++i) {
      if (sum >= kAlikePhrase * static_cast<double>(span)) ++same;
      // Slides the 2 s sum forward one frame, wrapping, so `sum` always covers the span starting
      // at frame i.
      sum += alike[(i + span) % n] - alike[i];
    }
    const double share = static_cast<double>(same) / static_cast<double>(n);
    // A strictly larger share replaces the best, keeping the shortest lag among equals.
    if (share > out.share) out = {share, static_cast<double>(lag) * PitchProfiles::kFrameSeconds};
  }
  return out;
}

}  // namespace audio_measures
