// The accompaniment-figure measure of tools/audio_measures, read from the composer's scores: a track
// rewritten on another track's figure is caught as its twin, whatever key, chords, tempo and form it
// keeps, and the shipped looping tracks (the islands', the map's and the screens') each play their own
// figure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tools/audio_measures/accompaniment.h"
#include "audio/composer.h"

namespace {

using namespace pack::audio;
using audio_measures::figureLikeness;
using audio_measures::figurePrint;
using audio_measures::kTwinFigures;

std::vector<ComposedTrack> composedTracks() {
  std::vector<ComposedTrack> all = screenMusic();
  all.insert(all.end(), levelMusic().begin(), levelMusic().end());
  return all;
}

std::vector<ComposedTrack> loopingTracks() {
  std::vector<ComposedTrack> loops;
  for (const ComposedTrack& t : composedTracks())
    if (t.score().loop) loops.push_back(t);
  return loops;
}

TEST(PackAudioMeasures, ALoopRewrittenOnAnotherLoopsFigureIsCaughtAsItsTwin) {
  const auto tracks = loopingTracks();
  ASSERT_GE(tracks.size(), 10u);
  for (const ComposedTrack& model : tracks) {
    const Piece figure = model.score();
    const auto print = figurePrint(compose(figure));
    for (const ComposedTrack& other : tracks) {
      Piece twin = other.score();
      if (twin.figure == figure.figure) continue;
      // The other track's key, chords, tempo, form, tune and instruments, on the model's figure, metre
      // and drums.
      twin.figure = figure.figure;
      twin.beatsPerBar = figure.beatsPerBar;
      twin.drums = figure.drums;
      SCOPED_TRACE(std::string(model.path) + " planted in " + other.path);
      EXPECT_GE(figureLikeness(print, figurePrint(compose(twin))), kTwinFigures);
    }
  }
}

TEST(PackAudioMeasures, TheShippedLoopsEachPlayTheirOwnFigure) {
  const auto tracks = loopingTracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const auto print = figurePrint(compose(tracks[i].score()));
    for (std::size_t j = i + 1; j < tracks.size(); ++j) {
      SCOPED_TRACE(std::string(tracks[i].path) + " and " + tracks[j].path);
      EXPECT_LT(figureLikeness(print, figurePrint(compose(tracks[j].score()))), kTwinFigures);
    }
  }
}

TEST(PackAudioMeasures, AFigurePrintCountsOnlyTheFiguresNotesByPlaceInTheBar) {
  Song song;
  song.beatsPerBar = 3;
  // Bar 0: bass on one, chords on two and three; the tune's note is not the figure's.
  song.notes = {{0, 1, 40, 0.5f, Instrument::Bass, 0.5f, true},
                {1, 0.6, 47, 0.3f, Instrument::Harp, 0.5f, true},
                {2, 0.6, 52, 0.3f, Instrument::Harp, 0.5f, true},
                {0.5, 1, 76, 0.6f, Instrument::Flute, 0.5f, false}};
  Song moved = song;  // the same bar a fourth higher, twice as slow in beats
  moved.beatsPerBar = 6;
  for (Note& n : moved.notes) n.beat *= 2, n.midi += 5;
  EXPECT_NEAR(figureLikeness(figurePrint(song), figurePrint(moved)), 1.0, 1e-9);
  Song offbeat = song;  // the chords moved off the beats
  for (Note& n : offbeat.notes)
    if (n.instrument == Instrument::Harp) n.beat += 0.5;
  EXPECT_LT(figureLikeness(figurePrint(song), figurePrint(offbeat)), 0.5);
  EXPECT_EQ(figureLikeness(figurePrint(song), figurePrint(Song{})), 0.0);
}

}  // namespace
