// The music of the later islands of the adventure, named by their match-three level files.
#include "audio/audio_assets.h"
#include "audio/composer.h"

namespace pack::audio {
namespace {

// The frozen island: a flute and bells over music-box snowflakes falling in triplets on held strings, in
// B minor; a rondo, the tune coming back between each new strain.
Piece snowfall() {
  return {.key = {59, kMinor},
          .bpm = 96,
          .beatsPerBar = 3,
          .figure = Figure::Falling,
          .a = {0, 5, 3, 4, 0, 5, 6, 0},
          .b = {3, 0, 5, 4, 3, 6, 4, 0},
          .c = {5, 3, 0, 4, 5, 3, 1, 4},
          .form = "A0 B0 A1 C0 A2 B1 A3",
          .lead = Instrument::Flute,
          .second = Instrument::Bell,
          .accompaniment = Instrument::MusicBox,
          .reverb = 0.45f,
          .seed = 8101};
}

// The marsh: a creeping Dorian habanera, clarinet over plucks; A B A C, the bridge leading home.
Piece marsh() {
  return {.key = {57, kDorian},
          .bpm = 88,
          .figure = Figure::Habanera,
          .a = {0, 6, 3, 4, 0, 6, 3, 0},
          .b = {2, 3, 6, 4, 2, 3, 4, 0},
          .c = {0, 3, 0, 3, 6, 6, 4, 4},
          .form = "I A0 B0 A1 C0",
          .lead = Instrument::Reed,
          .second = Instrument::Bell,
          .accompaniment = Instrument::Pizzicato,
          .drums = true,
          .seed = 8203};
}

// The embers: a driving minor march, strings and horns over drums.
Piece ember() {
  return {.key = {52, kMinor},
          .bpm = 120,
          .figure = Figure::March,
          .a = {0, 5, 6, 4, 0, 5, 4, 0},
          .b = {3, 0, 3, 4, 5, 6, 4, 0},
          .c = {0, 0, 5, 5, 3, 3, 4, 4},
          .form = "I A0 A1 B0 B1 C0 A2 A3",
          .lead = Instrument::Strings,
          .second = Instrument::Horn,
          .accompaniment = Instrument::Pizzicato,
          .leadOctave = 2,
          .drums = true,
          .seed = 8307};
}

// The royal castle: a stately Mixolydian processional, flute and horns.
Piece castle() {
  return {.key = {62, kMixolydian},
          .bpm = 100,
          .figure = Figure::Processional,
          .a = {0, 6, 3, 4, 0, 6, 3, 0},
          .b = {3, 0, 6, 4, 3, 6, 4, 0},
          .c = {0, 6, 0, 6, 3, 3, 4, 4},
          .form = "I A0 A1 B0 C0 A2 A3",
          .lead = Instrument::Flute,
          .second = Instrument::Horn,
          .accompaniment = Instrument::Horn,
          .drums = true,
          .seed = 8411};
}

}  // namespace

const std::vector<ComposedTrack>& levelMusic() {
  static const std::vector<ComposedTrack> tracks = {
      {"music/snowfall.ogg", snowfall, renderPiece<snowfall>, 2},
      {"music/marsh.ogg", marsh, renderPiece<marsh>, 1},
      {"music/ember.ogg", ember, renderPiece<ember>},
      {"music/castle.ogg", castle, renderPiece<castle>},
  };
  return tracks;
}

const std::vector<AudioRecipe>& levelMusicRecipes() {
  static const std::vector<AudioRecipe> recipes = recipesOf(levelMusic());
  return recipes;
}

}  // namespace pack::audio
