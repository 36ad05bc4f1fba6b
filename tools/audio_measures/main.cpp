// qh-audio-measures PACK MANIFEST: decodes every sound and track that MANIFEST (content/manifest-audio.tsv)
// lists from the archive PACK and prints each track's length, each effect's loudness in order, each loop's
// seam against its own steps and any files that decode identically. Exits 1 when a rule fails:
//   - a looping track lasts 90 to 180 s;
//   - explosions and thunder are louder than the match chimes, which are louder than interface clicks
//     (A-weighted, and again through a small-speaker high-pass), each step by at least kOrderMarginDb;
//   - a loop joins end to start with no step or slope change beyond its own 99.9th percentile, and is no
//     quieter at the join than elsewhere;
//   - a looping track does not repeat one stretch of itself exactly (a loop of one section, not a form),
//     and, by its pitch-class profiles, plays no phrase again at one lag for half its length or more;
//   - a looping track has energy above 12 kHz (not rendered at half rate or muffled), and its sections'
//     levels (A-weighted, sections as the composer's score lays them out) differ by 5.5 to 8 dB;
//   - no two files decode to the same samples;
//   - no two composed looping tracks share one accompaniment figure (read from the composer's scores);
//   - every looping track has one integrated loudness (EBU R128, within kLoopLoudnessSpreadLu of the
//     others), the story's pieces sit at the loops' level and the jingles a little above it;
//   - every track's stereo width (side against mid energy) is -12 to -8 dB;
//   - a looping track's short-term (3 s) loudness moves: its 90th and 10th percentiles are at least
//     kShortTermSpreadMinLu apart;
//   - every instrument of the composer's scores plays within its range, and no looping track plays the
//     same notes again at one lag for more than a quarter of its beats (both read from the scores);
//   - nothing reaches full scale.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "accompaniment.h"
#include "audio/composer.h"
#include "audio_measures.h"
#include "score.h"
#include "platform/audio_decode.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"

namespace {

using namespace audio_measures;

constexpr double kMinLoopSeconds = 90.0, kMaxLoopSeconds = 180.0;
constexpr double kOrderMarginDb = 2.0;
constexpr int kClipLevel = 32700;
// Share of a looping track's energy above 12 kHz, at least (dB against its whole energy).
constexpr double kHighBandFloorDb = -50.0;
// Between a looping track's softest and loudest sections (dB).
constexpr double kSectionSpreadMinDb = 5.5, kSectionSpreadMaxDb = 8.0;

struct Entry {
  std::string path;
  bool music = false;
  bool loop = false;
};

struct Measured {
  Entry entry;
  double seconds = 0.0;
  double loudness = 0.0, speakerLoudness = 0.0;
  int peak = 0;
  std::vector<Seam> seams;
  double seamLevel = 1.0;
  std::uint64_t print = 0;
  SelfRepeat repeat;
  PhraseRepeat phrase;
  double highBand = -120.0, shortTermSpread = 0.0;
  double integrated = -120.0, width = -120.0;
  std::vector<double> sections;  // each section's level, when the track has a score with sections
};

// The frames of each section of a composed track, from its score; empty for a track without one.
std::vector<std::pair<size_t, size_t>> sectionsOf(const std::string& path, int rate) {
  for (const auto* list : {&pack::audio::screenMusic(), &pack::audio::levelMusic()})
    for (const pack::audio::ComposedTrack& t : *list) {
      if (path != t.path) continue;
      auto spans = pack::audio::sectionFrames(pack::audio::compose(t.score()));
      const double scale = static_cast<double>(rate) / pack::audio::kMusicRate;
      for (auto& [from, to] : spans) {
        from = static_cast<size_t>(std::llround(static_cast<double>(from) * scale));
        to = static_cast<size_t>(std::llround(static_cast<double>(to) * scale));
      }
      return spans;
    }
  return {};
}

// Whether `path` is one of the composer's pieces (a score with a form), not a jingle written note by note.
bool isComposedPiece(const std::string& path) {
  for (const auto* list : {&pack::audio::screenMusic(), &pack::audio::levelMusic()})
    for (const pack::audio::ComposedTrack& t : *list)
      if (path == t.path) return true;
  return false;
}

struct Score {
  std::string path;
  pack::audio::Song song;
  bool loop = false;
};

// Every piece's and jingle's notes as the composer writes them.
std::vector<Score> scores() {
  std::vector<Score> out;
  for (const auto* list : {&pack::audio::screenMusic(), &pack::audio::levelMusic()})
    for (const pack::audio::ComposedTrack& t : *list) {
      const pack::audio::Piece piece = t.score();
      out.push_back({t.path, pack::audio::compose(piece), piece.loop});
    }
  for (const pack::audio::Jingle& j : pack::audio::jingles()) out.push_back({j.path, j.song(), false});
  return out;
}

// Manifest lines: path, kind ("sound" or "music"), and "loop" in a third column for looping files.
std::vector<Entry> readManifest(const std::string& file) {
  std::ifstream in(file);
  std::vector<Entry> out;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::stringstream ss(text);
    std::string path, kind, flags;
    std::getline(ss, path, '\t');
    std::getline(ss, kind, '\t');
    std::getline(ss, flags, '\t');
    out.push_back({path, kind == "music", flags == "loop"});
  }
  return out;
}

enum class Band { Other, Loud, Chime, Click };

Band bandOf(const std::string& path) {
  auto has = [&](const char* s) { return path.find(s) != std::string::npos; };
  if (path.rfind("sounds/", 0) != 0 && path.rfind("scenes/sounds/", 0) != 0) return Band::Other;
  if (has("explosion") || has("explode") || has("thunder")) return Band::Loud;
  if (has("matchthree/chime")) return Band::Chime;
  for (const char* click : {"sounds/gui/click.ogg", "sounds/gui/rollover.ogg", "sounds/map/rollover.ogg",
                            "sounds/matchthree/select.ogg", "sounds/matchthree/deselect.ogg"})
    if (path == click) return Band::Click;
  return Band::Other;
}

const char* bandName(Band b) {
  switch (b) {
    case Band::Loud:
      return "loud";
    case Band::Chime:
      return "chime";
    case Band::Click:
      return "click";
    case Band::Other:
      break;
  }
  return "";
}

std::optional<Measured> measure(const std::string& pack, const Entry& e) {
  auto bytes = platform::readArchiveEntry(pack, e.path);
  auto audio = bytes ? platform::decodeVorbis(*bytes) : std::nullopt;
  if (!audio || audio->frames() == 0) return std::nullopt;
  Measured m;
  m.entry = e;
  m.seconds = static_cast<double>(audio->frames()) / audio->sampleRate;
  std::vector<float> f(audio->samples.size());
  for (size_t i = 0; i < f.size(); ++i) {
    f[i] = audio->samples[i] / 32768.0f;
    m.peak = std::max(m.peak, std::abs(static_cast<int>(audio->samples[i])));
  }
  if (!e.music) {
    m.loudness = loudnessDb(f, audio->channels, audio->sampleRate, false);
    m.speakerLoudness = loudnessDb(f, audio->channels, audio->sampleRate, true);
  }
  if (e.loop) {
    for (int c = 0; c < audio->channels; ++c) m.seams.push_back(seamOf(f, audio->channels, c));
    m.seamLevel = seamLevelRatio(f, audio->channels, audio->sampleRate);
  }
  if (e.music && e.loop) {
    m.repeat = selfRepeatOf(bandFramesOf(f, audio->channels, audio->sampleRate));
    m.phrase = phraseRepeatOf(pitchProfilesOf(f, audio->channels, audio->sampleRate));
    m.highBand = highBandDb(f, audio->channels, audio->sampleRate);
    m.shortTermSpread = shortTermSpread(f, audio->channels, audio->sampleRate, true);
    m.sections = spanLoudnessDb(f, audio->channels, audio->sampleRate, sectionsOf(e.path, audio->sampleRate));
  }
  if (e.music) {
    m.integrated = integratedLoudness(f, audio->channels, audio->sampleRate);
    m.width = sideToMidDb(f, audio->channels);
  }
  m.print = fingerprint(audio->samples, audio->channels, audio->sampleRate);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PACK MANIFEST\n", argv[0]);
    return 2;
  }
  const std::string pack = argv[1];
  platform::setArchivePassword(pack, platform::dataArchivePassword());
  const std::vector<Entry> entries = readManifest(argv[2]);
  if (entries.empty()) {
    std::fprintf(stderr, "%s: no entries\n", argv[2]);
    return 2;
  }

  int failures = 0;
  auto fail = [&](const std::string& what) {
    std::printf("FAIL %s\n", what.c_str());
    ++failures;
  };

  // Files are decoded and measured in parallel; the report keeps the manifest's order.
  std::vector<std::optional<Measured>> measured(entries.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < entries.size();) measured[i] = measure(pack, entries[i]);
    });
  for (auto& w : workers) w.join();
  std::vector<Measured> all;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (measured[i]) all.push_back(std::move(*measured[i]));
    else fail(entries[i].path + ": missing or not decodable");
  }

  std::printf("== tracks (seconds)\n");
  for (const Measured& m : all) {
    if (!m.entry.music) continue;
    std::printf("%-28s %7.1f  %s\n", m.entry.path.c_str(), m.seconds, m.entry.loop ? "loop" : "once");
    if (m.entry.loop && (m.seconds < kMinLoopSeconds || m.seconds > kMaxLoopSeconds))
      fail(m.entry.path + ": a looping track lasts 90 to 180 s");
  }

  std::printf("\n== effects by loudness (dB, A-weighted / through small speakers; peak dBFS)\n");
  std::vector<const Measured*> effects;
  for (const Measured& m : all)
    if (!m.entry.music) effects.push_back(&m);
  std::sort(effects.begin(), effects.end(), [](auto* a, auto* b) { return a->loudness > b->loudness; });
  for (const Measured* m : effects)
    std::printf("%6.1f %6.1f %6.1f  %-5s %s\n", m->loudness, m->speakerLoudness,
                20 * std::log10(std::max(1, m->peak) / 32768.0), bandName(bandOf(m->entry.path)),
                m->entry.path.c_str());
  for (bool speaker : {false, true}) {
    std::map<Band, std::pair<double, double>> range;  // quietest, loudest
    for (const Measured* m : effects) {
      Band b = bandOf(m->entry.path);
      if (b == Band::Other) continue;
      double v = speaker ? m->speakerLoudness : m->loudness;
      auto [it, fresh] = range.try_emplace(b, v, v);
      it->second.first = std::min(it->second.first, v);
      it->second.second = std::max(it->second.second, v);
    }
    const char* how = speaker ? " through small speakers" : "";
    if (range.size() != 3) {
      fail("the explosion, chime and click bands are not all in the manifest");
      break;
    }
    if (range[Band::Loud].first < range[Band::Chime].second + kOrderMarginDb)
      fail(std::string("explosions and thunder are not clearly louder than the chimes") + how);
    if (range[Band::Chime].first < range[Band::Click].second + kOrderMarginDb)
      fail(std::string("the chimes are not clearly louder than the interface clicks") + how);
  }
  for (const Measured& m : all)
    if (m.peak >= kClipLevel) fail(m.entry.path + ": reaches full scale");

  std::printf(
      "\n== loop seams (per channel: step at the join vs the file's 50th/99th/99.9th percentile; "
      "slope change vs its 99.9th; level at the join vs the median)\n");
  for (const Measured& m : all) {
    if (!m.entry.loop) continue;
    for (size_t c = 0; c < m.seams.size(); ++c) {
      const Seam& s = m.seams[c];
      std::printf("%-32s ch%zu step %.4f (p50 %.4f p99 %.4f p99.9 %.4f) bend %.4f (p99.9 %.4f) level %.2f\n",
                  m.entry.path.c_str(), c, s.step, s.stepP50, s.stepP99, s.stepP999, s.bend, s.bendP999, m.seamLevel);
      if (!s.smooth()) fail(m.entry.path + ": the loop's join steps or bends beyond its own samples");
    }
    if (m.seamLevel < 0.3) fail(m.entry.path + ": the loop fades at its join");
  }

  std::printf(
      "\n== forms of the looping tracks (likeness to itself at the lag where it repeats most; share of it whose "
      "phrase comes back at one lag, by pitch-class profiles)\n");
  for (const Measured& m : all) {
    if (!m.entry.music || !m.entry.loop) continue;
    std::printf("%-28s %.3f at %6.1f s  %.2f at %6.1f s\n", m.entry.path.c_str(), m.repeat.likeness,
                m.repeat.lagSeconds, m.phrase.share, m.phrase.lagSeconds);
    if (m.repeat.likeness >= kLoopedSection)
      fail(m.entry.path + ": repeats one section unchanged, a loop and not a form");
    if (m.phrase.share >= kRepeatedPhrase)
      fail(m.entry.path + ": plays one phrase again and again, a loop and not a form");
  }

  std::printf(
      "\n== spectrum and dynamics of the looping tracks (energy above 12 kHz against the whole; short-term "
      "loudness, 90th less 10th percentile of 3 s levels; each section's A-weighted level and their spread)\n");
  for (const Measured& m : all) {
    if (!m.entry.music || !m.entry.loop) continue;
    std::string levels;
    for (double l : m.sections) {
      char text[16];
      std::snprintf(text, sizeof text, " %.1f", l);
      levels += text;
    }
    const double spread = m.sections.empty() ? 0.0
                                             : *std::max_element(m.sections.begin(), m.sections.end()) -
                                                   *std::min_element(m.sections.begin(), m.sections.end());
    std::printf("%-28s above 12 kHz %6.1f dB  short-term %4.1f LU  sections%s  spread %.1f dB\n", m.entry.path.c_str(),
                m.highBand, m.shortTermSpread, levels.c_str(), spread);
    if (m.shortTermSpread < kShortTermSpreadMinLu) {
      char text[96];
      std::snprintf(text, sizeof text, ": its short-term loudness moves %.1f LU, under %.0f", m.shortTermSpread,
                    kShortTermSpreadMinLu);
      fail(m.entry.path + text);
    }
    if (m.highBand < kHighBandFloorDb) fail(m.entry.path + ": next to nothing above 12 kHz");
    if (m.sections.size() < 2) fail(m.entry.path + ": no score with sections to measure its dynamics by");
    else if (spread < kSectionSpreadMinDb || spread > kSectionSpreadMaxDb) {
      char text[96];
      std::snprintf(text, sizeof text, ": its sections' levels differ by %.1f dB, not %.1f to %.1f", spread,
                    kSectionSpreadMinDb, kSectionSpreadMaxDb);
      fail(m.entry.path + text);
    }
  }

  std::printf(
      "\n== loudness and width of the music (integrated loudness, EBU R128; against the loops' mean; side "
      "against mid energy)\n");
  double loopsMean = 0.0, loudestLoop = -120.0, softestLoop = 0.0;
  int loops = 0;
  for (const Measured& m : all) {
    if (!m.entry.music || !m.entry.loop) continue;
    loopsMean += m.integrated;
    loudestLoop = std::max(loudestLoop, m.integrated);
    softestLoop = std::min(softestLoop, m.integrated);
    ++loops;
  }
  loopsMean = loops ? loopsMean / loops : -120.0;
  for (const Measured& m : all) {
    if (!m.entry.music) continue;
    const bool piece = isComposedPiece(m.entry.path);
    const double above = m.integrated - loopsMean;
    std::printf("%-28s %6.1f LUFS %+5.1f LU  width %6.1f dB  %s\n", m.entry.path.c_str(), m.integrated, above, m.width,
                m.entry.loop ? "loop"
                : piece      ? "piece"
                             : "jingle");
    char text[128];
    if (!m.entry.loop && piece && std::fabs(above) > kLoopLoudnessSpreadLu) {
      std::snprintf(text, sizeof text, ": %+.1f LU from the loops, more than %.0f", above, kLoopLoudnessSpreadLu);
      fail(m.entry.path + text);
    }
    if (!m.entry.loop && !piece && (above < 0.0 || above > kJingleAboveLu)) {
      std::snprintf(text, sizeof text, ": a jingle %+.1f LU from the loops, not 0 to +%.0f", above, kJingleAboveLu);
      fail(m.entry.path + text);
    }
    if (m.width < kWidthMinDb || m.width > kWidthMaxDb) {
      std::snprintf(text, sizeof text, ": side to mid %.1f dB, not %.0f to %.0f", m.width, kWidthMinDb, kWidthMaxDb);
      fail(m.entry.path + text);
    }
  }
  if (loops && loudestLoop - softestLoop > kLoopLoudnessSpreadLu) {
    char text[128];
    std::snprintf(text, sizeof text, "the looping tracks' loudness spans %.1f LU (%.1f to %.1f LUFS), more than %.0f",
                  loudestLoop - softestLoop, softestLoop, loudestLoop, kLoopLoudnessSpreadLu);
    fail(text);
  }

  std::printf("\n== the scores: each instrument's lowest and highest note (MIDI); notes again at one lag\n");
  for (const auto& [path, song, loop] : scores()) {
    std::string spans;
    for (const auto& [instrument, span] : pitchSpans(song)) {
      char text[64];
      std::snprintf(text, sizeof text, " %s %.0f-%.0f", instrumentName(instrument), span.first, span.second);
      spans += text;
    }
    std::printf("%-28s%s\n", path.c_str(), spans.c_str());
    for (const auto& [instrument, span] : pitchSpans(song)) {
      const PitchRange r = playableRange(instrument);
      if (span.first < r.low || span.second > r.high) {
        char text[128];
        std::snprintf(text, sizeof text, ": %s notes from %.0f to %.0f, outside its range %.0f to %.0f",
                      instrumentName(instrument), span.first, span.second, r.low, r.high);
        fail(path + text);
      }
    }
    if (!loop) continue;
    const NoteRepeat again = noteRepeatOf(song);
    std::printf("%-28s notes again: %.0f%% of its bars at %.2f beats\n", "", 100.0 * again.share, again.lagBeats);
    if (again.share > kRepeatedNotes) {
      char text[128];
      std::snprintf(text, sizeof text, ": plays the same notes again %.2f beats later for %.0f%% of its bars",
                    again.lagBeats, 100.0 * again.share);
      fail(path + text);
    }
  }

  std::printf("\n== identical decoded audio\n");
  std::map<std::uint64_t, std::vector<std::string>> byPrint;
  for (const Measured& m : all) byPrint[m.print].push_back(m.entry.path);
  bool any = false;
  for (const auto& [print, paths] : byPrint) {
    if (paths.size() < 2) continue;
    any = true;
    std::string list;
    for (const auto& p : paths) list += " " + p;
    fail("identical audio:" + list);
  }
  if (!any) std::printf("none\n");

  std::printf("\n== accompaniment figures of the looping tracks (the most alike other one, from the scores)\n");
  std::vector<std::pair<std::string, FigurePrint>> prints;
  for (const auto* list : {&pack::audio::screenMusic(), &pack::audio::levelMusic()})
    for (const pack::audio::ComposedTrack& t : *list)
      if (const pack::audio::Piece piece = t.score(); piece.loop)
        prints.emplace_back(t.path, figurePrint(pack::audio::compose(piece)));
  for (std::size_t i = 0; i < prints.size(); ++i) {
    double most = 0;
    std::size_t with = i;
    for (std::size_t j = 0; j < prints.size(); ++j) {
      const double l = j == i ? 0 : figureLikeness(prints[i].second, prints[j].second);
      if (l > most) most = l, with = j;
    }
    std::printf("%-28s %.3f  %s\n", prints[i].first.c_str(), most, prints[with].first.c_str());
    if (most >= kTwinFigures) fail(prints[i].first + " and " + prints[with].first + " share one accompaniment figure");
  }

  std::printf("\n%zu files, %d failed rules\n", all.size(), failures);
  return failures ? 1 : 0;
}
