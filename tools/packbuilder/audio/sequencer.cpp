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

Song compose(const Arrangement& a) {
  Song song;
  song.bpm = a.bpm;
  song.loop = a.loop;
  song.reverb = a.reverb;
  const int bars = static_cast<int>(a.chords.size());
  const int bpb = a.beatsPerBar;
  song.lengthBeats = bars * bpb;
  Noise rng(a.seed);
  auto add = [&](double beat, double beats, double midi, float vel, Instrument inst, float pan) {
    song.notes.push_back(Note{beat, beats, midi, vel, inst, pan});
  };
  auto isChordTone = [&](int degree, int root) {
    int rel = ((degree - root) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
  };

  for (int bar = 0; bar < bars; ++bar) {
    int root = a.chords[bar];
    double b0 = bar * bpb;
    // Pad: the triad held over the bar, voiced close around the middle octave.
    for (int k = 0; k < 3; ++k) {
      int d = root + 2 * k;
      if (d > 4) d -= 7;
      add(b0, bpb, a.key.pitch(d), 0.32f, a.pad, 0.3f + 0.2f * k);
    }
    // Bass: root on the downbeat, fifth later in the bar.
    if (a.bass) {
      add(b0, 2, a.key.pitch(root - 14), 0.6f, Instrument::Bass, 0.5f);
      add(b0 + 2, bpb - 2, a.key.pitch(root - 10), 0.45f, Instrument::Bass, 0.5f);
    }
    // Arpeggio: chord tones rising and falling in eighths.
    const int shape[8] = {0, 2, 4, 7, 9, 7, 4, 2};
    for (int e = 0; e < bpb * 2; ++e) {
      int d = root + shape[e % 8];
      if (root > 3) d -= 7;
      float vel = (e % 2 == 0 ? 0.42f : 0.3f) * (e == 0 ? 1.2f : 1.0f);
      add(b0 + e * 0.5, 0.5, a.key.pitch(d), vel, a.arp, e % 2 ? 0.65f : 0.4f);
    }
    if (a.bells && bar % 2 == 1) add(b0 + bpb - 1, 1, a.key.pitch(root + 7 + 2 * rng.intBetween(0, 2)), 0.25f,
                                     Instrument::Bell, 0.75f);
    if (a.drums) {
      add(b0, 0.5, 43, 0.6f, Instrument::Drum, 0.5f);
      if (bpb == 4) add(b0 + 2, 0.5, 43, 0.45f, Instrument::Drum, 0.5f);
      if (bpb == 3 && bar % 2 == 1) add(b0 + 2, 0.5, 48, 0.35f, Instrument::Drum, 0.5f);
      for (int e = 0; e < bpb * 2; ++e) add(b0 + e * 0.5, 0.25, 60, e % 2 ? 0.5f : 0.3f, Instrument::Shaker, 0.6f);
    }
  }

  // Melody: four-bar phrases; the first and third open with the same two-bar motif (moved to the chord),
  // every phrase ends on a long chord tone, the last on the tonic's chord.
  const std::vector<std::vector<double>> rhythms4 = {{1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {2, 1, 1}, {1, 0.5, 0.5, 2},
                                                     {0.5, 0.5, 1, 2}, {1, 1, 2}};
  const std::vector<std::vector<double>> rhythms3 = {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 0.5, 0.5, 1}, {1, 2}};
  const auto& rhythms = bpb == 3 ? rhythms3 : rhythms4;
  struct MotifNote {
    double beat;
    double beats;
    int offset;  // degree relative to the bar's chord root
  };
  std::vector<MotifNote> motif;
  int current = a.leadOctave * 7 + 2;
  auto clampDegree = [&](int d) { return std::clamp(d, a.leadOctave * 7 - 3, a.leadOctave * 7 + 9); };
  auto freshBar = [&](int bar, bool cadence, std::vector<MotifNote>* record) {
    int root = a.chords[bar];
    double b0 = bar * bpb;
    if (cadence) {
      int target = current;
      for (int s = 0; s < 7; ++s) {
        if (isChordTone(current - s, root)) { target = current - s; break; }
        if (isChordTone(current + s, root)) { target = current + s; break; }
      }
      current = clampDegree(target);
      add(b0, bpb - 0.25, a.key.pitch(current), a.leadVelocity, a.lead, 0.55f);
      return;
    }
    const auto& rhythm = rhythms[rng.intBetween(0, static_cast<int>(rhythms.size()) - 1)];
    double t = 0.0;
    for (double len : rhythm) {
      bool strong = std::fmod(t, 2.0) == 0.0 || t == 0.0;
      int next = current + rng.intBetween(-2, 2);
      if (strong) {
        for (int s = 0; s < 4; ++s) {
          if (isChordTone(next + s, root)) { next += s; break; }
          if (isChordTone(next - s, root)) { next -= s; break; }
        }
      } else if (next == current) {
        next += rng.uniform() < 0.5f ? 1 : -1;
      }
      current = clampDegree(next);
      add(b0 + t, len * 0.95, a.key.pitch(current), a.leadVelocity * (strong ? 1.0f : 0.85f), a.lead, 0.55f);
      if (record) record->push_back({t, len * 0.95, current - root});
      t += len;
    }
  };
  for (int bar = a.leadFromBar; bar < bars; ++bar) {
    int inPhrase = (bar - a.leadFromBar) % 4;
    int phrase = (bar - a.leadFromBar) / 4;
    bool lastBar = bar == bars - 1;
    if (inPhrase == 3 || lastBar) {
      freshBar(bar, true, nullptr);
    } else if (inPhrase < 2 && phrase % 2 == 0 && phrase > 0 && !motif.empty()) {
      // Reuse the motif (bars 0 and 1 of the first phrase) over this phrase's chords.
      int root = a.chords[bar];
      int shift = 0;  // octave move that keeps the motif near where the tune is
      bool first = true;
      for (const MotifNote& mn : motif) {
        bool firstHalf = mn.beat < bpb;
        if ((inPhrase == 0) != firstHalf) continue;
        if (first) {
          int base = root + mn.offset;
          while (base + shift - current > 3) shift -= 7;
          while (current - (base + shift) > 3) shift += 7;
          first = false;
        }
        current = clampDegree(root + mn.offset + shift);
        add(bar * bpb + std::fmod(mn.beat, bpb), mn.beats, a.key.pitch(current), a.leadVelocity, a.lead, 0.55f);
      }
    } else {
      std::vector<MotifNote> recorded;
      freshBar(bar, false, phrase == 0 && inPhrase < 2 ? &recorded : nullptr);
      for (auto& r : recorded) {
        r.beat += inPhrase * bpb;
        motif.push_back(r);
      }
    }
  }

  if (!a.loop) {
    // Close on a held tonic chord.
    double end = bars * bpb;
    for (int d : {0, 2, 4}) add(end, bpb * 2, a.key.pitch(d), 0.35f, a.pad, 0.5f);
    add(end, bpb * 2, a.key.pitch(a.leadOctave * 7), a.leadVelocity, a.lead, 0.55f);
    add(end, 1, a.key.pitch(0), 0.5f, Instrument::Harp, 0.45f);
    add(end, 1, a.key.pitch(-7), 0.5f, Instrument::Harp, 0.45f);
    if (a.bass) add(end, bpb, a.key.pitch(-14), 0.6f, Instrument::Bass, 0.5f);
    add(end, 1, a.key.pitch(14), 0.3f, Instrument::Bell, 0.7f);
    song.lengthBeats = end + bpb * 2;
  }
  return song;
}

}  // namespace pack::audio
