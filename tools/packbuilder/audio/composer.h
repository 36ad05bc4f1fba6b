#pragma once
// The composer of the game's pieces. A piece is a form of eight-bar periods (A, B, C) over hand-written
// chord plans; each period's tune is built once from motifs (a motif, its answer moved to the next chord,
// a continuation and a cadence: half in the middle of the period, full at its end) and comes back varied
// on every repeat (passing notes, a second voice, another instrument or octave). Under it plays the piece's
// own accompaniment figure.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/sequencer.h"

namespace pack::audio {

// Modes, in semitones above the tonic.
inline const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
inline const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
inline const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
inline const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
inline const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};

// Accompaniment figures, one a piece.
enum class Figure {
  Waltz,         // bass on one, a short chord on two and three
  Alberti,       // low-high-middle-high broken chord in eighths
  RolledChords,  // a harp chord spread upwards on each half bar
  Hymn,          // held four-part chords with a slow triplet arpeggio
  Ostinato,      // one bar's running figure kept over changing roots
  Drone,         // tonic and fifth held throughout, bells on the chord
  Pulse,         // repeated low eighths on the root with a heartbeat drum
  Jig,           // six-eight: bass on one and four, chords on three and six
  WalkingBass,   // a quarter-note bass stepping to the next chord, chords on two and four
  Polka,         // root-fifth bass on the beats, chords on the off-beats
  Lullaby,       // rocking arpeggio in triplets
  Falling,       // broken chords falling from high to low, over held strings
  Habanera,      // dotted habanera bass with off-beat plucks
  March,         // bass on one and three, chords on two and four, drum rolls into phrases
  Processional,  // held low pedal, dotted brass chords, drums on the beats
};

struct Piece {
  Key key;
  double bpm = 90.0;
  int beatsPerBar = 4;  // 3, 4 or 6 (six-eight counted in eighths)
  Figure figure = Figure::Waltz;
  // Chord roots (key degrees) of the eight-bar periods; B and C may be empty when the form has none.
  std::vector<int> a = {}, b = {}, c = {};
  // The form: period letters with a variation digit each, e.g. "A0 A1 B0 A2"; "I" is two bars of
  // accompaniment alone on the tonic.
  std::string form = "A0 A1 B0 A2";
  Instrument lead = Instrument::Flute;
  Instrument second = Instrument::Strings;  // B's tune, the counter voice and the varied repeats
  Instrument accompaniment = Instrument::Harp;
  int leadOctave = 1;  // the tune's middle relative to the key's middle octave
  bool drums = false;
  bool loop = true;  // else the piece ends on a held tonic chord
  float reverb = 0.3f;
  std::uint32_t seed = 1;
};

Song compose(const Piece& piece);

// The piece's length in seconds as `compose` lays it out (one-shot pieces without their closing chord).
double formSeconds(const Piece& piece);

// A composed track: its archive entry, its score and its renderer (`renderPiece<score>`).
struct ComposedTrack {
  const char* path;
  Piece (*score)();
  Rendered (*render)();
  int revision = 0;  // as AudioRecipe::revision
};
template <Piece (*score)()>
Rendered renderPiece() {
  return renderSong(compose(score()));
}

// The composed screen and cut-scene music (music_tracks.cpp) and the later islands' level music
// (level_music.cpp).
const std::vector<ComposedTrack>& screenMusic();
const std::vector<ComposedTrack>& levelMusic();
// The level-end jingles, written note by note.
struct Jingle {
  const char* path;
  Song (*song)();
  Rendered (*render)();
};
template <Song (*song)()>
Rendered renderJingle() {
  return renderSong(song());
}
const std::vector<Jingle>& jingles();
// Their recipes for the pack, looping as their scores do.
std::vector<AudioRecipe> recipesOf(const std::vector<ComposedTrack>& tracks);

}  // namespace pack::audio
