#include "audio/composer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "audio/synth.h"
#include "../../audio_measures/score.h"

namespace pack::audio {
namespace {

// A note of a tune: its beat from the period's start, its rhythmic length and its key degree.
struct TuneNote {
  double beat = 0.0;
  double length = 1.0;
  int degree = 0;
};

struct Section {
  char letter = 'A';
  int variation = 0;
};

std::vector<Section> parseForm(const std::string& form) {
  std::vector<Section> out;
  for (size_t i = 0; i < form.size(); ++i) {
    if (form[i] == ' ') continue;
    Section s{form[i], 0};
    if (i + 1 < form.size() && std::isdigit(static_cast<unsigned char>(form[i + 1]))) s.variation = form[++i] - '0';
    out.push_back(s);
  }
  return out;
}

const std::vector<int>& planOf(const Piece& p, char letter) {
  static const std::vector<int> intro = {0, 4};
  switch (letter) {
    case 'A':
      return p.a;
    case 'B':
      return p.b;
    case 'C':
      return p.c;
    default:
      return intro;
  }
}

int wrap7(int d) { return ((d % 7) + 7) % 7; }

bool isChordTone(int degree, int root) {
  int rel = wrap7(degree - root);
  return rel == 0 || rel == 2 || rel == 4;
}

// The chord tone of `root` nearest to `degree`, searching downwards first when `down`.
int nearestChordTone(int degree, int root, bool down = true) {
  for (int s = 0; s < 4; ++s) {
    if (isChordTone(degree + (down ? -s : s), root)) return degree + (down ? -s : s);
    if (isChordTone(degree + (down ? s : -s), root)) return degree + (down ? s : -s);
  }
  return degree;
}

bool strongBeat(double t, int bpb) { return t == 0.0 || (bpb == 4 && t == 2.0) || (bpb == 6 && t == 3.0); }

// One bar's rhythm cells by metre (six-eight in eighths).
const std::vector<std::vector<double>>& cellsFor(int bpb) {
  static const std::vector<std::vector<double>> three = {{1, 1, 1},        {2, 1},           {1.5, 0.5, 1},
                                                         {1, 0.5, 0.5, 1}, {0.5, 0.5, 1, 1}, {1, 2}};
  static const std::vector<std::vector<double>> four = {{1, 1, 1, 1},
                                                        {1.5, 0.5, 1, 1},
                                                        {0.5, 0.5, 1, 2},
                                                        {1, 0.5, 0.5, 2},
                                                        {2, 1, 1},
                                                        {1, 1, 2},
                                                        {0.75, 0.25, 1, 0.75, 0.25, 1},
                                                        {1.5, 0.5, 2}};
  static const std::vector<std::vector<double>> six = {{2, 1, 2, 1}, {3, 2, 1},          {1, 1, 1, 2, 1},
                                                       {2, 1, 3},    {1, 1, 1, 1, 1, 1}, {3, 3}};
  return bpb == 3 ? three : bpb == 6 ? six : four;
}

// A motif: one bar's rhythm and the steps (in key degrees) into each of its notes; the first step is 0.
struct Motif {
  std::vector<double> rhythm;
  std::vector<int> steps;
};

Motif makeMotif(Noise& rng, int bpb, bool busy) {
  const auto& cells = cellsFor(bpb);
  Motif m;
  for (int tries = 0; tries < 12; ++tries) {
    m.rhythm = cells[rng.intBetween(0, static_cast<int>(cells.size()) - 1)];
    if ((m.rhythm.size() >= 4) == busy) break;
  }
  // A leap or a step to open, then steps that turn back after a leap (gap fill) or run on.
  const int openings[] = {2, 3, -2, 4, 1, -1, 2, -3};
  int direction = 1;
  for (size_t i = 0; i < m.rhythm.size(); ++i) {
    int step = 0;
    if (i == 1) {
      step = openings[rng.intBetween(0, 7)];
    } else if (i > 1) {
      int last = m.steps.back();
      if (std::abs(last) >= 2) step = last > 0 ? -1 : 1;
      else step = rng.uniform() < 0.2f ? 0 : (rng.uniform() < 0.75f ? direction : -direction);
    }
    if (step != 0) direction = step > 0 ? 1 : -1;
    m.steps.push_back(step);
  }
  return m;
}

// The eight-bar tune of one period over `chords`: motif, its answer on the next chord, a continuation to
// a half cadence; the motif again, its answer, a continuation to the full cadence on the tonic.
std::vector<TuneNote> periodTune(const Piece& p, const std::vector<int>& chords, Noise& rng, int start, bool busy) {
  const int bpb = p.beatsPerBar;
  const int lo = p.leadOctave * 7 - 3, hi = p.leadOctave * 7 + 8;
  std::vector<TuneNote> out;
  const Motif motif = makeMotif(rng, bpb, busy);
  int current = start;
  auto chordAt = [&](int bar) { return chords[static_cast<size_t>(bar) % chords.size()]; };
  auto place = [&](int bar, const Motif& m, int from) {
    int d = from;
    double t = 0.0;
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
      d += m.steps[i];
      if (strongBeat(t, bpb)) d = nearestChordTone(d, chordAt(bar), m.steps[i] <= 0);
      d = std::clamp(d, lo, hi);
      out.push_back({bar * bpb + t, m.rhythm[i], d});
      t += m.rhythm[i];
    }
    current = d;
  };
  // Moves a start degree by whole octaves into the range, leaving room for the motif to rise.
  auto fit = [&](int d) {
    while (d > hi - 3) d -= 7;
    while (d < lo) d += 7;
    return d;
  };
  // A bar that walks towards `target`, landing next to it so the cadence can step onto it.
  auto walk = [&](int bar, int target) {
    const Motif cont = makeMotif(rng, bpb, true);
    int d = current;
    double t = 0.0;
    const int n = static_cast<int>(cont.rhythm.size());
    for (int i = 0; i < n; ++i) {
      int remaining = target - d;
      int step;
      if (remaining == 0) step = (i % 2) ? 1 : -1;
      else step = (remaining > 0 ? 1 : -1) * (std::abs(remaining) > n - i + 1 ? 2 : 1);
      d = std::clamp(d + step, lo, hi);
      if (strongBeat(t, bpb) && i > 0) d = nearestChordTone(d, chordAt(bar), step > 0);
      out.push_back({bar * bpb + t, cont.rhythm[i], d});
      t += cont.rhythm[i];
    }
    current = d;
  };
  auto cadence = [&](int bar, int target) {
    const double approach = bpb == 6 ? 2.0 : 1.0;
    int from = target + (current > target ? 1 : -1);
    out.push_back({bar * bpb + 0.0, approach, std::clamp(from, lo, hi)});
    out.push_back({bar * bpb + approach, bpb - approach, target});
    current = target;
  };

  const int first = fit(nearestChordTone(start, chordAt(0)));
  place(0, motif, first);
  int shift = chordAt(1) - chordAt(0);
  while (shift > 3) shift -= 7;
  while (shift < -3) shift += 7;
  place(1, motif, fit(first + shift));
  const int half = std::clamp(nearestChordTone(current, chordAt(3)), lo, hi);
  walk(2, half);
  cadence(3, half);
  // The consequent opens as the antecedent did.
  const size_t opening = out.size();
  for (size_t i = 0; i < opening; ++i) {
    if (out[i].beat >= 2 * bpb) break;
    TuneNote n = out[i];
    n.beat += 4 * bpb;
    out.push_back(n);
    current = n.degree;
  }
  // The final chord's root in the octave nearest the tune.
  int tonic = chordAt(7) + 7 * static_cast<int>(std::lround((current - chordAt(7)) / 7.0));
  if (tonic < lo) tonic += 7;
  if (tonic > hi) tonic -= 7;
  walk(6, tonic);
  cadence(7, tonic);
  return out;
}

// The bridge: long tones on each chord's third or fifth with a pickup into every other bar.
std::vector<TuneNote> bridgeTune(const Piece& p, const std::vector<int>& chords) {
  const int bpb = p.beatsPerBar;
  std::vector<TuneNote> out;
  int current = p.leadOctave * 7 + 2;
  for (int bar = 0; bar < static_cast<int>(chords.size()); ++bar) {
    int d = nearestChordTone(current + (bar % 2 ? -1 : 1), chords[bar], bar % 2 == 0);
    if (!isChordTone(d, chords[bar]) || wrap7(d - chords[bar]) == 0) d = nearestChordTone(d + 1, chords[bar], false);
    const double held = bar % 2 ? bpb - (bpb == 6 ? 2.0 : 1.0) : bpb;
    out.push_back({static_cast<double>(bar * bpb), held, d});
    if (bar % 2) out.push_back({bar * bpb + held, bpb - held, d + 1});
    current = d;
  }
  return out;
}

// Passing notes between thirds and neighbour notes on repeated notes: the same tune, decorated.
std::vector<TuneNote> ornamented(const std::vector<TuneNote>& tune) {
  std::vector<TuneNote> out;
  for (size_t i = 0; i < tune.size(); ++i) {
    TuneNote n = tune[i];
    const TuneNote* next = i + 1 < tune.size() ? &tune[i + 1] : nullptr;
    if (next && n.length >= 1.0 && std::abs(next->beat - (n.beat + n.length)) < 1e-9) {
      int gap = next->degree - n.degree;
      if (std::abs(gap) == 2 || gap == 0) {
        TuneNote a = n, b = n;
        a.length = n.length / 2;
        b.beat = n.beat + a.length;
        b.length = n.length - a.length;
        b.degree = gap == 0 ? n.degree + 1 : n.degree + gap / 2;
        out.push_back(a);
        out.push_back(b);
        continue;
      }
    }
    out.push_back(n);
  }
  return out;
}

class Writer {
 public:
  Writer(const Piece& p, Song& song) : p_(p), song_(song) {}

  // A note, moved by octaves into its instrument's range where it falls outside.
  void note(double beat, double beats, double midi, float velocity, Instrument inst, float pan) {
    const audio_measures::PitchRange range = audio_measures::playableRange(inst);
    while (range.pitched && midi > range.high && midi - 12 >= range.low) midi -= 12;
    while (range.pitched && midi < range.low && midi + 12 <= range.high) midi += 12;
    song_.notes.push_back(Note{beat, beats, midi, velocity, inst, pan, inFigure_});
  }
  double pitch(int degree) const { return p_.key.pitch(degree); }

  // The triad of `root` voiced upwards from the root below the middle octave (k = 0, 1, 2; 3 = octave).
  double low(int root, int k) const { return pitch(wrap7(root) - 7 + 2 * k - (k == 3 ? 1 : 0)); }
  // The triad voiced close around the middle octave.
  double middle(int root, int k) const {
    int d = wrap7(root) + 2 * k;
    if (d > 4) d -= 7;
    return pitch(d);
  }
  double bass(int root, int offset = 0) const { return pitch(wrap7(root) + offset - 14); }

  // A tune on `inst`, moved by whole octaves (from `octave`) until it lies in the instrument's range, so
  // a line written for the flute's register drops whole to the horn's rather than folding note by note.
  void tune(const std::vector<TuneNote>& t, double at, Instrument inst, float velocity, int octave, float pan) {
    if (t.empty()) return;
    const audio_measures::PitchRange range = audio_measures::playableRange(inst);
    const auto extremes = std::minmax_element(t.begin(), t.end(),
                                              [](const TuneNote& a, const TuneNote& b) { return a.degree < b.degree; });
    const int lowest = extremes.first->degree, highest = extremes.second->degree;
    auto top = [&] { return pitch(highest + 7 * octave); };
    auto bottom = [&] { return pitch(lowest + 7 * octave); };
    while (range.pitched && top() > range.high && bottom() - 12 >= range.low) --octave;
    while (range.pitched && bottom() < range.low && top() + 12 <= range.high) ++octave;
    for (const TuneNote& n : t) {
      bool strong = strongBeat(std::fmod(n.beat, p_.beatsPerBar), p_.beatsPerBar);
      note(at + n.beat, n.length * 0.92, pitch(n.degree + 7 * octave), strong ? velocity : velocity * 0.85f, inst, pan);
    }
  }

  void accompanyTail(double b0, int root) {
    for (int k = 0; k < 3; ++k) note(b0, p_.beatsPerBar, middle(root, k), 0.28f, Instrument::Pad, 0.3f + 0.2f * k);
  }

  // One bar of the accompaniment figure, its notes marked as the figure's. `density` runs from 0 (a
  // bridge: thinnest) to 3 (fullest).
  void accompany(double b0, int root, int nextRoot, int barInPeriod, int density) {
    inFigure_ = true;
    figureBar(b0, root, nextRoot, barInPeriod, density);
    inFigure_ = false;
  }

 private:
  void figureBar(double b0, int root, int nextRoot, int barInPeriod, int density);

  const Piece& p_;
  Song& song_;
  bool inFigure_ = false;
};

void Writer::figureBar(double b0, int root, int nextRoot, int barInPeriod, int density) {
  const int bpb = p_.beatsPerBar;
  const Instrument acc = p_.accompaniment;
  const bool drums = p_.drums && density > 0;
  // The triad on the accompanying instrument, spread across the middle.
  auto chord = [&](double at, double beats, int r, float vel) {
    for (int k = 0; k < 3; ++k) note(at, beats, middle(r, k), vel, acc, 0.35f + 0.15f * k);
  };
  auto pad = [&](float vel) {
    for (int k = 0; k < 3; ++k) note(b0, bpb, middle(root, k), vel, Instrument::Pad, 0.3f + 0.2f * k);
  };
  switch (p_.figure) {
    case Figure::Waltz:
      note(b0, 1, bass(root, barInPeriod % 2 ? 4 : 0), 0.55f, Instrument::Bass, 0.5f);
      for (int beat = 1; beat < 3; ++beat) chord(b0 + beat, 0.6, root, beat == 1 ? 0.3f : 0.24f);
      if (density >= 2) note(b0 + 2.5, 0.5, middle(root, 2) + 12, 0.22f, Instrument::Harp, 0.7f);
      if (density == 0) pad(0.2f);
      break;
    case Figure::Alberti: {
      const int order[4] = {0, 2, 1, 2};
      for (int e = 0; e < bpb * 2; ++e)
        note(b0 + e * 0.5, 0.5, low(root, order[e % 4]) + 12, e % 2 ? 0.2f : 0.27f, acc, e % 2 ? 0.62f : 0.42f);
      if (density >= 1) note(b0, bpb, bass(root), 0.42f, Instrument::Bass, 0.5f);
      if (density >= 2 || density == 0) pad(0.16f);
      break;
    }
    case Figure::RolledChords:
      for (double half : {0.0, bpb / 2.0}) {
        for (int k = 0; k < 4; ++k)
          note(b0 + half + k * 0.07, bpb / 2.0, low(root, k) + 12, 0.3f - 0.02f * k, acc, 0.35f + 0.1f * k);
      }
      note(b0, bpb, bass(root), 0.45f, Instrument::Bass, 0.5f);
      if (density >= 2 || density == 0) pad(0.18f);
      break;
    case Figure::Hymn:
      for (int k = 0; k < 3; ++k) note(b0, bpb, middle(root, k), 0.26f, Instrument::Strings, 0.3f + 0.2f * k);
      note(b0, bpb, bass(root, 7), 0.3f, Instrument::Strings, 0.45f);
      note(b0, bpb, bass(root), 0.42f, Instrument::Bass, 0.5f);
      if (density >= 1)
        for (int e = 0; e < bpb * 3; ++e) {
          const int order[6] = {0, 1, 2, 3, 2, 1};
          note(b0 + e / 3.0, 0.4, low(root, order[e % 6]) + 12, e % 3 ? 0.17f : 0.23f, acc, 0.4f + 0.05f * (e % 6));
        }
      break;
    case Figure::Ostinato: {
      // The same figure in every bar: tonic, fifth and ninth over the moving bass.
      const int figure[8] = {7, 11, 15, 11, 14, 11, 15, 18};
      for (int e = 0; e < bpb * 2; ++e)
        note(b0 + e * 0.5, 0.5, pitch(figure[e % 8] - 7), e % 2 ? 0.22f : 0.3f, acc, e % 2 ? 0.65f : 0.4f);
      note(b0, bpb, bass(root), 0.5f, Instrument::Bass, 0.5f);
      if (density >= 2 || density == 0) pad(0.15f);
      break;
    }
    case Figure::Drone:
      note(b0, bpb, pitch(-7), 0.3f, Instrument::Strings, 0.4f);
      note(b0, bpb, pitch(-3), 0.24f, Instrument::Strings, 0.6f);
      note(b0, bpb, pitch(-14), 0.4f, Instrument::Bass, 0.5f);
      if (density >= 1) note(b0, 1, middle(root, 2) + 12, 0.24f, acc, 0.7f);
      if (density >= 2) note(b0 + bpb / 2.0, 1, middle(root, 1) + 12, 0.2f, acc, 0.3f);
      if (density != 1) pad(0.14f);
      break;
    case Figure::Pulse:
      for (int e = 0; e < bpb * 2; ++e) {
        bool accent = e == 0 || e == 3 || e == 6;
        note(b0 + e * 0.5, 0.45, low(root, 0), accent ? 0.4f : 0.26f, acc, 0.45f);
      }
      if (density >= 3) note(b0, bpb, bass(root), 0.35f, Instrument::Bass, 0.5f);
      if (density >= 2 || density == 0) pad(0.15f);
      if (drums) {
        note(b0, 0.5, 38, 0.55f, Instrument::Drum, 0.5f);
        note(b0 + 0.5, 0.5, 38, 0.35f, Instrument::Drum, 0.5f);
      }
      break;
    case Figure::Jig:
      note(b0, 2, bass(root), 0.5f, Instrument::Bass, 0.5f);
      note(b0 + 3, 2, bass(root, 4), 0.42f, Instrument::Bass, 0.5f);
      for (double at : {2.0, 5.0}) chord(b0 + at, 0.8, root, 0.24f);
      if (drums) {
        note(b0, 0.5, 43, 0.5f, Instrument::Drum, 0.5f);
        note(b0 + 3, 0.5, 62, 0.3f, Instrument::Tabor, 0.55f);
        if (density >= 2)
          for (int e = 0; e < 6; ++e) note(b0 + e, 0.25, 60, e % 3 ? 0.3f : 0.45f, Instrument::Shaker, 0.62f);
      }
      if (density == 0) pad(0.16f);
      break;
    case Figure::WalkingBass: {
      // Root, a chord tone, the fifth, then a half step into the next bar's root.
      const double target = bass(nextRoot);
      const double steps[4] = {bass(root), bass(root, barInPeriod % 2 ? 2 : 1), bass(root, 4),
                               target + (target > bass(root, 4) ? -1 : 1)};
      for (int beat = 0; beat < bpb; ++beat)
        note(b0 + beat, 0.85, steps[beat * 4 / bpb], beat == 0 ? 0.6f : 0.5f, Instrument::Bass, 0.5f);
      for (int beat = 1; beat < bpb; beat += 2)
        for (int k = 0; k < 3; ++k) note(b0 + beat, 0.4, middle(root, k), 0.22f, acc, 0.3f + 0.2f * k);
      if (density >= 2)
        for (int beat = 0; beat < bpb; ++beat) note(b0 + beat + 0.66, 0.2, 60, 0.32f, Instrument::Shaker, 0.65f);
      if (density == 0) pad(0.15f);
      break;
    }
    case Figure::Polka:
      for (int beat = 0; beat < bpb; ++beat) {
        note(b0 + beat, 0.6, bass(root, beat % 2 ? 4 : 0), 0.5f, Instrument::Bass, 0.5f);
        chord(b0 + beat + 0.5, 0.3, root, 0.22f);
      }
      if (drums) {
        note(b0, 0.5, 43, 0.5f, Instrument::Drum, 0.5f);
        note(b0 + 2, 0.5, 43, 0.4f, Instrument::Drum, 0.5f);
        if (density >= 2)
          for (int beat = 1; beat < bpb; beat += 2) note(b0 + beat, 0.3, 62, 0.35f, Instrument::Tabor, 0.55f);
      }
      if (density == 0) pad(0.16f);
      break;
    case Figure::Lullaby:
      for (int e = 0; e < bpb * 3; ++e) {
        const int rising[3] = {0, 1, 2}, falling[3] = {3, 2, 1};
        int k = (e / 3) % 2 ? falling[e % 3] : rising[e % 3];
        note(b0 + e / 3.0, 0.5, low(root, k) + 12, e % 3 ? 0.19f : 0.26f, acc, 0.35f + 0.1f * k);
      }
      note(b0, bpb, bass(root), 0.38f, Instrument::Bass, 0.5f);
      if (density >= 2 || density == 0) pad(0.15f);
      break;
    case Figure::Falling:
      // Flakes falling in triplets from the chord's top; the bar's last beat holds one flake.
      for (int e = 0; e < (bpb - 1) * 3; ++e) {
        const int down[6] = {3, 2, 1, 2, 1, 0};
        note(b0 + e / 3.0, 0.4, low(root, down[e % 6]) + 24, e % 3 ? 0.17f : 0.25f, acc, 0.7f - 0.06f * (e % 6));
      }
      note(b0 + bpb - 1, 1, low(root, 3) + 24, 0.22f, acc, 0.4f);
      for (int k = 0; k < 3; ++k) note(b0, bpb, middle(root, k), 0.2f, Instrument::Strings, 0.3f + 0.2f * k);
      if (density >= 1) note(b0, bpb, bass(root), 0.38f, Instrument::Bass, 0.5f);
      break;
    case Figure::Habanera:
      for (double half : {0.0, 2.0}) {
        note(b0 + half, 0.7, bass(root), 0.55f, Instrument::Bass, 0.5f);
        note(b0 + half + 0.75, 0.25, bass(root, 4), 0.38f, Instrument::Bass, 0.5f);
        note(b0 + half + 1.0, 0.5, bass(root, 2), 0.45f, Instrument::Bass, 0.5f);
        note(b0 + half + 1.5, 0.5, bass(root, 4), 0.42f, Instrument::Bass, 0.5f);
        chord(b0 + half + 1.0, 0.4, root, 0.22f);
      }
      if (drums) {
        note(b0, 0.3, 62, 0.35f, Instrument::Tabor, 0.55f);
        if (density >= 2) note(b0 + 2, 0.3, 62, 0.28f, Instrument::Tabor, 0.55f);
      }
      if (density == 0) pad(0.15f);
      break;
    case Figure::March:
      note(b0, 1, bass(root), 0.58f, Instrument::Bass, 0.5f);
      note(b0 + 2, 1, bass(root, 4), 0.48f, Instrument::Bass, 0.5f);
      for (double beat : {1.0, 3.0}) chord(b0 + beat, 0.45, root, 0.26f);
      if (drums) {
        note(b0, 0.5, 43, 0.55f, Instrument::Drum, 0.5f);
        note(b0 + 2, 0.5, 43, 0.45f, Instrument::Drum, 0.5f);
        if (density >= 2)
          for (double beat : {1.0, 3.0}) note(b0 + beat, 0.3, 62, 0.3f, Instrument::Tabor, 0.55f);
        if (barInPeriod % 4 == 3)
          for (int s = 0; s < 4; ++s) note(b0 + 3 + s * 0.25, 0.25, 62, 0.25f + 0.06f * s, Instrument::Tabor, 0.55f);
      }
      if (density == 0) pad(0.16f);
      break;
    case Figure::Processional:
      note(b0, bpb, pitch(-14), 0.45f, Instrument::Bass, 0.5f);
      note(b0, bpb, bass(root, 7), 0.24f, Instrument::Strings, 0.45f);
      for (auto [at, len] : {std::pair{0.0, 1.4}, std::pair{1.5, 0.45}, std::pair{2.0, 1.9}})
        chord(b0 + at, len, root, at == 1.5 ? 0.2f : 0.25f);
      if (drums) {
        note(b0, 0.5, 40, 0.5f, Instrument::Drum, 0.5f);
        note(b0 + 2, 0.5, 40, 0.4f, Instrument::Drum, 0.5f);
        if (density >= 2) note(b0 + 3.5, 0.3, 62, 0.3f, Instrument::Tabor, 0.55f);
      }
      if (density >= 2)
        for (int k = 0; k < 4; ++k)
          note(b0 + k * 0.06, 1, low(root, k) + 12, 0.22f, Instrument::Harp, 0.3f + 0.12f * k);
      break;
  }
}

// The sections' levels: the introduction and the bridge softest, a period louder on each varied repeat,
// B a little under A; spread so the loudest section is 0 dB and the softest kQuietestDb.
constexpr float kQuietestDb = -7.0f;

std::vector<Dynamic> dynamicsOf(const std::vector<Section>& form) {
  std::vector<Dynamic> out;
  for (const Section& s : form) {
    float rise = 0.0f;
    if (s.letter == 'C') rise = 0.5f;
    else if (s.letter == 'A' || s.letter == 'B')
      rise = 1.5f + std::min(s.variation, 3) - (s.letter == 'B' ? 0.5f : 0.0f);
    out.push_back({0.0, rise});
  }
  float low = out.empty() ? 0.0f : out.front().db, high = low;
  for (const Dynamic& d : out) low = std::min(low, d.db), high = std::max(high, d.db);
  for (Dynamic& d : out) d.db = high > low ? kQuietestDb * (high - d.db) / (high - low) : 0.0f;
  return out;
}

}  // namespace

std::vector<AudioRecipe> recipesOf(const std::vector<ComposedTrack>& tracks) {
  std::vector<AudioRecipe> out;
  for (const ComposedTrack& t : tracks) out.push_back({t.path, true, t.score().loop, t.render, t.revision});
  return out;
}

double formSeconds(const Piece& p) {
  int bars = 0;
  for (const Section& s : parseForm(p.form)) bars += static_cast<int>(planOf(p, s.letter).size());
  return bars * p.beatsPerBar * 60.0 / p.bpm;
}

Song compose(const Piece& p) {
  Song song;
  song.bpm = p.bpm;
  song.loop = p.loop;
  song.reverb = p.reverb;
  song.beatsPerBar = p.beatsPerBar;
  song.seed = p.seed;
  Writer w(p, song);
  Noise rng(p.seed);
  const int bpb = p.beatsPerBar;
  const int home = p.leadOctave * 7;

  // Each period's tune is written once and varied on its repeats.
  std::vector<TuneNote> tuneA, tuneB, tuneC;
  if (!p.a.empty()) tuneA = periodTune(p, p.a, rng, home + 4, rng.uniform() < 0.5f);
  if (!p.b.empty()) tuneB = periodTune(p, p.b, rng, home + 6, tuneA.size() < 4u * 8u);
  if (!p.c.empty()) tuneC = bridgeTune(p, p.c);

  double at = 0.0;
  const std::vector<Section> form = parseForm(p.form);
  song.dynamics = dynamicsOf(form);
  for (size_t si = 0; si < form.size(); ++si) {
    const Section& s = form[si];
    song.dynamics[si].beat = at;
    const std::vector<int>& chords = planOf(p, s.letter);
    const int bars = static_cast<int>(chords.size());
    // The root after this section's last bar, for figures that lead into it.
    int after = chords.front();
    if (si + 1 < form.size()) after = planOf(p, form[si + 1].letter).front();
    else if (p.loop) after = planOf(p, form.front().letter).front();
    const int density = s.letter == 'C' ? 0 : std::clamp(s.variation + 1, 1, 3);
    for (int bar = 0; bar < bars; ++bar) {
      int next = bar + 1 < bars ? chords[bar + 1] : after;
      w.accompany(at + bar * bpb, chords[bar], next, bar, s.letter == 'I' ? 1 : density);
    }
    const std::vector<TuneNote>* tune = s.letter == 'A' ? &tuneA : s.letter == 'B' ? &tuneB : nullptr;
    if (s.letter == 'C') {
      w.tune(tuneC, at, p.second, 0.5f, 0, 0.45f);
    } else if (tune) {
      const Instrument first = s.letter == 'B' ? p.second : p.lead;
      const Instrument other = s.letter == 'B' ? p.lead : p.second;
      switch (s.variation) {
        case 0:
          w.tune(*tune, at, first, 0.56f, 0, 0.55f);
          break;
        case 1: {
          // Decorated, with a second voice a third below on the longer notes.
          auto decorated = ornamented(*tune);
          w.tune(decorated, at, first, 0.56f, 0, 0.55f);
          std::vector<TuneNote> thirds;
          for (const TuneNote& n : *tune)
            if (n.length >= 1.0) thirds.push_back({n.beat, n.length, n.degree - 2});
          w.tune(thirds, at, other, 0.36f, 0, 0.38f);
          break;
        }
        case 2: {
          // The tune on the other instrument, over the chords' thirds held beneath it.
          w.tune(*tune, at, other, 0.56f, 0, 0.5f);
          std::vector<TuneNote> guide;
          for (int bar = 0; bar < bars; ++bar)
            guide.push_back(
                {static_cast<double>(bar * bpb), static_cast<double>(bpb), nearestChordTone(home - 5, chords[bar])});
          w.tune(guide, at, other == Instrument::Strings ? Instrument::Pad : Instrument::Strings, 0.3f, 0, 0.35f);
          break;
        }
        default: {
          // Fullest: the decorated tune doubled an octave below.
          auto decorated = ornamented(*tune);
          w.tune(decorated, at, first, 0.58f, 0, 0.55f);
          w.tune(*tune, at, other, 0.4f, -1, 0.42f);
          break;
        }
      }
    }
    at += bars * bpb;
  }
  song.lengthBeats = at;
  if (p.loop) {
    // A soft chord held over the last bar rings on into the first, so the music does not thin out
    // where it repeats.
    const std::vector<int>& last = planOf(p, form.back().letter);
    w.accompanyTail(at - bpb, last.back());
  }

  if (!p.loop) {
    // Close on a held tonic chord.
    for (int d : {0, 2, 4}) w.note(at, bpb * 2, w.pitch(d), 0.35f, Instrument::Pad, 0.5f);
    w.note(at, bpb * 2, w.pitch(home), 0.56f, p.lead, 0.55f);
    w.note(at, 1, w.pitch(0), 0.5f, Instrument::Harp, 0.45f);
    w.note(at, 1, w.pitch(-7), 0.5f, Instrument::Harp, 0.45f);
    w.note(at, bpb, w.pitch(-14), 0.6f, Instrument::Bass, 0.5f);
    w.note(at, 1, w.pitch(14), 0.3f, Instrument::Bell, 0.7f);
    song.lengthBeats = at + bpb * 2;
  }
  return song;
}

}  // namespace pack::audio
