#pragma once
// A small music sequencer: notes on a beat grid played by synthesised instruments (plucked strings, FM
// bells, bowed and blown voices, drums), performed with a seeded human looseness of time and touch, held
// at each section's written level and mixed to stereo through a hall reverb. Looping songs fold everything
// that rings past their end back onto their start, so the last sample runs on into the first.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "audio/audio_assets.h"

namespace pack::audio {

enum class Instrument { Harp, Bell, MusicBox, Pad, Strings, Flute, Bass, Drum, Shaker, Pizzicato, Reed, Horn, Tabor };

struct Note {
  double beat = 0.0;   // start, in beats from the song's start
  double beats = 1.0;  // held length in beats (plucked and struck instruments ring on past it)
  double midi = 60.0;  // pitch as a MIDI note number
  float velocity = 0.7f;
  Instrument instrument = Instrument::Harp;
  float pan = 0.5f;     // 0 left, 1 right
  bool figure = false;  // part of the piece's accompaniment figure (the composer's marking, not heard)
};

// A section's level from its first beat on, in dB against the song's loudest section.
struct Dynamic {
  double beat = 0.0;
  float db = 0.0f;
};

// The integrated loudness (LUFS, EBU R128) every piece is mastered to; jingles sit a little above it.
constexpr float kMusicLoudness = -19.0f;
constexpr float kJingleLoudness = kMusicLoudness + 2.0f;
// Stereo width every piece is mastered to: side against mid energy (dB).
constexpr float kMusicWidthDb = -10.0f;
// The highest sample magnitude a rendered song reaches.
constexpr float kMusicCeiling = 0.85f;

struct Song {
  double bpm = 90.0;
  double lengthBeats = 32.0;  // the loop length; for a one-shot song, where its last note starts ringing
  bool loop = true;
  float reverb = 0.3f;              // reverb send level
  int beatsPerBar = 4;              // the bar the composer wrote it in
  std::uint32_t seed = 1;           // the performance's looseness of time and touch
  float loudness = kMusicLoudness;  // integrated loudness it is mastered to (LUFS)
  std::vector<Note> notes;
  // Sections' levels in beat order; with two or more the renderer holds each section at its level (the
  // mix measured per section, A-weighted), moving between them over a beat either side of the change.
  std::vector<Dynamic> dynamics;
};

// Renders the song as stereo at kMusicRate. A looping song lasts exactly lengthBeats; a one-shot song lasts
// until its last note has died away. It is mastered to the song's loudness and kMusicWidthDb, its peaks
// held under kMusicCeiling by a limiter (round the loop for a looping song). The same song renders the
// same samples on every run.
Rendered renderSong(const Song& song);

// The frames [from, to) of each of the song's dynamics sections as `renderSong` lays them out (a looping
// song's last section ends at the loop's end, a one-shot song's at lengthBeats).
std::vector<std::pair<size_t, size_t>> sectionFrames(const Song& song);

// Scale degrees of a key: `pitch(0)` is the tonic in the middle octave.
struct Key {
  int tonic = 62;                                   // MIDI note of the tonic in the middle octave
  std::vector<int> steps = {0, 2, 4, 5, 7, 9, 11};  // the mode, in semitones above the tonic
  int pitch(int degree) const;                      // degree 0 = tonic; negative and > 6 wrap octaves
};

}  // namespace pack::audio
