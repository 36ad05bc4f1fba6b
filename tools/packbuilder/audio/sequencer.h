#pragma once
// A small music sequencer: notes on a beat grid played by a handful of synthesised instruments, mixed to
// stereo with a reverb send. Looping songs fold everything that rings past their end back onto their start,
// so the last sample runs on into the first.
#include <cstdint>
#include <vector>

#include "audio/audio_assets.h"

namespace pack::audio {

enum class Instrument { Harp, Bell, MusicBox, Pad, Strings, Flute, Bass, Drum, Shaker, Pizzicato, Reed, Horn, Tabor };

struct Note {
  double beat = 0.0;    // start, in beats from the song's start
  double beats = 1.0;   // held length in beats (plucked and struck instruments ring on past it)
  double midi = 60.0;   // pitch as a MIDI note number
  float velocity = 0.7f;
  Instrument instrument = Instrument::Harp;
  float pan = 0.5f;     // 0 left, 1 right
  bool figure = false;  // part of the piece's accompaniment figure (the composer's marking, not heard)
};

struct Song {
  double bpm = 90.0;
  double lengthBeats = 32.0;  // the loop length; for a one-shot song, where its last note starts ringing
  bool loop = true;
  float reverb = 0.3f;        // reverb send level
  int beatsPerBar = 4;        // the bar the composer wrote it in
  std::vector<Note> notes;
};

// Renders the song as stereo at kMusicRate. A looping song lasts exactly lengthBeats; a one-shot song lasts
// until its last note has died away.
Rendered renderSong(const Song& song);

// Doubles the sample rate of interleaved audio by half-band interpolation. With `circular` the input is
// a loop and the interpolation wraps around its ends, so the result loops as seamlessly as the input.
std::vector<float> upsampleTwice(const std::vector<float>& in, int channels, bool circular);

// Scale degrees of a key: `pitch(0)` is the tonic in the middle octave.
struct Key {
  int tonic = 62;                                   // MIDI note of the tonic in the middle octave
  std::vector<int> steps = {0, 2, 4, 5, 7, 9, 11};  // the mode, in semitones above the tonic
  int pitch(int degree) const;                      // degree 0 = tonic; negative and > 6 wrap octaves
};

}  // namespace pack::audio
