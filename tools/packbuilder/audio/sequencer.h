#pragma once
// A small music sequencer: notes on a beat grid played by a handful of synthesised instruments, mixed to
// stereo with a reverb send. Looping songs fold everything that rings past their end back onto their start,
// so the last sample runs on into the first.
#include <cstdint>
#include <vector>

#include "audio/audio_assets.h"

namespace pack::audio {

enum class Instrument { Harp, Bell, MusicBox, Pad, Strings, Flute, Bass, Drum, Shaker };

struct Note {
  double beat = 0.0;    // start, in beats from the song's start
  double beats = 1.0;   // held length in beats (plucked and struck instruments ring on past it)
  double midi = 60.0;   // pitch as a MIDI note number
  float velocity = 0.7f;
  Instrument instrument = Instrument::Harp;
  float pan = 0.5f;     // 0 left, 1 right
};

struct Song {
  double bpm = 90.0;
  double lengthBeats = 32.0;  // the loop length; for a one-shot song, where its last note starts ringing
  bool loop = true;
  float reverb = 0.3f;        // reverb send level
  std::vector<Note> notes;
};

// Renders the song as stereo at kMusicRate. A looping song lasts exactly lengthBeats; a one-shot song lasts
// until its last note has died away.
Rendered renderSong(const Song& song);

// Doubles the sample rate of interleaved audio by half-band interpolation. With `circular` the input is
// a loop and the interpolation wraps around its ends, so the result loops as seamlessly as the input.
std::vector<float> upsampleTwice(const std::vector<float>& in, int channels, bool circular);

// Scale-degree helpers and a seeded composer for the game's tracks.
struct Key {
  int tonic = 62;                                   // MIDI note of the tonic in the middle octave
  std::vector<int> steps = {0, 2, 4, 5, 7, 9, 11};  // the mode, in semitones above the tonic
  int pitch(int degree) const;                      // degree 0 = tonic; negative and > 6 wrap octaves
};

struct Arrangement {
  Key key;
  double bpm = 90.0;
  int beatsPerBar = 4;
  std::vector<int> chords;  // chord root degree per bar (triads within the key)
  Instrument lead = Instrument::Flute;
  Instrument arp = Instrument::Harp;
  Instrument pad = Instrument::Pad;
  bool bass = true;
  bool drums = false;
  bool bells = true;        // a high bell on chord tones now and then
  float leadVelocity = 0.55f;
  int leadOctave = 1;       // melody range relative to the key's middle octave
  int leadFromBar = 0;      // bars of introduction before the melody starts
  std::uint32_t seed = 1;
  bool loop = true;
  float reverb = 0.3f;
};

// Writes accompaniment and a phrase-structured melody over the chords. A one-shot arrangement ends with a
// held tonic chord after its last bar.
Song compose(const Arrangement& arrangement);

}  // namespace pack::audio
