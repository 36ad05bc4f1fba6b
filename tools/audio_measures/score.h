#pragma once
// Measures of the composer's notes (not the audio): whether every instrument plays within the range a
// player can reach on it, and how much of a looping track plays the same notes again at a fixed lag (a
// phrase looped in place of a form, which the audio alone cannot tell from a form's returns).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "audio/sequencer.h"

namespace audio_measures {

// The sounding range of an instrument as MIDI notes; unpitched instruments (the drums) have none.
struct PitchRange {
  double low = 0.0, high = 127.0;
  bool pitched = true;
};

constexpr PitchRange playableRange(pack::audio::Instrument i) {
  using pack::audio::Instrument;
  switch (i) {
    case Instrument::Harp:
      return {24, 103};  // C1 to G7
    case Instrument::Bell:
    case Instrument::MusicBox:
      return {48, 108};  // C3 to C8: hand bells, a music box's comb
    case Instrument::Pad:
      return {36, 96};
    case Instrument::Strings:
      return {36, 100};  // the section: the cellos' C2 to the violins' E7
    case Instrument::Flute:
      return {60, 96};  // C4 to C7
    case Instrument::Bass:
      return {28, 67};  // the double bass: E1 to G4
    case Instrument::Pizzicato:
      return {36, 93};  // plucked strings die to a tick above A6
    case Instrument::Reed:
      return {50, 94};  // the clarinet: D3 to B-flat 6
    case Instrument::Horn:
      return {34, 77};  // B-flat 1 to F5
    case Instrument::Drum:
    case Instrument::Shaker:
    case Instrument::Tabor:
      return {0, 127, false};
  }
  return {};
}

constexpr const char* instrumentName(pack::audio::Instrument i) {
  using pack::audio::Instrument;
  switch (i) {
    case Instrument::Harp:
      return "harp";
    case Instrument::Bell:
      return "bell";
    case Instrument::MusicBox:
      return "music box";
    case Instrument::Pad:
      return "pad";
    case Instrument::Strings:
      return "strings";
    case Instrument::Flute:
      return "flute";
    case Instrument::Bass:
      return "bass";
    case Instrument::Drum:
      return "drum";
    case Instrument::Shaker:
      return "shaker";
    case Instrument::Pizzicato:
      return "pizzicato";
    case Instrument::Reed:
      return "clarinet";
    case Instrument::Horn:
      return "horn";
    case Instrument::Tabor:
      return "tabor";
  }
  return "";
}

// The lowest and highest note each pitched instrument of the song plays.
inline std::map<pack::audio::Instrument, std::pair<double, double>> pitchSpans(const pack::audio::Song& song) {
  std::map<pack::audio::Instrument, std::pair<double, double>> out;
  for (const pack::audio::Note& n : song.notes) {
    if (!playableRange(n.instrument).pitched) continue;
    auto [it, fresh] = out.try_emplace(n.instrument, n.midi, n.midi);
    it->second.first = std::min(it->second.first, n.midi);
    it->second.second = std::max(it->second.second, n.midi);
  }
  return out;
}

// The notes of the song outside their instrument's range.
inline std::vector<pack::audio::Note> notesOutOfRange(const pack::audio::Song& song) {
  std::vector<pack::audio::Note> out;
  for (const pack::audio::Note& n : song.notes) {
    const PitchRange r = playableRange(n.instrument);
    if (r.pitched && (n.midi < r.low - 1e-9 || n.midi > r.high + 1e-9)) out.push_back(n);
  }
  return out;
}

// How much of a looping song plays the same notes again a fixed time later: the largest share of its
// bars whose notes (instrument, pitch, held length and place in the bar; touch and placing aside) all
// come back unchanged at one lag, round the loop, and at which lag (in beats, at least one beat; any
// lag, not only whole bars). A bar is the unit so that a figure kept through the piece (an ostinato
// under a held note) is not taken for the music repeating. A form whose sections return varied stays
// below kRepeatedNotes; a phrase looped through the whole track reads near 1.
constexpr double kRepeatedNotes = 0.25;

struct NoteRepeat {
  double share = 0.0;
  double lagBeats = 0.0;
};

inline NoteRepeat noteRepeatOf(const pack::audio::Song& song) {
  constexpr long kTicks = 960;  // a beat's ticks: thirds, quarters and the composer's spreads all fall on one
  NoteRepeat out;
  const long length = std::lround(song.lengthBeats * kTicks);
  const long bar = std::max(1, song.beatsPerBar) * kTicks, bars = length / bar;
  if (bars < 2 || song.notes.empty()) return out;
  using Key = std::tuple<int, long, long>;  // instrument, pitch in cents, held length in ticks
  struct Placed {
    long tick;
    Key key;
    bool operator<(const Placed& o) const { return std::tie(tick, key) < std::tie(o.tick, o.key); }
    bool operator==(const Placed& o) const = default;
  };
  std::vector<Placed> notes;
  for (const pack::audio::Note& n : song.notes) {
    const long tick = ((std::lround(n.beat * kTicks) % length) + length) % length;
    notes.push_back({tick, {static_cast<int>(n.instrument), std::lround(n.midi * 100), std::lround(n.beats * kTicks)}});
  }
  std::sort(notes.begin(), notes.end());
  // Candidate lags: those at which the most notes meet their like.
  std::map<Key, std::vector<long>> byKey;
  for (const Placed& p : notes) byKey[p.key].push_back(p.tick);
  std::unordered_map<long, long> lagCount;
  for (const auto& [key, ticks] : byKey)
    for (size_t i = 0; i < ticks.size(); ++i)
      for (size_t j = i + 1; j < ticks.size(); ++j) {
        const long lag = ticks[j] - ticks[i];
        if (lag < kTicks || lag > length - kTicks) continue;
        ++lagCount[lag];
        ++lagCount[length - lag];
      }
  std::vector<std::pair<long, long>> lags(lagCount.begin(), lagCount.end());
  std::sort(lags.begin(), lags.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  if (lags.size() > 128) lags.resize(128);
  // The notes in [from, from + bar) round the loop, placed against `from`.
  auto window = [&](long from) {
    std::vector<Placed> w;
    from %= length;
    for (long start : {from, from - length}) {
      auto it = std::lower_bound(notes.begin(), notes.end(), Placed{start, {}});
      for (; it != notes.end() && it->tick < start + bar; ++it)
        if (it->tick >= start) w.push_back({it->tick - start, it->key});
    }
    std::sort(w.begin(), w.end());
    return w;
  };
  for (const auto& [lag, count] : lags) {
    long same = 0;
    for (long b = 0; b < bars; ++b) {
      const auto here = window(b * bar);
      if (!here.empty() && here == window(b * bar + lag)) ++same;
    }
    const double share = static_cast<double>(same) / static_cast<double>(bars);
    if (share > out.share) out = {share, static_cast<double>(lag) / kTicks};
  }
  return out;
}

}  // namespace audio_measures
