// The music tracks: looping screen music composed in sections, the story's intro and ending pieces,
// and the level-end jingles.
#include "audio/audio_assets.h"
#include "audio/composer.h"

namespace pack::audio {
namespace {

// Screen music: each piece its own figure and form, 90 to 180 s before it repeats.

// Title screen: a lilting waltz in D, flute over harp.
Piece arcadia() {
  return {.key = {62, kMajor},
          .bpm = 100,
          .beatsPerBar = 3,
          .figure = Figure::Waltz,
          .a = {0, 5, 3, 4, 0, 5, 4, 0},
          .b = {3, 0, 3, 4, 5, 1, 4, 0},
          .c = {5, 3, 0, 4, 5, 3, 1, 4},
          .form = "I A0 A1 B0 B1 A2 C0 A3",
          .lead = Instrument::Flute,
          .second = Instrument::Strings,
          .seed = 1703};
}

// Pause screen: a music box over a soft broken-chord harp.
Piece pauseTune() {
  return {.key = {65, kMajor},
          .bpm = 70,
          .figure = Figure::Alberti,
          .a = {0, 5, 1, 4, 0, 5, 4, 0},
          .b = {3, 4, 2, 5, 1, 4, 4, 0},
          .c = {3, 3, 0, 0, 1, 1, 4, 4},
          .form = "A0 B0 C0 A1",
          .lead = Instrument::MusicBox,
          .second = Instrument::Flute,
          .reverb = 0.4f,
          .seed = 2291};
}

// Story intro: the title's tune told once over rolled harp chords, ending on a held chord.
Piece introTheme() {
  return {.key = {62, kMajor},
          .bpm = 84,
          .beatsPerBar = 3,
          .figure = Figure::RolledChords,
          .a = {0, 5, 3, 4, 0, 5, 4, 0},
          .form = "A0",
          .lead = Instrument::Flute,
          .loop = false,
          .seed = 1703};
}

// Ending: a hymn on strings (its pictures change up to 44 s in), told plainly then in full.
Piece endingTheme() {
  return {.key = {67, kMajor},
          .bpm = 76,
          .figure = Figure::Hymn,
          .a = {0, 4, 5, 4, 3, 0, 4, 0},
          .form = "A0 A3",
          .lead = Instrument::Strings,
          .second = Instrument::Flute,
          .loop = false,
          .reverb = 0.4f,
          .seed = 4409};
}

// World map: a Dorian journey, bells over a running music-box ostinato.
Piece frostwa() {
  return {.key = {64, kDorian},
          .bpm = 108,
          .beatsPerBar = 3,
          .figure = Figure::Ostinato,
          .a = {0, 3, 0, 4, 0, 3, 6, 0},
          .b = {6, 3, 0, 4, 6, 3, 4, 0},
          .c = {2, 3, 2, 3, 6, 6, 4, 4},
          .form = "I A0 A1 B0 B1 C0 A2 B2 A3",
          .lead = Instrument::Bell,
          .second = Instrument::Flute,
          .accompaniment = Instrument::MusicBox,
          .seed = 3307};
}

// Trophy room: a crystal music box over a held drone in A minor.
Piece frozen() {
  return {.key = {57, kMinor},
          .bpm = 84,
          .figure = Figure::Drone,
          .a = {0, 5, 3, 4, 0, 3, 4, 0},
          .b = {5, 3, 0, 4, 5, 6, 4, 0},
          .c = {0, 3, 0, 3, 5, 5, 4, 4},
          .form = "A0 B0 A1 C0 A2",
          .lead = Instrument::MusicBox,
          .second = Instrument::Strings,
          .accompaniment = Instrument::Bell,
          .reverb = 0.4f,
          .seed = 5501};
}

// The amulet lock and mirror rooms: a dark harmonic-minor pulse with a heartbeat drum.
Piece witch() {
  return {.key = {62, kHarmonicMinor},
          .bpm = 92,
          .figure = Figure::Pulse,
          .a = {0, 5, 3, 4, 0, 5, 4, 0},
          .b = {3, 0, 5, 4, 3, 1, 4, 0},
          .c = {0, 0, 5, 5, 3, 3, 4, 4},
          .form = "I A0 A1 B0 C0 A2",
          .lead = Instrument::Bell,
          .second = Instrument::Reed,
          .accompaniment = Instrument::Pizzicato,
          .drums = true,
          .seed = 6607};
}

// Level music (named by the level files' MUSICFILE) and cut-scene music (the scenes' MUSICFILE).

// The first island: a jig in six-eight, flute and fiddle over plucked chords.
Piece glade() {
  return {.key = {60, kMajor},
          .bpm = 210,
          .beatsPerBar = 6,
          .figure = Figure::Jig,
          .a = {0, 3, 0, 4, 0, 3, 4, 0},
          .b = {5, 3, 0, 4, 5, 1, 4, 0},
          .c = {3, 3, 0, 0, 1, 1, 4, 4},
          .form = "I A0 A1 B0 B1 A2 C0 B2 A3",
          .lead = Instrument::Flute,
          .second = Instrument::Strings,
          .accompaniment = Instrument::Pizzicato,
          .drums = true,
          .seed = 7103};
}

// Mystery: a clarinet creeping over a walking pizzicato bass, in a song's A A B A.
Piece mystery() {
  return {.key = {64, kMinor},
          .bpm = 80,
          .figure = Figure::WalkingBass,
          .a = {0, 3, 5, 4, 0, 3, 4, 0},
          .b = {5, 6, 0, 4, 5, 3, 4, 0},
          .c = {3, 3, 0, 0, 5, 5, 4, 4},
          .form = "A0 A1 B0 A2",
          .lead = Instrument::Reed,
          .second = Instrument::Bell,
          .accompaniment = Instrument::Pizzicato,
          .leadOctave = 0,
          .seed = 7207};
}

// The harbour: a polka for fiddle and flute.
Piece harbour() {
  return {.key = {55, kMajor},
          .bpm = 104,
          .figure = Figure::Polka,
          .a = {0, 3, 0, 4, 0, 3, 4, 0},
          .b = {3, 0, 1, 4, 3, 0, 4, 0},
          .c = {5, 2, 3, 0, 5, 2, 1, 4},
          .form = "I A0 A1 B0 B1 C0 A2",
          .lead = Instrument::Strings,
          .second = Instrument::Flute,
          .accompaniment = Instrument::Pizzicato,
          .leadOctave = 2,
          .drums = true,
          .seed = 7309};
}

// Story scenes: a flute lullaby over a rocking harp, as verse and refrain: B the verse, A the refrain.
Piece story() {
  return {.key = {58, kMajor},
          .bpm = 72,
          .figure = Figure::Lullaby,
          .a = {0, 2, 3, 4, 5, 3, 4, 0},
          .b = {3, 4, 2, 5, 3, 0, 4, 0},
          .c = {3, 3, 0, 0, 3, 1, 4, 4},
          .form = "B0 A0 B1 A1 C0 A2",
          .lead = Instrument::Flute,
          .second = Instrument::Strings,
          .leadOctave = 2,
          .reverb = 0.4f,
          .seed = 7411};
}

// Jingles: written out note by note.
Song jingle(double bpm) {
  Song s;
  s.bpm = bpm;
  s.loop = false;
  s.reverb = 0.35f;
  s.loudness = kJingleLoudness;
  return s;
}

void chord(Song& s, double beat, double beats, std::initializer_list<double> midis, Instrument inst, float vel) {
  float pan = 0.3f;
  for (double m : midis) {
    s.notes.push_back({beat, beats, m, vel, inst, pan});
    pan += 0.15f;
  }
}

Song levelWin() {
  Song s = jingle(120);
  const double up[] = {60, 64, 67, 72, 76, 79};
  for (int i = 0; i < 6; ++i) s.notes.push_back({i * 0.5, 0.5, up[i], 0.6f, Instrument::Harp, 0.4f + 0.04f * i});
  s.notes.push_back({3.0, 3.0, 84, 0.5f, Instrument::Flute, 0.55f});
  chord(s, 3.0, 3.0, {60, 64, 67}, Instrument::Pad, 0.4f);
  chord(s, 3.0, 1.0, {72, 76, 79, 84}, Instrument::Bell, 0.35f);
  s.notes.push_back({3.0, 2.0, 36, 0.6f, Instrument::Bass, 0.5f});
  s.lengthBeats = 6;
  return s;
}

Song levelFail() {
  Song s = jingle(96);
  const double down[] = {67, 65, 63, 62};
  for (int i = 0; i < 4; ++i) s.notes.push_back({i * 0.75, 0.7, down[i], 0.55f, Instrument::Flute, 0.55f});
  chord(s, 0.0, 3.0, {55, 60, 63}, Instrument::Strings, 0.3f);
  chord(s, 3.0, 3.0, {48, 55, 60, 63}, Instrument::Strings, 0.35f);
  s.notes.push_back({3.0, 3.0, 60, 0.5f, Instrument::Flute, 0.55f});
  s.notes.push_back({3.0, 2.0, 36, 0.55f, Instrument::Bass, 0.5f});
  s.lengthBeats = 6;
  return s;
}

Song casualWin() {
  Song s = jingle(132);
  const double up[] = {67, 72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 7; ++i) s.notes.push_back({i * 0.33, 0.33, up[i], 0.45f, Instrument::Bell, 0.3f + 0.06f * i});
  for (int i = 0; i < 4; ++i) s.notes.push_back({i * 0.5, 0.5, up[i] - 12, 0.5f, Instrument::Harp, 0.5f});
  chord(s, 2.5, 3.0, {60, 64, 67, 72}, Instrument::Pad, 0.4f);
  chord(s, 2.5, 1.0, {72, 76, 79}, Instrument::Harp, 0.5f);
  s.notes.push_back({2.5, 2.0, 36, 0.6f, Instrument::Bass, 0.5f});
  s.notes.push_back({2.5, 0.5, 43, 0.5f, Instrument::Drum, 0.5f});
  s.lengthBeats = 5.5;
  return s;
}

}  // namespace

const std::vector<ComposedTrack>& screenMusic() {
  static const std::vector<ComposedTrack> tracks = {
      {"music/arcadia.ogg", arcadia, renderPiece<arcadia>},
      {"music/pause.ogg", pauseTune, renderPiece<pauseTune>},
      {"music/title.ogg", introTheme, renderPiece<introTheme>},
      {"music/end.ogg", endingTheme, renderPiece<endingTheme>},
      {"music/frostwa.ogg", frostwa, renderPiece<frostwa>},
      {"music/frozen.ogg", frozen, renderPiece<frozen>},
      {"music/witch.ogg", witch, renderPiece<witch>},
      {"music/glade.ogg", glade, renderPiece<glade>},
      {"music/mystery.ogg", mystery, renderPiece<mystery>, 1},
      {"music/harbour.ogg", harbour, renderPiece<harbour>},
      {"music/story.ogg", story, renderPiece<story>, 1},
  };
  return tracks;
}

const std::vector<Jingle>& jingles() {
  static const std::vector<Jingle> all = {
      {"music/level_win.ogg", levelWin, renderJingle<levelWin>},
      {"music/level_fail.ogg", levelFail, renderJingle<levelFail>},
      {"music/casualwin.ogg", casualWin, renderJingle<casualWin>},
  };
  return all;
}

const std::vector<AudioRecipe>& musicRecipes() {
  static const std::vector<AudioRecipe> recipes = [] {
    std::vector<AudioRecipe> all = recipesOf(screenMusic());
    for (const Jingle& j : jingles()) all.push_back({j.path, true, false, j.render});
    return all;
  }();
  return recipes;
}

}  // namespace pack::audio
