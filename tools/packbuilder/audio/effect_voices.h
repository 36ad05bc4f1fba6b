#pragma once
// Building blocks for sound effects: each adds one voice (a tone, a filtered noise, a bell, a pluck, a
// sparkle, a mumble...) into a mono buffer at a start time in seconds.
#include <cstdint>

#include "audio/synth.h"

namespace pack::audio {

// Amplitude envelope: linear attack, exponential decay (time constant `decay`, 0 = none) and a linear
// release over the last `release` seconds of `length`.
inline float envelopeAt(double sec, double length, float attack, float decay, float release) {
  float e = 1.0f;
  if (attack > 0 && sec < attack) e = static_cast<float>(sec / attack);
  if (decay > 0 && sec > attack) e *= static_cast<float>(std::exp(-(sec - attack) / decay));
  double left = length - sec;
  if (release > 0 && left < release) e *= static_cast<float>(std::max(0.0, left / release));
  return e;
}

struct Tone {
  Wave wave = Wave::Sine;
  double start = 0.0;
  double length = 0.2;
  float f0 = 440.0f;
  float f1 = 0.0f;  // > 0: exponential sweep from f0 to f1 over the length
  float gain = 0.5f;
  float attack = 0.002f;
  float decay = 0.0f;
  float release = 0.02f;
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the frequency
  float lowPass = 0.0f;       // Hz, 0 = none
  std::uint32_t seed = 1;
};

inline void addTone(Mono& m, const Tone& t) {
  Oscillator osc(t.wave, m.rate, t.seed);
  OnePole lp(m.rate, t.lowPass > 0 ? t.lowPass : 20000.0f);
  size_t s0 = m.at(t.start), n = m.at(t.length);
  if (n == 0) return;
  double f = t.f0;
  double step = t.f1 > 0 ? std::exp(std::log(static_cast<double>(t.f1) / t.f0) / n) : 1.0;
  for (size_t i = 0; i < n; ++i) {
    double sec = static_cast<double>(i) / m.rate;
    double hz = f;
    if (t.vibratoDepth > 0) hz *= 1.0 + t.vibratoDepth * sinCycles(sec * t.vibratoHz);
    float x = osc.next(hz);
    if (t.lowPass > 0) x = lp.lowPass(x);
    m.add(s0 + i, x * t.gain * envelopeAt(sec, t.length, t.attack, t.decay, t.release));
    f *= step;
  }
}

struct Hiss {
  double start = 0.0;
  double length = 0.2;
  float gain = 0.5f;
  float attack = 0.002f;
  float decay = 0.0f;
  float release = 0.02f;
  Biquad::Type type = Biquad::Type::BandPass;
  float f0 = 1000.0f;
  float f1 = 0.0f;  // > 0: filter frequency sweeps exponentially to f1
  float q = 1.0f;
  bool brown = false;  // integrated (deep, rumbling) noise in place of white
  std::uint32_t seed = 7;
};

inline void addHiss(Mono& m, const Hiss& h) {
  Noise noise(h.seed);
  Biquad filter(m.rate, h.type, h.f0, h.q);
  size_t s0 = m.at(h.start), n = m.at(h.length);
  if (n == 0) return;
  double f = h.f0;
  double step = h.f1 > 0 ? std::exp(std::log(static_cast<double>(h.f1) / h.f0) / n) : 1.0;
  float brown = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    if (h.f1 > 0 && i % 32 == 0) filter.set(static_cast<float>(f), h.q);
    float x = noise.white();
    if (h.brown) {
      brown = brown * 0.985f + x * 0.15f;
      x = brown;
    }
    double sec = static_cast<double>(i) / m.rate;
    m.add(s0 + i, filter.process(x) * h.gain * envelopeAt(sec, h.length, h.attack, h.decay, h.release));
    f *= step;
  }
}

// Exponential decay run by a per-sample factor: `level` starts at `from` and loses 1/e every `decay`
// seconds; after six time constants it fades linearly to 0 so the sound ends without a step.
class Decay {
 public:
  Decay(int rate, float from, float decay)
      : level_(from), factor_(static_cast<float>(std::exp(-1.0 / (decay * rate)))) {
    length_ = static_cast<size_t>(decay * 6.0 * rate) + 1;
    fadeFrom_ = length_ - length_ / 8;
  }
  size_t length() const { return length_; }
  float next(size_t i) {
    float l = level_;
    level_ *= factor_;
    if (i >= fadeFrom_) l *= static_cast<float>(length_ - i) / static_cast<float>(length_ - fadeFrom_);
    return l;
  }

 private:
  float level_;
  float factor_;
  size_t length_;
  size_t fadeFrom_;
};

// FM bell: sine carrier at `hz`, modulator at `ratio` × hz whose index fades faster than the tone.
inline void addBell(Mono& m, double start, float hz, float gain, float decay = 0.6f, float ratio = 3.5f,
                    float index = 1.5f) {
  size_t s0 = m.at(start);
  if (s0 >= m.samples.size()) return;
  double dc = hz / static_cast<double>(m.rate), dm = dc * ratio;
  if (dc >= 0.5) return;
  Decay amp(m.rate, gain, decay), idx(m.rate, index / static_cast<float>(2.0 * kPi), decay * 0.4f);
  size_t n = std::min(amp.length(), m.samples.size() - s0);
  size_t attack = static_cast<size_t>(0.001 * m.rate) + 1;
  float* out = m.samples.data() + s0;
  double pc = 0, pm = 0;
  for (size_t i = 0; i < n; ++i) {
    float x = sinCycles(pc + idx.next(i) * sinCycles(pm));
    float a = amp.next(i);
    if (i < attack) a *= static_cast<float>(i) / attack;
    out[i] += x * a;
    pc += dc;
    pm += dm;
  }
}

// Plucked string (harp, lute): harmonic partials, the higher ones dying sooner.
inline void addPluck(Mono& m, double start, float hz, float gain, float decay = 0.8f, int partials = 6,
                     float brightness = 0.6f) {
  size_t s0 = m.at(start);
  if (s0 >= m.samples.size()) return;
  float* out = m.samples.data() + s0;
  size_t attack = static_cast<size_t>(0.002 * m.rate) + 1;
  for (int k = 1; k <= partials; ++k) {
    double dk = hz * k / static_cast<double>(m.rate);
    if (dk >= 0.45) break;
    float amp = gain * static_cast<float>(std::pow(brightness, k - 1) / std::pow(k, 0.8));
    Decay env(m.rate, amp, decay / (1.0f + 0.7f * (k - 1)));
    size_t n = std::min(env.length(), m.samples.size() - s0);
    double p = 0.0;
    for (size_t i = 0; i < n; ++i) {
      float e = env.next(i);
      if (i < attack) e *= static_cast<float>(i) / attack;
      out[i] += sinCycles(p) * e;
      p += dk;
    }
  }
}

// A scatter of tiny high bells between fLow and fHigh; `rising` places the higher ones later.
inline void addSparkle(Mono& m, double start, double length, int count, float fLow, float fHigh, float gain,
                       std::uint32_t seed, bool rising = false) {
  Noise r(seed);
  for (int i = 0; i < count; ++i) {
    double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    double t = rising ? u * length : r.uniform() * length;
    float f = rising ? fLow * static_cast<float>(std::pow(fHigh / fLow, u)) * r.between(0.92f, 1.08f)
                     : fLow * static_cast<float>(std::pow(fHigh / fLow, r.uniform()));
    // A call's draws are taken last to first, in named steps so that every compiler takes them alike.
    const float decay = r.between(0.05f, 0.16f);
    const float level = r.between(0.5f, 1.0f);
    addBell(m, start + t, f, gain * level, decay, 2.0f, 0.8f);
  }
}

// Noise swept through a band-pass with a swell: a whoosh.
inline void addWhoosh(Mono& m, double start, double length, float fFrom, float fTo, float gain, std::uint32_t seed) {
  Hiss h;
  h.start = start;
  h.length = length;
  h.gain = gain;
  h.attack = static_cast<float>(length * 0.45);
  h.release = static_cast<float>(length * 0.5);
  h.f0 = fFrom;
  h.f1 = fTo;
  h.q = 1.4f;
  h.seed = seed;
  addHiss(m, h);
}

// A soft thump: a sine dropping in pitch with a fast decay and a touch of noise at its start.
inline void addThump(Mono& m, double start, float fFrom, float fTo, float gain, float decay = 0.08f,
                     std::uint32_t seed = 3) {
  Tone t;
  t.start = start;
  t.length = decay * 5;
  t.f0 = fFrom;
  t.f1 = fTo;
  t.gain = gain;
  t.attack = 0.001f;
  t.decay = decay;
  addTone(m, t);
  Hiss h;
  h.start = start;
  h.length = 0.02;
  h.gain = gain * 0.4f;
  h.type = Biquad::Type::LowPass;
  h.f0 = 2500;
  h.release = 0.015f;
  h.seed = seed;
  addHiss(m, h);
}

// A short wooden or metallic click.
inline void addClick(Mono& m, double start, float hz, float gain, std::uint32_t seed = 5, float decay = 0.012f) {
  Hiss h;
  h.start = start;
  h.length = 0.006;
  h.gain = gain * 0.7f;
  h.type = Biquad::Type::HighPass;
  h.f0 = 2000;
  h.release = 0.004f;
  h.seed = seed;
  addHiss(m, h);
  Tone t;
  t.start = start;
  t.length = decay * 6;
  t.f0 = hz;
  t.gain = gain;
  t.attack = 0.0005f;
  t.decay = decay;
  addTone(m, t);
}

// Explosion: noise under a closing low-pass and a deep thump.
inline void addExplosion(Mono& m, double start, double length, float gain, std::uint32_t seed) {
  Hiss crack;
  crack.start = start;
  crack.length = length;
  crack.gain = gain;
  crack.type = Biquad::Type::LowPass;
  crack.f0 = 5000;
  crack.f1 = 120;
  crack.q = 0.8f;
  crack.attack = 0.003f;
  crack.decay = static_cast<float>(length * 0.3);
  crack.release = static_cast<float>(length * 0.3);
  crack.seed = seed;
  addHiss(m, crack);
  Hiss rumble = crack;
  rumble.brown = true;
  rumble.f0 = 400;
  rumble.f1 = 80;
  rumble.gain = gain * 2.5f;
  rumble.decay = static_cast<float>(length * 0.45);
  rumble.seed = seed + 1;
  addHiss(m, rumble);
  addThump(m, start, 110, 35, gain * 1.2f, static_cast<float>(length * 0.15), seed + 2);
  // The blast's body and its debris in the middle range, which small speakers carry.
  Hiss body = crack;
  body.type = Biquad::Type::BandPass;
  body.f0 = 1400;
  body.f1 = 450;
  body.q = 0.9f;
  body.gain = gain * 1.3f;
  body.decay = static_cast<float>(length * 0.22);
  body.seed = seed + 3;
  addHiss(m, body);
  Noise r(seed + 4);
  const int debris = static_cast<int>(length * 30);
  for (int i = 0; i < debris; ++i) {
    double u = r.uniform();
    const float decay = r.between(0.004f, 0.012f);
    const float level = r.between(0.2f, 0.6f);
    const float hz = r.between(900, 3200);
    addClick(m, start + 0.03 + u * u * length * 0.8, hz, gain * level * (1.0f - static_cast<float>(u) * 0.7f),
             seed + 5 + i, decay);
  }
}

// Electric zap: a buzzing saw leaping between pitches, with crackles.
inline void addZap(Mono& m, double start, double length, float gain, std::uint32_t seed, float fLow = 70,
                   float fHigh = 320) {
  Noise r(seed);
  Oscillator saw(Wave::Saw, m.rate, seed);
  Biquad band(m.rate, Biquad::Type::BandPass, 1800, 0.7f);
  size_t s0 = m.at(start), n = m.at(length);
  float hz = fLow;
  size_t nextJump = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i >= nextJump) {
      hz = r.between(fLow, fHigh);
      nextJump = i + static_cast<size_t>(r.between(0.008f, 0.035f) * m.rate);
    }
    double sec = static_cast<double>(i) / m.rate;
    float x = band.process(saw.next(hz) * 0.8f + (r.uniform() < 0.02f ? r.white() * 3.0f : 0.0f));
    float flicker = 0.6f + 0.4f * r.uniform();
    m.add(s0 + i, x * gain * flicker * envelopeAt(sec, length, 0.004f, 0.0f, static_cast<float>(length * 0.3)));
  }
}

// Creak: a slow train of clicks (rate gliding from rateFrom to rateTo per second) through wooden resonances.
inline void addCreak(Mono& m, double start, double length, float rateFrom, float rateTo, float gain,
                     std::uint32_t seed) {
  Noise r(seed);
  Biquad body1(m.rate, Biquad::Type::BandPass, 520, 12.0f), body2(m.rate, Biquad::Type::BandPass, 1350, 10.0f);
  OnePole soft(m.rate, 2200);
  size_t s0 = m.at(start), n = m.at(length);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double u = static_cast<double>(i) / n, sec = static_cast<double>(i) / m.rate;
    double rate = rateFrom + (rateTo - rateFrom) * u;
    rate *= 1.0 + 0.25 * sinCycles(sec * 3.1);
    phase += rate / m.rate;
    float x = 0.0f;
    if (phase >= 1.0) {
      phase -= 1.0;
      x = r.between(0.6f, 1.0f);
    }
    float y = soft.lowPass(body1.process(x) + body2.process(x) * 0.6f);
    m.add(s0 + i, y * gain * envelopeAt(sec, length, 0.05f, 0.0f, 0.08f));
  }
}

// Storybook mumble: syllables of a buzzy voice through two moving formants.
inline void addMumble(Mono& m, double start, int syllables, float pitch, float gain, std::uint32_t seed) {
  Noise r(seed);
  double t = start;
  for (int s = 0; s < syllables; ++s) {
    double len = r.between(0.07f, 0.15f);
    float f1 = r.between(350, 800), f2 = r.between(1000, 2300);
    float p0 = pitch * r.between(0.9f, 1.15f), p1 = p0 * r.between(0.85f, 1.1f);
    Oscillator saw(Wave::Saw, m.rate, seed + s);
    Biquad fa(m.rate, Biquad::Type::BandPass, f1, 5.0f), fb(m.rate, Biquad::Type::BandPass, f2, 8.0f);
    OnePole glottis(m.rate, 1200), soft(m.rate, 3000);
    size_t s0 = m.at(t), n = m.at(len);
    for (size_t i = 0; i < n; ++i) {
      double u = static_cast<double>(i) / n, sec = static_cast<double>(i) / m.rate;
      float x = glottis.lowPass(saw.next(p0 + (p1 - p0) * u));
      float y = soft.lowPass(fa.process(x) + fb.process(x) * 0.5f + x * 0.15f);
      m.add(s0 + i, y * gain * envelopeAt(sec, len, 0.015f, 0.0f, 0.04f));
    }
    t += len + r.between(0.015f, 0.05f);
  }
}

// Metallic coin clink: two inharmonic FM pings close together.
inline void addCoin(Mono& m, double start, float gain, std::uint32_t seed) {
  Noise r(seed);
  float f = r.between(2600, 3600);
  addBell(m, start, f, gain, 0.09f, 2.76f, 1.2f);
  const float interval = r.between(1.05f, 1.2f);
  const float delay = r.between(0.03f, 0.07f);
  addBell(m, start + delay, f * interval, gain * 0.7f, 0.12f, 2.76f, 1.0f);
  addClick(m, start, 5000, gain * 0.3f, seed);
}

}  // namespace pack::audio
