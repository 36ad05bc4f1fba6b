#pragma once
// Small deterministic synthesis kit for the pack's sounds and music: oscillators, seeded noise, envelopes,
// filters, echo, reverb, mixing and seamless-loop helpers. Everything is float processing with no hidden
// state: the same calls give the same samples on every run. Header-only so tests can use it directly.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pack::audio {

constexpr double kPi = 3.14159265358979323846;

// Seeded xorshift generator; a seed of 0 is replaced (xorshift would stay at 0).
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t nextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [0, 1).
  float uniform() { return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [-1, 1).
  float white() { return uniform() * 2.0f - 1.0f; }
  float between(float a, float b) { return a + (b - a) * uniform(); }
  // Uniform in [a, b]; a when b <= a.
  int intBetween(int a, int b) {
    if (b <= a) return a;
    return a + static_cast<int>(nextBits() % static_cast<std::uint32_t>(b - a + 1));
  }

 private:
  std::uint32_t state_;
};

// Sine of a phase given in cycles, by table lookup with linear interpolation (cheap and deterministic).
inline float sinCycles(double phase) {
  constexpr int kSize = 4096;
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
    return t;
  }();
  double p = phase - std::floor(phase);
  double x = p * kSize;
  int i = static_cast<int>(x);
  if (i >= kSize) i = kSize - 1;
  float f = static_cast<float>(x - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

inline float midiToHz(double midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0)); }

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Band-limited (polyBLEP) square and saw, plain sine and triangle, and white noise. `next` advances by one
// sample at the given frequency, so frequency may change every sample (sweeps, vibrato).
class Oscillator {
 public:
  Oscillator(Wave wave, int rate, std::uint32_t seed = 1, double phase = 0.0)
      : wave_(wave), rate_(rate), phase_(phase), noise_(seed) {}
  float next(double hz) {
    double dt = hz / rate_;
    if (dt < 0) dt = -dt;
    if (dt > 0.5) dt = 0.5;
    double p = phase_;
    float out = 0.0f;
    switch (wave_) {
      case Wave::Sine:
        out = sinCycles(p);
        break;
      case Wave::Triangle:
        out = static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        break;
      case Wave::Saw:
        out = static_cast<float>(2.0 * p - 1.0 - blep(p, dt));
        break;
      case Wave::Square: {
        double q = p + 0.5;
        if (q >= 1.0) q -= 1.0;
        out = static_cast<float>((p < 0.5 ? 1.0 : -1.0) + blep(p, dt) - blep(q, dt));
        break;
      }
      case Wave::Noise:
        out = noise_.white();
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return out;
  }
  double phase() const { return phase_; }

 private:
  static double blep(double t, double dt) {
    if (dt <= 0) return 0.0;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
      t = (t - 1.0) / dt;
      return t * t + t + t + 1.0;
    }
    return 0.0;
  }
  Wave wave_;
  int rate_;
  double phase_;
  Noise noise_;
};

// Attack, decay to sustain, release: `level(t, held)` for a note held `held` seconds (release starts then).
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
  float level(float t, float held) const {
    if (t < 0) return 0.0f;
    auto hold = [&](float u) {
      if (u < attack) return attack > 0 ? u / attack : 1.0f;
      u -= attack;
      if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
      return sustain;
    };
    if (t < held) return hold(t);
    float r = t - held;
    if (r >= release) return 0.0f;
    return hold(held) * (1.0f - r / release);
  }
};

// One-pole low-pass and high-pass (6 dB per octave).
class OnePole {
 public:
  OnePole(int rate, float cutoffHz) : rate_(rate) { setCutoff(cutoffHz); }
  void setCutoff(float hz) {
    hz = std::clamp(hz, 1.0f, rate_ * 0.49f);
    a_ = 1.0f - static_cast<float>(std::exp(-2.0 * kPi * hz / rate_));
  }
  float lowPass(float x) { return z_ += a_ * (x - z_); }
  float highPass(float x) { return x - lowPass(x); }

 private:
  int rate_;
  float a_ = 1.0f;
  float z_ = 0.0f;
};

// Second-order filter from the usual cookbook formulas; `set...` may be called while running (sweeps).
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass, Peak };
  Biquad(int rate, Type type, float hz, float q = 0.707f, float gainDb = 0.0f) : rate_(rate), type_(type) {
    set(hz, q, gainDb);
  }
  void set(float hz, float q = 0.707f, float gainDb = 0.0f) {
    hz = std::clamp(hz, 10.0f, rate_ * 0.45f);
    double w = 2.0 * kPi * hz / rate_;
    double cw = std::cos(w), sw = std::sin(w);
    double alpha = sw / (2.0 * std::max(q, 0.05f));
    double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type_) {
      case Type::LowPass:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = b0;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
      case Type::HighPass:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = b0;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
      case Type::BandPass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
      case Type::Peak: {
        double a = std::pow(10.0, gainDb / 40.0);
        b0 = 1 + alpha * a;
        b1 = -2 * cw;
        b2 = 1 - alpha * a;
        a0 = 1 + alpha / a;
        a1 = -2 * cw;
        a2 = 1 - alpha / a;
        break;
      }
    }
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
  }
  float process(float x) {
    float y = b0_ * x + s1_;
    s1_ = b1_ * x - a1_ * y + s2_;
    s2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  int rate_;
  Type type_;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, s1_ = 0, s2_ = 0;
};

// State-variable filter (trapezoidal, stable under fast cutoff changes) with low-, band- and high-pass
// outputs; `set` may be called while running (filter sweeps).
class Svf {
 public:
  Svf(int rate, float hz, float q = 0.707f) : rate_(rate) { set(hz, q); }
  void set(float hz, float q = 0.707f) {
    hz = std::clamp(hz, 10.0f, rate_ * 0.45f);
    g_ = static_cast<float>(std::tan(kPi * hz / rate_));
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  }
  float lowPass(float x) {
    run(x);
    return low_;
  }
  float bandPass(float x) {
    run(x);
    return band_;
  }
  float highPass(float x) {
    run(x);
    return x - k_ * band_ - low_;
  }

 private:
  void run(float x) {
    const float v1 = a1_ * (s1_ + g_ * (x - s2_));
    const float v2 = s2_ + g_ * v1;
    s1_ = 2.0f * v1 - s1_;
    s2_ = 2.0f * v2 - s2_;
    band_ = v1;
    low_ = v2;
  }
  int rate_;
  float g_ = 0.0f, k_ = 1.4f, a1_ = 1.0f, s1_ = 0.0f, s2_ = 0.0f, band_ = 0.0f, low_ = 0.0f;
};

// Small stereo-capable reverb: four damped combs into two all-passes per channel.
class Reverb {
 public:
  // `size` scales the delay lengths (1 = a small hall), `decay` is the comb feedback (0..0.95),
  // `damping` the high loss in the combs (0..1). `spread` offsets the delay lengths (use per channel).
  Reverb(int rate, float size = 1.0f, float decay = 0.8f, float damping = 0.3f, int spread = 0)
      : decay_(decay), damping_(damping) {
    const int combs[4] = {1116, 1188, 1277, 1356};
    const int passes[2] = {556, 441};
    double scale = rate / 44100.0 * size;
    for (int i = 0; i < 4; ++i) comb_[i].assign(static_cast<size_t>((combs[i] + spread) * scale) + 1, 0.0f);
    for (int i = 0; i < 2; ++i) pass_[i].assign(static_cast<size_t>((passes[i] + spread) * rate / 44100.0) + 1, 0.0f);
  }
  float process(float x) {
    float out = 0.0f;
    for (int i = 0; i < 4; ++i) {
      auto& line = comb_[i];
      float y = line[combPos_[i]];
      combLow_[i] = y * (1.0f - damping_) + combLow_[i] * damping_;
      line[combPos_[i]] = x + combLow_[i] * decay_;
      if (++combPos_[i] >= line.size()) combPos_[i] = 0;
      out += y;
    }
    out *= 0.25f;
    for (int i = 0; i < 2; ++i) {
      auto& line = pass_[i];
      float b = line[passPos_[i]];
      line[passPos_[i]] = out + b * 0.5f;
      out = b - out * 0.5f;
      if (++passPos_[i] >= line.size()) passPos_[i] = 0;
    }
    return out;
  }

 private:
  float decay_, damping_;
  std::array<std::vector<float>, 4> comb_;
  std::array<std::vector<float>, 2> pass_;
  std::array<size_t, 4> combPos_{};
  std::array<size_t, 2> passPos_{};
  std::array<float, 4> combLow_{};
};

// Stereo hall reverb: a pre-delay, early reflections, four input all-passes that diffuse the onset, then
// an eight-line feedback delay network (Householder mixing) whose lines lose highs faster than lows, so
// the tail darkens as it dies. `seconds` is the time to fall 60 dB at low frequencies, `brightness` (0..1)
// how long the highs last against the lows, `size` scales the delay lengths.
class Hall {
 public:
  Hall(int rate, float seconds = 2.0f, float size = 1.0f, float brightness = 0.5f, float preDelay = 0.02f)
      : rate_(rate), preDelay_(std::max(0.001f, preDelay)) {
    const double scale = rate / 44100.0;
    const int lines[8] = {1321, 1637, 1811, 1949, 2113, 2351, 2647, 2953};
    const int diffusers[4] = {142, 107, 379, 277};
    for (int i = 0; i < 8; ++i) {
      lines_[i].assign(static_cast<size_t>(lines[i] * scale * size) + 1, 0.0f);
      const double delay = static_cast<double>(lines_[i].size()) / rate;
      gain_[i] = static_cast<float>(std::pow(10.0, -3.0 * delay / std::max(0.1f, seconds)));
      // The highs' decay time is `brightness` times the lows': a one-pole low-pass in each loop.
      const double highGain =
          std::pow(10.0, -3.0 * delay / std::max(0.05f, seconds * std::clamp(brightness, 0.05f, 1.0f)));
      damp_[i] = static_cast<float>(std::clamp(1.0 - highGain / gain_[i], 0.0, 0.95));
    }
    for (int i = 0; i < 4; ++i) diffuse_[i].assign(static_cast<size_t>(diffusers[i] * scale) + 1, 0.0f);
    pre_.assign(static_cast<size_t>((preDelay_ + 0.08) * rate) + 1, 0.0f);
    const double taps[kTaps] = {preDelay_, 0.013, 0.031, 0.057, 0.019, 0.041, 0.071};
    for (int i = 0; i < kTaps; ++i) taps_[i] = std::min(static_cast<size_t>(taps[i] * rate_), pre_.size() - 1);
  }
  // One frame of the send in, one stereo frame of reverb out.
  void process(float x, float& left, float& right) {
    pre_[prePos_] = x;
    auto tap = [&](int k) {
      size_t at = prePos_ + pre_.size() - taps_[k];
      return pre_[at >= pre_.size() ? at - pre_.size() : at];
    };
    float in = tap(0);
    // Early reflections from the walls, alternating sides.
    const float earlyL = 0.32f * tap(1) + 0.22f * tap(2) + 0.14f * tap(3);
    const float earlyR = 0.3f * tap(4) + 0.2f * tap(5) + 0.13f * tap(6);
    if (++prePos_ >= pre_.size()) prePos_ = 0;
    for (int i = 0; i < 4; ++i) {
      auto& line = diffuse_[i];
      float b = line[diffusePos_[i]];
      float v = in + b * 0.6f;
      line[diffusePos_[i]] = v;
      in = b - v * 0.6f;
      if (++diffusePos_[i] >= line.size()) diffusePos_[i] = 0;
    }
    std::array<float, 8> out{};
    float sum = 0.0f;
    for (int i = 0; i < 8; ++i) {
      float y = lines_[i][pos_[i]];
      low_[i] += (1.0f - damp_[i]) * (y - low_[i]);
      out[i] = low_[i] * gain_[i];
      sum += out[i];
    }
    sum *= 0.25f;  // Householder: y - 2/N * sum(y)
    for (int i = 0; i < 8; ++i) {
      lines_[i][pos_[i]] = out[i] - sum + in * 0.35f;
      if (++pos_[i] >= lines_[i].size()) pos_[i] = 0;
    }
    left = earlyL + 0.5f * (out[0] - out[2] + out[4] - out[6] + out[1] * 0.5f);
    right = earlyR + 0.5f * (out[1] - out[3] + out[5] - out[7] + out[2] * 0.5f);
  }

 private:
  int rate_;
  float preDelay_;
  std::array<std::vector<float>, 8> lines_;
  std::array<std::vector<float>, 4> diffuse_;
  std::vector<float> pre_;
  std::array<size_t, 8> pos_{};
  std::array<size_t, 4> diffusePos_{};
  size_t prePos_ = 0;
  // How far back in the pre-delay each tap reads: the input's delay, then the early reflections.
  static constexpr int kTaps = 7;
  std::array<size_t, kTaps> taps_{};
  std::array<float, 8> gain_{}, damp_{}, low_{};
};

// A mono signal at a sample rate; seconds convert to sample indices through `at`.
struct Mono {
  int rate = 44100;
  std::vector<float> samples;
  Mono() = default;
  Mono(int r, double seconds) : rate(r), samples(static_cast<size_t>(std::max(0.0, seconds) * r + 0.5), 0.0f) {}
  size_t at(double seconds) const { return static_cast<size_t>(std::max(0.0, seconds) * rate + 0.5); }
  double seconds() const { return static_cast<double>(samples.size()) / rate; }
  // Adds `x` at index `i` when inside the buffer.
  void add(size_t i, float x) {
    if (i < samples.size()) samples[i] += x;
  }
};

// Feedback echo in place: each repeat `delay` seconds later, `feedback` times quieter, mixed at `mix`.
inline void addEcho(Mono& m, double delay, float feedback, float mix) {
  size_t d = std::max<size_t>(1, m.at(delay));
  std::vector<float> wet(m.samples.size(), 0.0f);
  for (size_t i = d; i < m.samples.size(); ++i) wet[i] = (m.samples[i - d] + wet[i - d]) * feedback;
  for (size_t i = 0; i < m.samples.size(); ++i) m.samples[i] += wet[i] * mix / std::max(feedback, 0.001f);
}

// Mono reverb in place, mixed at `mix`.
inline void addReverb(Mono& m, float mix, float size = 1.0f, float decay = 0.8f, float damping = 0.3f) {
  Reverb r(m.rate, size, decay, damping);
  for (float& s : m.samples) s += r.process(s) * mix;
}

inline float peakOf(const std::vector<float>& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

// Scales so the loudest sample has magnitude `peak` (silence is left as it is).
inline void normalize(std::vector<float>& s, float peak) {
  float p = peakOf(s);
  if (p <= 1e-9f) return;
  float g = peak / p;
  for (float& x : s) x *= g;
}

// Short linear fades at both ends of a one-shot sound so it starts and stops without a click.
inline void fadeEnds(Mono& m, double fadeIn = 0.002, double fadeOut = 0.01) {
  size_t n = m.samples.size();
  size_t a = std::min(n, m.at(fadeIn)), b = std::min(n, m.at(fadeOut));
  for (size_t i = 0; i < a; ++i) m.samples[i] *= static_cast<float>(i) / a;
  for (size_t i = 0; i < b; ++i) m.samples[n - 1 - i] *= static_cast<float>(i) / b;
}

// Seamless loop by crossfade: `s` holds `loopFrames + fadeFrames` frames (interleaved, `channels` per
// frame); the run past the loop end is faded into the start (equal power, for uncorrelated material) and
// dropped, so the last frame is followed naturally by the first.
inline void crossfadeLoop(std::vector<float>& s, int channels, size_t loopFrames, size_t fadeFrames) {
  fadeFrames = std::min(fadeFrames, s.size() / channels - std::min(s.size() / channels, loopFrames));
  fadeFrames = std::min(fadeFrames, loopFrames);
  for (size_t i = 0; i < fadeFrames; ++i) {
    double t = (i + 0.5) / fadeFrames;
    float in = static_cast<float>(std::sin(0.5 * kPi * t)), out = static_cast<float>(std::cos(0.5 * kPi * t));
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = s[i * channels + c] * in + s[(loopFrames + i) * channels + c] * out;
  }
  s.resize(loopFrames * channels);
}

// Seamless loop by folding: everything rendered past the loop end (ringing notes, reverb tails) is added
// onto the start, which is what the start sounds like when the piece repeats. Exact for material that is
// the sum of notes placed within the loop.
inline void foldTail(std::vector<float>& s, int channels, size_t loopFrames) {
  size_t loop = loopFrames * channels;
  for (size_t i = loop; i < s.size(); ++i) s[(i - loop) % loop] += s[i];
  s.resize(loop);
}

}  // namespace pack::audio
