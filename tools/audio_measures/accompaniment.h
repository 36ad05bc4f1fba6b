#pragma once
// The accompaniment figure of a composed track, read from the composer's own score (the notes it marks
// as the figure's), so that two tracks sharing one figure are caught whatever their key, chords, tempo,
// metre or instruments.
//
// A figure's print marks, bar by bar, where in the bar its notes start (kSteps steps a bar, so tempo and
// the bar's length drop out) and in which layer: the bass (within a fifth of the bar's lowest pitched
// note), the middle (up to an octave and a half above it), above that, or the drums; so key, chords and
// instruments drop out. Each bar counts a cell once, so a thicker repeat of the same figure weighs no
// more than a thinner one. Two prints are compared by the cosine of the angle between them: 1 for one
// figure, lower the more the rhythm or the layering differ.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "audio/sequencer.h"

namespace audio_measures {

inline constexpr int kSteps = 24;  // a bar's steps: eighths and triplets of 3, 4 and 6 beats all fall on one
inline constexpr int kLayers = 4;  // bass, middle, high, drums
using FigurePrint = std::array<double, kSteps * kLayers>;

// At or above this likeness two tracks play one figure. Measured on the shipped looping tracks: each
// track's figure planted in every other track (keeping that track's key, chords, tempo and form) reads
// 0.96 or more against its model, while two different shipped figures read 0.74 at most.
inline constexpr double kTwinFigures = 0.85;

inline FigurePrint figurePrint(const pack::audio::Song& song) {
  using pack::audio::Instrument;
  const auto drum = [](const pack::audio::Note& n) {
    return n.instrument == Instrument::Drum || n.instrument == Instrument::Tabor || n.instrument == Instrument::Shaker;
  };
  const double bar = song.beatsPerBar;
  const auto barOf = [&](const pack::audio::Note& n) { return static_cast<long>(std::floor(n.beat / bar + 1e-6)); };
  std::map<long, double> lowest;  // bar index -> its lowest pitched figure note
  for (const pack::audio::Note& n : song.notes) {
    if (!n.figure || drum(n)) continue;
    auto [it, fresh] = lowest.emplace(barOf(n), n.midi);
    if (!fresh) it->second = std::min(it->second, n.midi);
  }
  std::map<long, std::set<std::size_t>> cells;  // bar index -> the cells its figure notes fall in
  for (const pack::audio::Note& n : song.notes) {
    if (!n.figure) continue;
    const long b = barOf(n);
    const int step = static_cast<int>(std::lround((n.beat - b * bar) / bar * kSteps)) % kSteps;
    int layer = 3;
    if (!drum(n)) {
      const double above = n.midi - lowest[b];
      layer = above < 7 ? 0 : above < 19 ? 1 : 2;
    }
    cells[b].insert(static_cast<std::size_t>(step * kLayers + layer));
  }
  FigurePrint print{};
  for (const auto& [b, inBar] : cells)
    for (std::size_t c : inBar) print[c] += 1;
  return print;
}

inline double figureLikeness(const FigurePrint& a, const FigurePrint& b) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

}  // namespace audio_measures
