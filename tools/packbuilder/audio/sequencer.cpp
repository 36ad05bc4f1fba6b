#include "audio/sequencer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <map>
#include <tuple>

#include "audio/effect_voices.h"
#include "float4.h"
#include "../../audio_measures/audio_measures.h"

namespace pack::audio {
namespace {

constexpr int kR = kMusicRate;

float centsRatio(double cents) { return static_cast<float>(std::pow(2.0, cents / 1200.0)); }

// Linear attack, full level while held, linear release after it.
float heldLevel(double sec, double held, float attack, float release) {
  float e = attack > 0 && sec < attack ? static_cast<float>(sec / attack) : 1.0f;
  if (sec > held) e *= static_cast<float>(std::max(0.0, 1.0 - (sec - held) / release));
  return e;
}

// Vibrato that comes in after `delay` seconds: a pitch ratio about 1.
double vibratoAt(double sec, float hz, float depth, float delay, double phase = 0.0) {
  const double in = std::clamp((sec - delay) * 2.5, 0.0, 1.0);
  return 1.0 + depth * in * sinCycles(sec * hz + phase);
}

// Plucked string (Karplus-Strong): a noise burst shaped by the pluck, dark or bright and with the notch of
// the pick's place, circulates in a loop one period long whose averaging filter takes highs on every pass;
// an all-pass tunes the fraction of a sample. The string rings with `ring` seconds to fall 60 dB while
// held, and `damped` seconds once let go.
void addString(std::vector<float>& out, float hz, float gain, float ring, float damped, double held, float brightness,
               float pick, std::uint32_t seed) {
  const double period = static_cast<double>(kR) / hz;
  const int n = std::max(2, static_cast<int>(std::floor(period - 0.6)));
  const double frac = period - 0.5 - n;
  const float c = static_cast<float>((1.0 - frac) / (1.0 + frac));
  Noise noise(seed);
  OnePole shape(kR, 300.0f + 10000.0f * brightness * brightness);
  std::vector<float> burst(static_cast<size_t>(n));
  for (float& x : burst) x = shape.lowPass(noise.white());
  const int notch = std::max(1, static_cast<int>(pick * n));
  std::vector<float> line(static_cast<size_t>(n));
  float mean = 0.0f;
  for (int i = 0; i < n; ++i) {
    line[i] = burst[i] - (i >= notch ? burst[i - notch] : 0.0f);
    mean += line[i] / n;
  }
  for (float& x : line) x -= mean;
  const float peak = std::max(peakOf(line), 1e-6f);
  for (float& x : line) x *= gain / peak;
  const float holdLoss = static_cast<float>(std::pow(10.0, -3.0 / (ring * hz)));
  const float letGo = static_cast<float>(std::pow(10.0, -3.0 / (damped * hz)));
  const size_t heldFrames = static_cast<size_t>(held * kR);
  const size_t fade = std::min<size_t>(out.size() / 4, kR / 50);
  size_t pos = 0;
  float previous = 0.0f, apIn = 0.0f, apOut = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float x = line[pos];
    const float average = 0.5f * (x + previous);
    previous = x;
    const float y = c * average + apIn - c * apOut;
    apIn = average;
    apOut = y;
    line[pos] = y * (i < heldFrames ? holdLoss : letGo);
    if (++pos >= line.size()) pos = 0;
    float g = 1.0f;
    if (out.size() - i <= fade) g = static_cast<float>(out.size() - i) / fade;
    out[i] += x * g;
  }
}

// A short burst of filtered noise: a strike, a breath's onset, a rattle.
void addNoiseBurst(std::vector<float>& out, size_t from, float gain, float attack, float decay, Biquad::Type type,
                   float hz, float q, std::uint32_t seed) {
  Noise noise(seed);
  Biquad filter(kR, type, hz, q);
  const size_t n = std::min(out.size(), from + static_cast<size_t>((attack + decay * 6.0f) * kR));
  for (size_t i = from; i < n; ++i) {
    const double sec = static_cast<double>(i - from) / kR;
    out[i] += filter.process(noise.white()) * gain *
              envelopeAt(sec, (n - from) / static_cast<double>(kR), attack, decay, 0.004f);
  }
}

// Unison of detuned saws through a state-variable low-pass whose cutoff follows `cutoff(sec, env)`: bowed
// strings and pads.
template <class Cutoff>
void addUnison(std::vector<float>& out, float hz, float gain, double held, float attack, float release,
               std::initializer_list<float> cents, float vibratoDepth, Cutoff cutoff, std::uint32_t seed) {
  Noise r(seed);
  struct Voice {
    Oscillator osc;
    float ratio;
    double lfo;
    float rate;
  };
  std::vector<Voice> voices;
  for (float c : cents)
    voices.push_back({Oscillator(Wave::Saw, kR, seed, r.uniform()), centsRatio(c), r.uniform(), r.between(4.8f, 5.9f)});
  Svf lp(kR, 1000.0f, 0.8f);
  const float scale = gain / std::sqrt(static_cast<float>(voices.size()));
  for (size_t i = 0; i < out.size(); ++i) {
    const double sec = static_cast<double>(i) / kR;
    const float env = heldLevel(sec, held, attack, release);
    if (i % 16 == 0) lp.set(cutoff(sec, env), 0.75f);
    float x = 0.0f;
    for (Voice& v : voices) x += v.osc.next(hz * v.ratio * vibratoAt(sec, v.rate, vibratoDepth, 0.3f, v.lfo));
    // Smooth swell: the envelope squared on the way in.
    out[i] += lp.lowPass(x) * scale * env * (sec < attack ? env : 1.0f);
  }
}

// Harmonic partials with a pitch that scoops up to the note, vibrato that comes in late, and breath: the
// blown instruments. `partials` are the amplitudes of harmonics 1, 2, 3... at full brightness; `bright`
// scales the upper ones with the envelope (louder is brighter).
void addBlown(std::vector<float>& out, float hz, float gain, double held, float attack, float release,
              const std::vector<float>& partials, float bright, float vibratoDepth, float breath, float breathHz,
              std::uint32_t seed) {
  Noise noise(seed);
  Biquad tone(kR, Biquad::Type::BandPass, std::min(breathHz, kR * 0.4f), 2.5f);
  Biquad air(kR, Biquad::Type::HighPass, 7000.0f, 0.7f);
  double phase = 0.0;
  const double vibLfo = (seed % 97) / 97.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double sec = static_cast<double>(i) / kR;
    const float env = heldLevel(sec, held, attack, release);
    const double scoop = 1.0 - 0.012 * std::exp(-sec / 0.05);
    const double vib = vibratoAt(sec, 5.0f, vibratoDepth, 0.35f, vibLfo);
    phase += hz * scoop * vib / kR;
    float x = 0.0f;
    const float upper = bright * (0.45f + 0.55f * env);
    for (size_t k = 0; k < partials.size(); ++k) {
      if (hz * (k + 1) > kR * 0.45f) break;
      x += partials[k] * (k ? upper : 1.0f) * sinCycles(phase * static_cast<double>(k + 1));
    }
    const float chiff = 1.0f + 4.0f * static_cast<float>(std::exp(-sec / 0.03));
    const float w = noise.white();
    x += (tone.process(w) * 0.6f + air.process(w) * 0.12f) * breath * chiff;
    const float tremolo = static_cast<float>(1.0 + 8.0 * (vib - 1.0));
    out[i] += x * gain * env * tremolo;
  }
}

// FM bell voice (a sine carrier at `hz`, its modulator at `ratio` x hz fading faster than the tone).
void bell(Mono& m, float hz, float gain, float decay, float ratio, float index) {
  if (hz < kR * 0.45f) addBell(m, 0.0, hz, gain, decay, ratio, index);
}

std::uint32_t seedOf(const Note& n, double seconds) {
  std::uint32_t h = 2166136261u;
  for (double v :
       {static_cast<double>(n.instrument), n.midi * 16.0, static_cast<double>(n.velocity) * 1000.0, seconds * 1000.0}) {
    h ^= static_cast<std::uint32_t>(std::llround(v));
    h *= 16777619u;
  }
  return h;
}

// One note of an instrument as mono samples starting at the note's onset. It depends only on the
// instrument, pitch, velocity and held length, so repeated notes are rendered once.
std::vector<float> voice(const Note& n, double seconds) {
  const float hz = midiToHz(n.midi);
  const float v = n.velocity;
  const std::uint32_t seed = seedOf(n, seconds);
  Mono m;
  m.rate = kR;
  auto sized = [&](double s) { m.samples.assign(static_cast<size_t>(s * kR) + 1, 0.0f); };
  switch (n.instrument) {
    case Instrument::Harp: {
      const float ring = std::clamp(3.2f - hz / 500.0f, 1.0f, 3.0f);
      sized(ring);
      addString(m.samples, hz, v * 0.7f, ring, ring, ring, 0.45f + 0.4f * v, 0.14f, seed);
      break;
    }
    case Instrument::Pizzicato: {
      sized(0.6);
      addString(m.samples, hz, v * 0.8f, 0.45f, 0.12f, std::max(seconds, 0.25), 0.35f + 0.3f * v, 0.22f, seed);
      // The violin's body: a woody resonance under the string.
      Biquad body(kR, Biquad::Type::Peak, 420.0f, 1.2f, 6.0f);
      for (float& x : m.samples) x = body.process(x);
      break;
    }
    case Instrument::Bass: {
      const double held = std::min(seconds, 1.6);
      sized(held + 0.15);
      addString(m.samples, hz, v * 0.6f, 2.2f, 0.09f, held, 0.18f + 0.2f * v, 0.3f, seed);
      Tone t;
      t.f0 = hz;
      t.length = held + 0.15;
      t.gain = v * 0.32f;
      t.attack = 0.006f;
      t.decay = 1.1f;
      t.release = 0.14f;
      addTone(m, t);
      break;
    }
    case Instrument::Bell:
      sized(2.8);
      bell(m, hz, v * 0.36f, 1.5f, 3.5f, 0.7f + 0.9f * v);
      bell(m, hz * 2.0f, v * 0.08f, 0.55f, 1.41f, 0.6f);
      bell(m, hz * 4.2f, v * 0.035f, 0.12f, 2.76f, 1.0f);
      addNoiseBurst(m.samples, 0, v * 0.05f, 0.0005f, 0.004f, Biquad::Type::HighPass, 6000.0f, 0.7f, seed);
      break;
    case Instrument::MusicBox:
      sized(2.2);
      bell(m, hz, v * 0.42f, 1.0f, 5.0f, 0.35f + 0.4f * v);
      bell(m, hz * 5.4f, v * 0.05f, 0.06f, 1.0f, 0.3f);
      addNoiseBurst(m.samples, 0, v * 0.06f, 0.0003f, 0.003f, Biquad::Type::HighPass, 8000.0f, 0.7f, seed);
      break;
    case Instrument::Pad: {
      const float release = 1.0f;
      sized(seconds + release);
      const double lfo = (seed % 89) / 89.0;
      addUnison(
          m.samples, hz, v * 0.22f, seconds, 0.6f, release, {-13.0f, -6.0f, 0.0f, 6.5f, 12.0f}, 0.0f,
          [&](double sec, float env) {
            const double sweep = 1.0 + 0.3 * sinCycles(sec * 0.17 + lfo);
            return static_cast<float>(std::min(hz * 2.5 + 700.0, 5000.0) * (0.5 + 0.5 * env) * sweep);
          },
          seed);
      break;
    }
    case Instrument::Strings: {
      const float release = 0.45f;
      sized(seconds + release);
      addUnison(
          m.samples, hz, v * 0.26f, seconds, 0.22f, release, {-9.0f, -3.5f, 0.0f, 4.0f, 10.0f}, 0.0035f,
          [&](double, float env) { return std::min(hz * (2.5f + 5.0f * env * (0.5f + v)), 9500.0f); }, seed);
      // The body's resonances, and rosin on the bow: noise high above the note, following the bow.
      Biquad low(kR, Biquad::Type::Peak, 290.0f, 1.2f, 4.0f), high(kR, Biquad::Type::Peak, 2900.0f, 1.4f, 3.0f);
      Biquad rosin(kR, Biquad::Type::HighPass, 5000.0f, 0.7f);
      Noise noise(seed ^ 0x5bd1e995u);
      for (size_t i = 0; i < m.samples.size(); ++i) {
        const double sec = static_cast<double>(i) / kR;
        const float bow = heldLevel(sec, seconds, 0.22f, release);
        m.samples[i] = high.process(low.process(m.samples[i])) + rosin.process(noise.white()) * bow * v * 0.008f;
      }
      break;
    }
    case Instrument::Flute:
      sized(seconds + 0.14);
      addBlown(m.samples, hz, v * 0.32f, seconds, 0.07f, 0.14f, {1.0f, 0.32f, 0.12f, 0.05f, 0.02f}, 0.5f + 0.8f * v,
               0.005f, 0.06f, hz * 1.0f, seed);
      break;
    case Instrument::Reed:
      sized(seconds + 0.12);
      addBlown(m.samples, hz, v * 0.26f, seconds, 0.05f, 0.12f,
               {1.0f, 0.04f, 0.5f, 0.03f, 0.3f, 0.02f, 0.18f, 0.01f, 0.09f, 0.0f, 0.05f}, 0.5f + 0.8f * v, 0.003f,
               0.035f, hz * 3.0f, seed);
      break;
    case Instrument::Horn: {
      const float release = 0.22f;
      sized(seconds + release);
      Oscillator a(Wave::Saw, kR, seed, 0.0), b(Wave::Saw, kR, seed + 1, 0.4);
      Svf lp(kR, 1000.0f, 0.9f);
      const float detune = centsRatio(4.0);
      for (size_t i = 0; i < m.samples.size(); ++i) {
        const double sec = static_cast<double>(i) / kR;
        const float env = heldLevel(sec, seconds, 0.06f, release);
        // The lips' blare: the cutoff overshoots as the note speaks, then settles with the breath.
        const float blare = env * (1.0f + 0.7f * static_cast<float>(std::exp(-sec / 0.09)));
        if (i % 16 == 0) lp.set(std::min(hz * (1.2f + 5.5f * blare * (0.4f + v)), 8000.0f), 0.9f);
        const double pitch = hz * (1.0 - 0.015 * std::exp(-sec / 0.04)) * vibratoAt(sec, 4.8f, 0.003f, 0.4f);
        const float x = a.next(pitch * detune) + b.next(pitch / detune);
        m.samples[i] = lp.lowPass(x) * env * v * 0.2f;
      }
      break;
    }
    case Instrument::Drum: {
      // A low drum: the skin's pitch falling as it settles, its second mode, the beater's strike.
      sized(0.9);
      double phase = 0.0, second = 0.0;
      for (size_t i = 0; i < m.samples.size(); ++i) {
        const double sec = static_cast<double>(i) / kR;
        const double pitch = hz * (1.0 + 1.2 * std::exp(-sec / 0.03));
        phase += pitch / kR;
        second += pitch * 1.59 / kR;
        const float skin = sinCycles(phase) * static_cast<float>(std::exp(-sec / 0.22)) +
                           0.25f * sinCycles(second) * static_cast<float>(std::exp(-sec / 0.08));
        m.samples[i] = skin * v * 0.8f * std::min(1.0f, static_cast<float>(sec / 0.001)) *
                       static_cast<float>(std::min(1.0, (0.9 - sec) / 0.1));
      }
      addNoiseBurst(m.samples, 0, v * 0.35f, 0.0005f, 0.006f, Biquad::Type::HighPass, 3000.0f, 0.7f, seed);
      addNoiseBurst(m.samples, 0, v * 0.4f, 0.001f, 0.04f, Biquad::Type::LowPass, 900.0f, 0.7f, seed + 1);
      break;
    }
    case Instrument::Tabor: {
      // A small frame drum with a snare across its head: the skin's modes and the snare's rattle.
      sized(0.45);
      const float modes[6] = {1.0f, 1.59f, 2.14f, 2.3f, 2.65f, 2.92f};
      for (int k = 0; k < 6; ++k) {
        Tone t;
        t.f0 = 190.0f * modes[k];
        t.length = 0.4;
        t.gain = v * 0.22f / (1.0f + 0.6f * k);
        t.attack = 0.0008f;
        t.decay = 0.09f / (1.0f + 0.4f * k);
        addTone(m, t);
      }
      addNoiseBurst(m.samples, 0, v * 0.55f, 0.001f, 0.05f, Biquad::Type::BandPass, 4200.0f, 0.6f, seed);
      addNoiseBurst(m.samples, 0, v * 0.2f, 0.0005f, 0.03f, Biquad::Type::HighPass, 8000.0f, 0.7f, seed + 1);
      break;
    }
    case Instrument::Shaker: {
      // Seeds in a gourd: a swell of bright grains.
      sized(0.16);
      Noise r(seed);
      addNoiseBurst(m.samples, 0, v * 0.22f, 0.012f, 0.022f, Biquad::Type::HighPass, 6500.0f, 0.8f, seed);
      for (int g = 0; g < 5; ++g) {
        // The draws last to first, in named steps so that every compiler takes them alike.
        const float level = r.between(0.05f, 0.12f);
        const float at = r.between(0.004f, 0.05f);
        addNoiseBurst(m.samples, static_cast<size_t>(at * kR), v * level, 0.0005f, 0.004f, Biquad::Type::HighPass,
                      9000.0f, 0.7f, seed + 2 + g);
      }
      break;
    }
  }
  return std::move(m.samples);
}

float sendOf(Instrument i) {
  switch (i) {
    case Instrument::Pad:
      return 0.5f;
    case Instrument::Strings:
      return 0.45f;
    case Instrument::Bell:
    case Instrument::MusicBox:
      return 0.55f;
    case Instrument::Flute:
      return 0.4f;
    case Instrument::Harp:
      return 0.35f;
    case Instrument::Drum:
    case Instrument::Shaker:
      return 0.15f;
    case Instrument::Bass:
      return 0.05f;
    case Instrument::Pizzicato:
      return 0.3f;
    case Instrument::Reed:
      return 0.35f;
    case Instrument::Horn:
      return 0.4f;
    case Instrument::Tabor:
      return 0.15f;
  }
  return 0.3f;
}

bool isDrum(Instrument i) { return i == Instrument::Drum || i == Instrument::Tabor || i == Instrument::Shaker; }

// The performance: each note a little early or late (tighter in the drums and the bass), each touch a
// little harder or softer, and louder sections played a little harder, which brightens them.
struct Played {
  double seconds = 0.0;  // onset
  float velocity = 0.7f;
};

float sectionDb(const Song& song, double beat) {
  float db = 0.0f;
  for (const Dynamic& d : song.dynamics)
    if (d.beat <= beat + 1e-9) db = d.db;
  return db;
}

std::vector<Played> perform(const Song& song) {
  const double secondsPerBeat = 60.0 / song.bpm;
  Noise r(song.seed * 2654435761u + 12345u);
  std::vector<Played> out;
  out.reserve(song.notes.size());
  for (const Note& n : song.notes) {
    const bool tight = isDrum(n.instrument) || n.instrument == Instrument::Bass;
    const double spread = tight ? 0.004 : 0.009;
    const double shift = (r.uniform() + r.uniform() - 1.0) * spread;
    float v = n.velocity * (1.0f + 0.05f * static_cast<float>(r.intBetween(-2, 2)));
    if (song.dynamics.size() >= 2) v *= static_cast<float>(std::pow(10.0, sectionDb(song, n.beat) / 40.0));
    v = std::clamp(v, 0.02f, 1.0f);
    out.push_back({std::max(0.0, n.beat * secondsPerBeat + shift), v});
  }
  return out;
}

// Per-frame gain holding each dynamics section at its level: `db[k]` within section k, moving between
// neighbours over a beat either side of each change; a loop's end moves back to its first section's level.
std::vector<float> gainCurve(const std::vector<std::pair<size_t, size_t>>& sections, const std::vector<double>& db,
                             size_t total, size_t beatFrames, bool loop) {
  std::vector<float> g(total, 1.0f);
  if (sections.empty()) return g;
  auto level = [&](size_t k) { return static_cast<float>(std::pow(10.0, db[k] / 20.0)); };
  for (size_t k = 0; k < sections.size(); ++k)
    for (size_t i = sections[k].first; i < std::min(total, sections[k].second); ++i) g[i] = level(k);
  const size_t end = sections.back().second;
  for (size_t i = end; i < total; ++i) g[i] = level(loop ? 0 : sections.size() - 1);
  for (size_t k = 0; k < sections.size(); ++k) {
    const bool last = k + 1 == sections.size();
    if (last && !loop) break;
    const size_t at = sections[k].second;
    const float from = level(k), to = level(last ? 0 : k + 1);
    const size_t a = at - std::min(at, beatFrames), b = std::min(total, at + beatFrames);
    for (size_t i = a; i < b; ++i) {
      const float t = static_cast<float>(i - a) / static_cast<float>(b - a);
      g[i] = from + (to - from) * t;
    }
    // Past a loop's end the curve carries on as the start does, and the start eases in from the end's ramp.
    if (last)
      for (size_t i = 0; i < std::min(beatFrames, sections[0].second); ++i)
        g[i] = from + (to - from) * (0.5f + 0.5f * static_cast<float>(i) / beatFrames);
  }
  return g;
}

// Side scaled so the stereo pair's side-to-mid energy is `db` (by at most 4 times either way).
void setWidth(std::vector<float>& stereo, float db) {
  const double now = audio_measures::sideToMidDb(stereo, 2);
  if (now <= -119.0) return;
  const float g = static_cast<float>(std::clamp(std::pow(10.0, (db - now) / 20.0), 0.25, 4.0));
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    const float mid = 0.5f * (stereo[i] + stereo[i + 1]), side = 0.5f * (stereo[i] - stereo[i + 1]) * g;
    stereo[i] = mid + side;
    stereo[i + 1] = mid - side;
  }
}

// A look-ahead peak limiter holding both channels under `ceiling`: the gain each frame needs, its minimum
// over `reach` frames either side, averaged over the `reach` frames before (so it ramps down ahead of a
// peak and still meets it), then let back towards 1 over about `release` frames. A loop's gain runs round
// its join.
void limit(std::vector<float>& stereo, float ceiling, size_t reach, size_t release, bool loop) {
  const size_t n = stereo.size() / 2;
  if (n == 0) return;
  std::vector<float> need(n);
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    const float peak = std::max(std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1]));
    need[i] = peak > ceiling ? ceiling / peak : 1.0f;
    any = any || peak > ceiling;
  }
  if (!any) return;
  const long count = static_cast<long>(n), r = static_cast<long>(std::min(reach, n / 2));
  auto wrapped = [&](long i) { return static_cast<size_t>(((i % count) + count) % count); };
  // The least gain needed within [i - r, i + r], by a queue of rising minima.
  std::vector<float> low(n);
  std::deque<std::pair<long, float>> queue;
  for (long j = -r; j < count + r; ++j) {
    const float v = loop ? need[wrapped(j)] : j < 0 || j >= count ? 1.0f : need[static_cast<size_t>(j)];
    while (!queue.empty() && queue.back().second >= v) queue.pop_back();
    queue.emplace_back(j, v);
    const long i = j - r;
    while (queue.front().first < i - r) queue.pop_front();
    if (i >= 0) low[static_cast<size_t>(i)] = queue.front().second;
  }
  // Averaged over [i - r, i]: every frame of that span saw frame i's need, so the average meets it.
  auto lowAt = [&](long i) { return loop ? low[wrapped(i)] : low[static_cast<size_t>(std::max(0L, i))]; };
  std::vector<float> smooth(n);
  double sum = 0.0;
  for (long j = -r; j < 0; ++j) sum += lowAt(j);
  for (long i = 0; i < count; ++i) {
    sum += lowAt(i);
    smooth[static_cast<size_t>(i)] = static_cast<float>(sum / static_cast<double>(r + 1));
    sum -= lowAt(i - r);
  }
  const float rise = 1.0f / static_cast<float>(std::max<size_t>(1, release));
  float g = loop ? smooth[n - 1] : 1.0f;
  for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
    for (size_t i = 0; i < n; ++i) {
      g = std::min(smooth[i], g + (1.0f - g) * rise);
      if (pass + 1 == (loop ? 2 : 1)) {
        stereo[2 * i] *= g;
        stereo[2 * i + 1] *= g;
      }
    }
}

// Masters a rendered song: its width, its integrated loudness, then its peaks limited, and the loudness
// met again after the limiter has taken its share.
void master(std::vector<float>& stereo, const Song& song) {
  setWidth(stereo, kMusicWidthDb);
  for (int pass = 0; pass < 2; ++pass) {
    const double now = audio_measures::integratedLoudness(stereo, 2, kR);
    if (now <= -119.0) return;
    const float g = static_cast<float>(std::pow(10.0, (song.loudness - now) / 20.0));
    for (float& x : stereo) x *= g;
    limit(stereo, kMusicCeiling, kR / 500, kR / 8, song.loop);
  }
}

}  // namespace

std::vector<std::pair<size_t, size_t>> sectionFrames(const Song& song) {
  std::vector<std::pair<size_t, size_t>> out;
  const double framesPerBeat = 60.0 / song.bpm * kR;
  for (size_t k = 0; k < song.dynamics.size(); ++k) {
    const double endBeat = k + 1 < song.dynamics.size() ? song.dynamics[k + 1].beat : song.lengthBeats;
    out.emplace_back(static_cast<size_t>(std::llround(song.dynamics[k].beat * framesPerBeat)),
                     static_cast<size_t>(std::llround(endBeat * framesPerBeat)));
  }
  return out;
}

Rendered renderSong(const Song& song) {
  const double secondsPerBeat = 60.0 / song.bpm;
  const size_t loopFrames = static_cast<size_t>(std::llround(song.lengthBeats * secondsPerBeat * kR));
  const double tail = 5.0;
  size_t total = loopFrames + static_cast<size_t>(tail * kR);
  const std::vector<Played> played = perform(song);
  // Each note's voice (rendered once for all its repeats), then the notes placed over the stereo pair and
  // the reverb send.
  std::map<std::tuple<int, double, float, double>, std::vector<float>> voices;
  std::vector<const std::vector<float>*> voiceOf(song.notes.size());
  std::vector<float> levelOf(song.notes.size());
  std::vector<size_t> startOf(song.notes.size());
  for (size_t k = 0; k < song.notes.size(); ++k) {
    Note n = song.notes[k];
    // The touch's timbre in steps of 1/16, so repeated notes share their rendering; its level exact.
    n.velocity = std::max(1.0f, std::round(played[k].velocity * 16.0f)) / 16.0f;
    levelOf[k] = played[k].velocity / n.velocity;
    startOf[k] = static_cast<size_t>(std::llround(played[k].seconds * kR));
    const double seconds = n.beats * secondsPerBeat;
    auto key = std::make_tuple(static_cast<int>(n.instrument), n.midi, n.velocity, seconds);
    auto found = voices.find(key);
    if (found == voices.end()) found = voices.emplace(key, voice(n, seconds)).first;
    voiceOf[k] = &found->second;
    total = std::max(total, startOf[k] + found->second.size());
  }
  std::vector<float> left(total, 0.0f), right(total, 0.0f), send(total, 0.0f);
  for (size_t k = 0; k < song.notes.size(); ++k) {
    const Note& n = song.notes[k];
    const float pl = static_cast<float>(std::cos(n.pan * kPi / 2)) * levelOf[k],
                pr = static_cast<float>(std::sin(n.pan * kPi / 2)) * levelOf[k];
    const float s = sendOf(n.instrument) * levelOf[k];
    const float* x = voiceOf[k]->data();
    float *l = left.data() + startOf[k], *r = right.data() + startOf[k], *e = send.data() + startOf[k];
    const size_t count = voiceOf[k]->size();
    size_t i = 0;
    const simd::Float4 pl4 = simd::splat4(pl), pr4 = simd::splat4(pr), s4 = simd::splat4(s);
    for (; i + 4 <= count; i += 4) {
      const simd::Float4 x4 = simd::load4(x + i);
      simd::store4(l + i, simd::load4(l + i) + x4 * pl4);
      simd::store4(r + i, simd::load4(r + i) + x4 * pr4);
      simd::store4(e + i, simd::load4(e + i) + x4 * s4);
    }
    for (; i < count; ++i) {
      l[i] += x[i] * pl;
      r[i] += x[i] * pr;
      e[i] += x[i] * s;
    }
  }
  // The hall: the send's reverb, rendered again after the sections are levelled.
  std::vector<float> wetL(total), wetR(total);
  auto reverberate = [&](const std::vector<float>& gain) {
    Hall hall(kR, 2.2f, 1.0f, 0.45f, 0.025f);
    for (size_t i = 0; i < total; ++i) hall.process(send[i] * gain[i], wetL[i], wetR[i]);
  };
  std::vector<float> gain(total, 1.0f);
  const auto sections = sectionFrames(song);
  // One buffer for every mix, each overwriting the last.
  std::vector<float> mix(total * 2);
  auto mixed = [&]() -> std::vector<float>& {
    for (size_t i = 0; i < total; ++i) {
      mix[2 * i] = left[i] * gain[i] + wetL[i] * song.reverb;
      mix[2 * i + 1] = right[i] * gain[i] + wetR[i] * song.reverb;
    }
    return mix;
  };
  reverberate(gain);
  if (sections.size() >= 2) {
    // Each section brought to its written level as a listener hears it (the mix with its reverb), then
    // the hall run again on the levelled send.
    // Measured again and corrected once more: the moves between sections and the hall's spill from one
    // into the next shift what is heard a little.
    std::vector<double> db(sections.size(), 0.0);
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<double> heard = audio_measures::spanLoudnessDb(mixed(), 2, kR, sections);
      for (size_t k = 0; k < sections.size(); ++k)
        db[k] += std::clamp(song.dynamics[k].db - heard[k] + heard[0] - song.dynamics[0].db, -12.0, 12.0);
      const double top = *std::max_element(db.begin(), db.end());
      for (double& d : db) d -= top;
      gain = gainCurve(sections, db, total, static_cast<size_t>(secondsPerBeat * kR), song.loop);
      reverberate(gain);
    }
  }
  Rendered out;
  out.rate = kR;
  out.channels = 2;
  out.samples = std::move(mixed());
  if (song.loop) {
    foldTail(out.samples, 2, loopFrames);
  } else {
    // Drop the silent end, then close with a short fade.
    size_t last = total;
    while (last > loopFrames && std::fabs(out.samples[2 * last - 2]) < 1e-4f &&
           std::fabs(out.samples[2 * last - 1]) < 1e-4f)
      --last;
    out.samples.resize(last * 2);
    size_t fade = std::min<size_t>(last, kR / 10);
    for (size_t i = 0; i < fade; ++i) {
      float g = static_cast<float>(i) / fade;
      out.samples[(last - 1 - i) * 2] *= g;
      out.samples[(last - 1 - i) * 2 + 1] *= g;
    }
  }
  master(out.samples, song);
  return out;
}

int Key::pitch(int degree) const {
  int size = static_cast<int>(steps.size());
  int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
  int d = degree - octave * size;
  return tonic + 12 * octave + steps[d];
}

}  // namespace pack::audio
