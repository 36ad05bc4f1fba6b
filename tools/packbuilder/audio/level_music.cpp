// The music of the later islands of the adventure, named by their match-three level files.
#include "audio/audio_assets.h"
#include "audio/sequencer.h"

namespace pack::audio {
namespace {

const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};

// The frozen island: slow bells and a music box over strings, in B minor.
Rendered snowfall() {
  Arrangement a;
  a.key = {59, kMinor};
  a.bpm = 96;
  a.beatsPerBar = 3;
  a.chords = {0, 5, 3, 4, 0, 5, 6, 4, 5, 3, 0, 4};
  a.lead = Instrument::MusicBox;
  a.pad = Instrument::Strings;
  a.seed = 8101;
  a.reverb = 0.45f;
  return renderSong(compose(a));
}

// The marsh: a creeping Dorian tune on bells with a drum pulse.
Rendered marsh() {
  Arrangement a;
  a.key = {57, kDorian};
  a.bpm = 88;
  a.chords = {0, 3, 0, 6, 0, 3, 4, 4, 5, 3, 6, 4};
  a.lead = Instrument::Bell;
  a.drums = true;
  a.bells = false;
  a.seed = 8203;
  return renderSong(compose(a));
}

// The embers: a driving minor march on strings and drums.
Rendered ember() {
  Arrangement a;
  a.key = {52, kMinor};
  a.bpm = 120;
  a.chords = {0, 5, 6, 0, 3, 5, 6, 4, 0, 5, 3, 4};
  a.lead = Instrument::Strings;
  a.pad = Instrument::Strings;
  a.drums = true;
  a.seed = 8307;
  return renderSong(compose(a));
}

// The royal castle: a stately Mixolydian processional on flute and harp.
Rendered castle() {
  Arrangement a;
  a.key = {62, kMixolydian};
  a.bpm = 100;
  a.chords = {0, 6, 3, 0, 4, 3, 6, 0, 5, 3, 4, 4};
  a.lead = Instrument::Flute;
  a.drums = true;
  a.seed = 8411;
  return renderSong(compose(a));
}

}  // namespace

const std::vector<AudioRecipe>& levelMusicRecipes() {
  static const std::vector<AudioRecipe> recipes = {
      {"music/snowfall.ogg", true, true, snowfall},
      {"music/marsh.ogg", true, true, marsh},
      {"music/ember.ogg", true, true, ember},
      {"music/castle.ogg", true, true, castle},
  };
  return recipes;
}

}  // namespace pack::audio
