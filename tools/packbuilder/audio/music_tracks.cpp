// The music tracks: looping screen music composed over chord plans, the story's intro and ending pieces,
// and the level-end jingles.
#include "audio/audio_assets.h"
#include "audio/sequencer.h"

namespace pack::audio {
namespace {

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

Rendered composed(const Arrangement& a) { return renderSong(compose(a)); }

// Title screen: a lilting harp waltz in D with a flute tune.
Rendered arcadia() {
  Arrangement a;
  a.key = {62, kMajor};
  a.bpm = 100;
  a.beatsPerBar = 3;
  a.chords = {0, 4, 5, 3, 0, 3, 4, 4, 5, 3, 0, 4, 3, 4, 0, 4};
  a.lead = Instrument::Flute;
  a.seed = 1703;
  return composed(a);
}

// Pause screen: a quiet music box over soft pads.
Rendered pauseTune() {
  Arrangement a;
  a.key = {65, kMajor};
  a.bpm = 70;
  a.chords = {0, 5, 3, 4, 0, 5, 1, 4};
  a.lead = Instrument::MusicBox;
  a.bells = false;
  a.leadVelocity = 0.5f;
  a.seed = 2291;
  a.reverb = 0.4f;
  return composed(a);
}

// Story intro: the title's tune told once, ending on a held chord.
Rendered introTheme() {
  Arrangement a;
  a.key = {62, kMajor};
  a.bpm = 84;
  a.chords = {0, 4, 5, 3, 1, 4};
  a.lead = Instrument::Flute;
  a.pad = Instrument::Strings;
  a.leadFromBar = 1;
  a.loop = false;
  a.seed = 1703;
  return composed(a);
}

// Ending: a longer strings piece (its pictures change up to 44 s in), ending on a held chord.
Rendered endingTheme() {
  Arrangement a;
  a.key = {67, kMajor};
  a.bpm = 76;
  a.chords = {0, 4, 5, 2, 3, 0, 3, 4, 0, 4, 5, 2, 3, 0, 1, 4};
  a.lead = Instrument::Strings;
  a.leadFromBar = 2;
  a.loop = false;
  a.seed = 4409;
  a.reverb = 0.4f;
  return composed(a);
}

// World map: a frosty Dorian waltz of bells and harp.
Rendered frostwa() {
  Arrangement a;
  a.key = {64, kDorian};
  a.bpm = 108;
  a.beatsPerBar = 3;
  a.chords = {0, 3, 0, 6, 0, 3, 6, 4, 2, 3, 0, 6, 3, 6, 4, 4};
  a.lead = Instrument::Bell;
  a.bells = false;
  a.leadVelocity = 0.5f;
  a.seed = 3307;
  return composed(a);
}

// Trophy room: crystal music box in A minor.
Rendered frozen() {
  Arrangement a;
  a.key = {57, kMinor};
  a.bpm = 84;
  a.chords = {0, 5, 2, 6, 0, 3, 4, 4};
  a.lead = Instrument::MusicBox;
  a.seed = 5501;
  a.reverb = 0.4f;
  return composed(a);
}

// The amulet lock and mirror rooms: a dark harmonic-minor piece with a drum pulse.
Rendered witch() {
  Arrangement a;
  a.key = {62, kHarmonicMinor};
  a.bpm = 92;
  a.chords = {0, 3, 4, 0, 5, 3, 4, 4, 0, 5, 1, 4};
  a.lead = Instrument::Bell;
  a.pad = Instrument::Strings;
  a.drums = true;
  a.bells = false;
  a.seed = 6607;
  return composed(a);
}

// Level music (named by the level files' MUSICFILE) and cut-scene music (the scenes' MUSICFILE).
Rendered glade() {
  Arrangement a;
  a.key = {60, kMajor};
  a.bpm = 112;
  a.beatsPerBar = 3;
  a.chords = {0, 3, 4, 0, 5, 3, 1, 4, 0, 3, 4, 5, 3, 4, 0, 4};
  a.lead = Instrument::Flute;
  a.drums = true;
  a.seed = 7103;
  return composed(a);
}

Rendered mystery() {
  Arrangement a;
  a.key = {64, kMinor};
  a.bpm = 80;
  a.chords = {0, 5, 3, 4, 0, 5, 6, 4, 5, 6, 0, 4};
  a.lead = Instrument::Bell;
  a.pad = Instrument::Strings;
  a.bells = false;
  a.seed = 7207;
  return composed(a);
}

Rendered harbour() {
  Arrangement a;
  a.key = {55, kMajor};
  a.bpm = 104;
  a.chords = {0, 3, 0, 4, 5, 3, 0, 4, 3, 4, 5, 4};
  a.lead = Instrument::Strings;
  a.drums = true;
  a.seed = 7309;
  return composed(a);
}

Rendered story() {
  Arrangement a;
  a.key = {58, kMajor};
  a.bpm = 72;
  a.chords = {0, 5, 3, 4, 0, 5, 1, 4};
  a.lead = Instrument::Flute;
  a.seed = 7411;
  a.reverb = 0.4f;
  return composed(a);
}

// Jingles: written out note by note.
Song jingle(double bpm) {
  Song s;
  s.bpm = bpm;
  s.loop = false;
  s.reverb = 0.35f;
  return s;
}

void chord(Song& s, double beat, double beats, std::initializer_list<double> midis, Instrument inst, float vel) {
  float pan = 0.3f;
  for (double m : midis) {
    s.notes.push_back({beat, beats, m, vel, inst, pan});
    pan += 0.15f;
  }
}

Rendered levelWin() {
  Song s = jingle(120);
  const double up[] = {60, 64, 67, 72, 76, 79};
  for (int i = 0; i < 6; ++i) s.notes.push_back({i * 0.5, 0.5, up[i], 0.6f, Instrument::Harp, 0.4f + 0.04f * i});
  s.notes.push_back({3.0, 3.0, 84, 0.5f, Instrument::Flute, 0.55f});
  chord(s, 3.0, 3.0, {60, 64, 67}, Instrument::Pad, 0.4f);
  chord(s, 3.0, 1.0, {72, 76, 79, 84}, Instrument::Bell, 0.35f);
  s.notes.push_back({3.0, 2.0, 36, 0.6f, Instrument::Bass, 0.5f});
  s.lengthBeats = 6;
  return renderSong(s);
}

Rendered levelFail() {
  Song s = jingle(96);
  const double down[] = {67, 65, 63, 62};
  for (int i = 0; i < 4; ++i) s.notes.push_back({i * 0.75, 0.7, down[i], 0.55f, Instrument::Flute, 0.55f});
  chord(s, 0.0, 3.0, {55, 60, 63}, Instrument::Strings, 0.3f);
  chord(s, 3.0, 3.0, {48, 55, 60, 63}, Instrument::Strings, 0.35f);
  s.notes.push_back({3.0, 3.0, 60, 0.5f, Instrument::Flute, 0.55f});
  s.notes.push_back({3.0, 2.0, 36, 0.55f, Instrument::Bass, 0.5f});
  s.lengthBeats = 6;
  return renderSong(s);
}

Rendered casualWin() {
  Song s = jingle(132);
  const double up[] = {67, 72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 7; ++i) s.notes.push_back({i * 0.33, 0.33, up[i], 0.45f, Instrument::Bell, 0.3f + 0.06f * i});
  for (int i = 0; i < 4; ++i) s.notes.push_back({i * 0.5, 0.5, up[i] - 12, 0.5f, Instrument::Harp, 0.5f});
  chord(s, 2.5, 3.0, {60, 64, 67, 72}, Instrument::Pad, 0.4f);
  chord(s, 2.5, 1.0, {72, 76, 79}, Instrument::Harp, 0.5f);
  s.notes.push_back({2.5, 2.0, 36, 0.6f, Instrument::Bass, 0.5f});
  s.notes.push_back({2.5, 0.5, 43, 0.5f, Instrument::Drum, 0.5f});
  s.lengthBeats = 5.5;
  return renderSong(s);
}

}  // namespace

const std::vector<AudioRecipe>& musicRecipes() {
  static const std::vector<AudioRecipe> recipes = {
      {"music/arcadia.ogg", true, true, arcadia},
      {"music/pause.ogg", true, true, pauseTune},
      {"music/title.ogg", true, false, introTheme},
      {"music/end.ogg", true, false, endingTheme},
      {"music/frostwa.ogg", true, true, frostwa},
      {"music/frozen.ogg", true, true, frozen},
      {"music/witch.ogg", true, true, witch},
      {"music/level_win.ogg", true, false, levelWin},
      {"music/level_fail.ogg", true, false, levelFail},
      {"music/casualwin.ogg", true, false, casualWin},
      {"music/glade.ogg", true, true, glade},
      {"music/mystery.ogg", true, true, mystery},
      {"music/harbour.ogg", true, true, harbour},
      {"music/story.ogg", true, true, story},
  };
  return recipes;
}

}  // namespace pack::audio
