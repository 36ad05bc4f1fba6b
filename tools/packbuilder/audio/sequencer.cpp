#include "audio/sequencer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "audio/effect_voices.h"

namespace pack::audio {
namespace {

// Songs are synthesised at half the output rate and interpolated up: half the work, and the
// instruments have little above 10 kHz anyway.
constexpr int R = kMusicRate / 2;

// One note of an instrument as mono samples starting at the note's onset. It depends only on the
// instrument, pitch, velocity and held length, so repeated notes are rendered once.
std::vector<float> voice(const Note& n, double seconds) {
  float hz = midiToHz(n.midi);
  float v = n.velocity;
  Mono m;
  m.rate = R;
  auto sized = [&](double s) { m.samples.assign(static_cast<size_t>(s * R) + 1, 0.0f); };
  switch (n.instrument) {
    case Instrument::Harp: {
      float decay = std::clamp(0.9f - hz / 2000.0f, 0.3f, 0.75f);
      sized(decay * 6.0);
      addPluck(m, 0.0, hz, v * 0.5f, decay, 5, 0.55f);
      break;
    }
    case Instrument::Bell:
      sized(6.0 * 0.9);
      addBell(m, 0.0, hz, v * 0.4f, 0.9f, 3.5f, 1.2f);
      addBell(m, 0.0, hz * 2.0f, v * 0.08f, 0.5f, 1.0f, 0.3f);
      break;
    case Instrument::MusicBox:
      sized(6.0 * 0.6);
      addBell(m, 0.0, hz, v * 0.45f, 0.6f, 4.0f, 0.7f);
      addBell(m, 0.0, hz * 3.0f, v * 0.07f, 0.15f, 1.0f, 0.2f);
      break;
    case Instrument::Pad:
    case Instrument::Strings: {
      bool strings = n.instrument == Instrument::Strings;
      float attack = strings ? 0.12f : 0.45f, release = strings ? 0.35f : 0.9f;
      double length = seconds + release;
      sized(length);
      const float detune[3] = {0.996f, 1.0f, 1.0045f};
      OnePole lp1(R, std::min(hz * (strings ? 6.0f : 3.0f), 3500.0f)), lp2(R, std::min(hz * 5.0f, 4000.0f));
      Oscillator osc[3] = {{Wave::Saw, R, 1, 0.0}, {Wave::Saw, R, 2, 0.33}, {Wave::Saw, R, 3, 0.71}};
      for (size_t i = 0; i < m.samples.size(); ++i) {
        double sec = static_cast<double>(i) / R;
        double vib = strings ? 1.0 + 0.004 * sinCycles(sec * 5.2) * std::min(1.0, sec * 2.0) : 1.0;
        float x = 0.0f;
        for (int k = 0; k < 3; ++k) x += osc[k].next(hz * detune[k] * vib);
        x = lp2.lowPass(lp1.lowPass(x)) * (strings ? 0.16f : 0.14f);
        float env = 1.0f;
        if (sec < attack) env = static_cast<float>(sec / attack);
        if (sec > seconds) env *= static_cast<float>(std::max(0.0, 1.0 - (sec - seconds) / release));
        m.samples[i] = x * env * v;
      }
      break;
    }
    case Instrument::Flute: {
      double length = seconds + 0.12;
      sized(length);
      Noise noise(static_cast<std::uint32_t>(n.midi * 131));
      Biquad breath(R, Biquad::Type::BandPass, hz * 2.0f, 6.0f);
      double phase = 0.0;
      for (size_t i = 0; i < m.samples.size(); ++i) {
        double sec = static_cast<double>(i) / R;
        double vib = 1.0 + 0.006 * sinCycles(sec * 5.0) * std::clamp((sec - 0.2) * 3.0, 0.0, 1.0);
        phase += hz * vib / R;
        float x = sinCycles(phase) + 0.18f * sinCycles(phase * 2.0) + 0.06f * sinCycles(phase * 3.0);
        // A breathy chiff at the onset, then only a trace of breath.
        float chiff = 0.04f + 0.25f * static_cast<float>(std::exp(-sec / 0.04));
        x += breath.process(noise.white()) * chiff;
        float env = envelopeAt(sec, length, 0.06f, 0.0f, 0.12f);
        m.samples[i] = x * env * v * 0.3f;
      }
      break;
    }
    case Instrument::Bass: {
      double length = std::min(seconds, 1.6) + 0.12;
      sized(length);
      Tone t;
      t.wave = Wave::Triangle;
      t.length = length;
      t.f0 = hz;
      t.gain = v * 0.55f;
      t.attack = 0.005f;
      t.decay = 0.9f;
      t.release = 0.1f;
      t.lowPass = 900;
      addTone(m, t);
      t.wave = Wave::Sine;
      t.gain = v * 0.35f;
      t.lowPass = 0;
      addTone(m, t);
      break;
    }
    case Instrument::Drum:
      sized(0.5);
      addThump(m, 0.0, hz * 1.6f, hz, v * 0.7f, 0.09f, 11);
      break;
    case Instrument::Pizzicato:
      sized(0.5);
      addPluck(m, 0.0, hz, v * 0.55f, std::clamp(0.32f - hz / 4000.0f, 0.1f, 0.3f), 6, 0.5f);
      break;
    case Instrument::Reed: {
      // A soft clarinet: odd harmonics through a gentle low-pass, a slow vibrato and a breathy onset.
      double length = seconds + 0.1;
      sized(length);
      OnePole soft(R, std::min(hz * 4.0f, 3200.0f));
      Noise noise(static_cast<std::uint32_t>(n.midi * 97));
      double phase = 0.0;
      for (size_t i = 0; i < m.samples.size(); ++i) {
        double sec = static_cast<double>(i) / R;
        phase += hz * (1.0 + 0.004 * sinCycles(sec * 4.6) * std::clamp((sec - 0.25) * 2.0, 0.0, 1.0)) / R;
        float x = sinCycles(phase) + 0.35f * sinCycles(phase * 3.0) + 0.15f * sinCycles(phase * 5.0) +
                  0.05f * sinCycles(phase * 7.0) + 0.03f * noise.white() * static_cast<float>(std::exp(-sec / 0.05));
        m.samples[i] = soft.lowPass(x) * envelopeAt(sec, length, 0.04f, 0.0f, 0.1f) * v * 0.24f;
      }
      break;
    }
    case Instrument::Horn: {
      // A mellow brass: two detuned saws whose low-pass opens with the swell of the note.
      double length = seconds + 0.2;
      sized(length);
      Oscillator a(Wave::Saw, R, 5, 0.0), b(Wave::Saw, R, 6, 0.4);
      OnePole lp1(R, 1000), lp2(R, 1000);
      for (size_t i = 0; i < m.samples.size(); ++i) {
        double sec = static_cast<double>(i) / R;
        float env = envelopeAt(sec, length, 0.07f, 0.0f, 0.2f);
        float open = std::min(hz * (2.0f + 2.5f * env), 3000.0f);
        if (i % 16 == 0) {
          lp1.setCutoff(open);
          lp2.setCutoff(open);
        }
        float x = a.next(hz * 0.998) + b.next(hz * 1.002);
        m.samples[i] = lp2.lowPass(lp1.lowPass(x)) * env * v * 0.2f;
      }
      break;
    }
    case Instrument::Tabor: {
      // A small frame drum: a short band of noise over a tight thump, with a mid body that small
      // speakers carry.
      sized(0.3);
      addThump(m, 0.0, 240, 160, v * 0.35f, 0.03f, 17);
      Hiss skin;
      skin.length = 0.12;
      skin.gain = v * 0.5f;
      skin.f0 = 1800;
      skin.q = 0.9f;
      skin.attack = 0.001f;
      skin.decay = 0.035f;
      skin.seed = 19;
      addHiss(m, skin);
      break;
    }
    case Instrument::Shaker: {
      sized(0.1);
      Hiss h;
      h.length = 0.08;
      h.gain = v * 0.25f;
      h.type = Biquad::Type::HighPass;
      h.f0 = 6000;
      h.attack = 0.01f;
      h.decay = 0.02f;
      h.seed = 3;
      addHiss(m, h);
      break;
    }
  }
  return std::move(m.samples);
}

float sendOf(Instrument i) {
  switch (i) {
    case Instrument::Pad: return 0.5f;
    case Instrument::Strings: return 0.45f;
    case Instrument::Bell:
    case Instrument::MusicBox: return 0.6f;
    case Instrument::Flute: return 0.4f;
    case Instrument::Harp: return 0.35f;
    case Instrument::Drum:
    case Instrument::Shaker: return 0.15f;
    case Instrument::Bass: return 0.05f;
    case Instrument::Pizzicato: return 0.3f;
    case Instrument::Reed: return 0.35f;
    case Instrument::Horn: return 0.4f;
    case Instrument::Tabor: return 0.15f;
  }
  return 0.3f;
}

}  // namespace

std::vector<float> upsampleTwice(const std::vector<float>& in, int channels, bool circular) {
  // Half-band interpolation: even output frames are the input frames, odd ones a windowed-sinc
  // estimate of the midpoint from kTaps frames on each side. Circular input wraps at the ends (for
  // loops), other input is taken as silent beyond them.
  constexpr int kTaps = 16;
  static const std::array<float, kTaps> coefficients = [] {
    std::array<float, kTaps> c{};
    double sum = 0.0;
    for (int j = 0; j < kTaps; ++j) {
      double x = j + 0.5;
      double window = 0.42 + 0.5 * std::cos(kPi * x / (kTaps + 0.5)) + 0.08 * std::cos(2 * kPi * x / (kTaps + 0.5));
      c[j] = static_cast<float>(std::sin(kPi * x) / (kPi * x) * window);
      sum += 2.0 * c[j];
    }
    for (float& v : c) v = static_cast<float>(v / sum);
    return c;
  }();
  const long frames = static_cast<long>(in.size() / channels);
  std::vector<float> out(in.size() * 2);
  auto at = [&](long f, int c) -> float {
    if (f < 0 || f >= frames) {
      if (!circular || frames == 0) return 0.0f;
      f = ((f % frames) + frames) % frames;
    }
    return in[static_cast<size_t>(f) * channels + c];
  };
  const float* x = in.data();
  for (long f = 0; f < frames; ++f) {
    const bool inside = f >= kTaps && f + kTaps < frames;
    for (int c = 0; c < channels; ++c) {
      float mid = 0.0f;
      if (inside) {
        const float* here = x + f * channels + c;
        for (int j = 0; j < kTaps; ++j) mid += coefficients[j] * (here[-j * channels] + here[(j + 1) * channels]);
      } else {
        for (int j = 0; j < kTaps; ++j) mid += coefficients[j] * (at(f - j, c) + at(f + 1 + j, c));
      }
      out[(2 * f) * channels + c] = x[f * channels + c];
      out[(2 * f + 1) * channels + c] = mid;
    }
  }
  return out;
}

Rendered renderSong(const Song& song) {
  const double secondsPerBeat = 60.0 / song.bpm;
  const size_t loopFrames = static_cast<size_t>(std::llround(song.lengthBeats * secondsPerBeat * R));
  const double tail = 5.0;
  size_t total = loopFrames + static_cast<size_t>(tail * R);
  // Notes are summed into one mono bus per instrument and pan, and the buses are then spread over the
  // stereo pair and the reverb send.
  std::map<std::tuple<int, double, float, double>, std::vector<float>> voices;
  std::map<std::pair<int, float>, std::vector<float>> buses;
  for (const Note& n : song.notes) {
    size_t start = static_cast<size_t>(std::llround(n.beat * secondsPerBeat * R));
    double seconds = n.beats * secondsPerBeat;
    auto key = std::make_tuple(static_cast<int>(n.instrument), n.midi, n.velocity, seconds);
    auto found = voices.find(key);
    if (found == voices.end()) found = voices.emplace(key, voice(n, seconds)).first;
    const std::vector<float>& v = found->second;
    total = std::max(total, start + v.size());
    std::vector<float>& bus = buses[{static_cast<int>(n.instrument), n.pan}];
    if (bus.size() < start + v.size()) bus.resize(std::max(start + v.size(), loopFrames), 0.0f);
    float* b = bus.data() + start;
    const float* x = v.data();
    for (size_t i = 0, count = v.size(); i < count; ++i) b[i] += x[i];
  }
  std::vector<float> left(total, 0.0f), right(total, 0.0f), send(total, 0.0f);
  for (const auto& [id, bus] : buses) {
    const float pan = id.second;
    const float pl = static_cast<float>(std::cos(pan * kPi / 2)), pr = static_cast<float>(std::sin(pan * kPi / 2));
    const float s = sendOf(static_cast<Instrument>(id.first));
    for (size_t i = 0, count = bus.size(); i < count; ++i) {
      left[i] += bus[i] * pl;
      right[i] += bus[i] * pr;
      send[i] += bus[i] * s;
    }
  }
  Reverb rl(R, 1.3f, 0.84f, 0.35f, 0), rr(R, 1.3f, 0.84f, 0.35f, 23);
  for (size_t i = 0; i < total; ++i) {
    left[i] += rl.process(send[i]) * song.reverb;
    right[i] += rr.process(send[i]) * song.reverb;
  }
  Rendered out;
  out.rate = R;
  out.channels = 2;
  out.samples.resize(total * 2);
  for (size_t i = 0; i < total; ++i) {
    out.samples[2 * i] = left[i];
    out.samples[2 * i + 1] = right[i];
  }
  if (song.loop) {
    foldTail(out.samples, 2, loopFrames);
  } else {
    // Drop the silent end, then close with a short fade.
    size_t last = total;
    while (last > loopFrames && std::fabs(left[last - 1]) < 1e-4f && std::fabs(right[last - 1]) < 1e-4f) --last;
    out.samples.resize(last * 2);
    size_t fade = std::min<size_t>(last, R / 10);
    for (size_t i = 0; i < fade; ++i) {
      float g = static_cast<float>(i) / fade;
      out.samples[(last - 1 - i) * 2] *= g;
      out.samples[(last - 1 - i) * 2 + 1] *= g;
    }
  }
  out.samples = upsampleTwice(out.samples, 2, song.loop);
  out.rate = kMusicRate;
  normalize(out.samples, 0.85f);
  return out;
}

int Key::pitch(int degree) const {
  int size = static_cast<int>(steps.size());
  int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
  int d = degree - octave * size;
  return tonic + 12 * octave + steps[d];
}

}  // namespace pack::audio
