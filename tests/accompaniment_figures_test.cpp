// The measures of tools/audio_measures that read the composer's scores. The accompaniment figure: a track
// rewritten on another track's figure is caught as its twin, whatever key, chords, tempo and form it
// keeps, and the shipped looping tracks (the islands', the map's and the screens') each play their own
// figure. The instruments' ranges: every note of every piece and jingle lies within its instrument's.
// Repeated notes: a loop that plays one phrase over and over is caught, and no shipped loop plays the
// same notes again at one lag for more than a quarter of its bars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../tools/audio_measures/accompaniment.h"
#include "../tools/audio_measures/score.h"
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

TEST(PackAudioMeasures, EveryInstrumentPlaysWithinItsRange) {
  std::vector<std::pair<std::string, Song>> songs;
  for (const ComposedTrack& t : composedTracks()) songs.emplace_back(t.path, compose(t.score()));
  for (const Jingle& j : jingles()) songs.emplace_back(j.path, j.song());
  for (const auto& [path, song] : songs) {
    Song outside;
    outside.notes = audio_measures::notesOutOfRange(song);
    for (const auto& [instrument, span] : audio_measures::pitchSpans(outside))
      ADD_FAILURE() << path << ": " << audio_measures::instrumentName(instrument) << " notes out of range, from "
                    << span.first << " to " << span.second;
  }
}

TEST(PackAudioMeasures, NotesOutOfRangeAreFoundAndDrumsHaveNone) {
  Song song;
  song.notes = {{0, 1, 96, 0.5f, Instrument::Flute, 0.5f},   // C7: the flute's top
                {1, 1, 103, 0.5f, Instrument::Flute, 0.5f},  // G7, 3.1 kHz: above it
                {2, 1, 59, 0.5f, Instrument::Flute, 0.5f},   // B3: below it
                {0, 1, 79, 0.5f, Instrument::Horn, 0.5f},    // G5: above the horn's F5
                {0, 1, 20, 0.5f, Instrument::Drum, 0.5f}};
  const auto out = audio_measures::notesOutOfRange(song);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].midi, 103);
  EXPECT_EQ(out[1].midi, 59);
  EXPECT_EQ(out[2].instrument, Instrument::Horn);
  const auto spans = audio_measures::pitchSpans(song);
  EXPECT_EQ(spans.at(Instrument::Flute), std::make_pair(59.0, 103.0));
  EXPECT_EQ(spans.count(Instrument::Drum), 0u);
}

TEST(PackAudioMeasures, ALoopOfOnePhraseIsCaughtFromItsNotes) {
  // The map's track replaced by its first 8 seconds played over and over for its whole length.
  const ComposedTrack* map = nullptr;
  for (const ComposedTrack& t : screenMusic())
    if (std::string(t.path) == "music/frostwa.ogg") map = &t;
  ASSERT_TRUE(map);
  const Song written = compose(map->score());
  const double phrase = 8.0 * written.bpm / 60.0;  // beats
  Song looped = written;
  looped.notes.clear();
  for (double at = 0; at < written.lengthBeats; at += phrase)
    for (const Note& n : written.notes)
      if (n.beat < phrase && at + n.beat < written.lengthBeats) {
        looped.notes.push_back(n);
        looped.notes.back().beat += at;
      }
  const auto repeat = audio_measures::noteRepeatOf(looped);
  EXPECT_GT(repeat.share, audio_measures::kRepeatedNotes);
  EXPECT_GT(repeat.share, 0.9);
  EXPECT_NEAR(std::fmod(repeat.lagBeats + 0.01, phrase), 0.01, 0.02) << repeat.lagBeats;
  // The track as written: its sections come back varied.
  EXPECT_LE(audio_measures::noteRepeatOf(written).share, audio_measures::kRepeatedNotes);
}

TEST(PackAudioMeasures, NoShippedLoopPlaysTheSameNotesForAQuarterOfItsBars) {
  for (const ComposedTrack& t : loopingTracks()) {
    const auto repeat = audio_measures::noteRepeatOf(compose(t.score()));
    EXPECT_LE(repeat.share, audio_measures::kRepeatedNotes)
        << t.path << " plays the same notes again " << repeat.lagBeats << " beats later";
  }
}

}  // namespace
