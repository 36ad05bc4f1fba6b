// Level files read kind by kind as the level screens read them: tLevelFrame's set-up up to and
// including the kind's Load. Load takes its lines from the data archive ("zip::data.bnk//", relative
// to the working directory, which libFuzzer's own relative paths share); here the same steps run on
// the input's lines.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/game_stats.h"
#include "services/globals.h"
#include "app/main_sequence.h"
#include "fuzz_support.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/matchthree/board.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/curse/curse_blobs.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/gears/spindles.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/mirrors/mirror_room.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/pairs/runes.h"
#include "games/puzzles/solitaire/solitaire_board.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tube_grid.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_board.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "level/level_parameters.h"
#include "level/level_types.h"

namespace fuzz {
namespace {

using Lines = std::vector<std::string>;

constexpr int kLevel = 1;
constexpr std::string_view kFileName = "leveldata/level1.bin";

// A level screen whose own check of the parameters can be called.
template <class Screen>
struct Opened : Screen {
  using Screen::checkParameters;
};

// The level's parameters as the screen's set-up reads and checks them (the frame's checks, then the
// kind's); nothing where the screen refuses the level.
template <class Screen>
std::shared_ptr<level::tLevelParameters> checkedParameters(const Opened<Screen>& screen, const Lines& lines) {
  level::tLevelInfo info;
  info.id = kLevel;
  info.name = "Fuzz";
  info.levelType = std::string(screen.kind.keyword);
  app::gameStats.levelNumber = kLevel;
  level::levelParameters = level::tLevelParameters::createFrom(lines, &info);
  const level::tLevelParameters& p = *level::levelParameters;
  try {
    if (!games::checkCommonParameters(p, screen.kind).empty()) return nullptr;
    screen.checkParameters(p);
  } catch (const level::tLevelFileError&) {
    return nullptr;
  }
  return level::levelParameters;
}

// Each reader below follows its screen's Load after the file's lines are read.

void readMatchThree(const Lines& lines) {
  for (const int mode : {app::GAMEMODE_CASUAL, app::GAMEMODE_ADVENTURE}) {
    app::globals().gameMode = mode;
    Opened<games::tMatchThree> screen;
    const auto p = checkedParameters(screen, lines);
    if (!p) return;
    const bool timeTrial = mode == app::GAMEMODE_CASUAL;
    if (timeTrial) p->gameFrame.Width = 800;
    screen.board.setParameters(p->matchThree);
    try {
      screen.board.loadSection(lines, kFileName, p->gameFrame.xOrigin + p->gameFrame.Width / 2, timeTrial ? 1 : 2);
    } catch (const level::tLevelFileError&) {
    }
  }
}

void readGears(const Lines& lines) {
  Opened<games::tGearsGame> screen;
  if (!checkedParameters(screen, lines)) return;
  try {
    gears::readGearsSection(lines, kFileName);
  } catch (const level::tLevelFileError&) {
  }
}

void readTubes(const Lines& lines) {
  Opened<tubes::tTubes> screen;
  if (!checkedParameters(screen, lines)) return;
  try {
    screen.world.grid.loadSection(lines, kFileName, screen.world.gauges);
  } catch (const level::tLevelFileError&) {
  }
}

void readSolitaire(const Lines& lines) {
  Opened<games::tSolitaireGame> screen;
  const auto p = checkedParameters(screen, lines);
  if (!p) return;
  screen.board.setParameters(p->solitaire);
  try {
    screen.board.loadSection(lines, kFileName);
  } catch (const level::tLevelFileError&) {
  }
}

void readPairs(const Lines& lines) {
  Opened<games::tPairsGame> screen;
  if (!checkedParameters(screen, lines)) return;
  try {
    games::readPairsLayout(lines, kFileName);
  } catch (const level::tLevelFileError&) {
  }
}

void readJigsaw(const Lines& lines) {
  Opened<games::tJigsaw> screen;
  if (!checkedParameters(screen, lines)) return;
  try {
    games::checkJigsawSection(lines, kFileName);
  } catch (const level::tLevelFileError&) {
  }
}

void readCurse(const Lines& lines) {
  Opened<games::tCurseGame> screen;
  if (!checkedParameters(screen, lines)) return;
  try {
    games::checkCurseSection(lines, kFileName);
  } catch (const level::tLevelFileError&) {
  }
}

void readZodiac(const Lines& lines) {
  Opened<games::tZodiacTiles> screen;
  if (!checkedParameters(screen, lines)) return;
  try {
    screen.colorList = games::readZodiacColors(lines, kFileName).colors;
  } catch (const level::tLevelFileError&) {
  }
}

void readMirror(const Lines& lines) {
  Opened<games::tMirrors> screen;
  if (!checkedParameters(screen, lines)) return;
  std::vector<games::tMirrorRoom> rooms;
  try {
    games::loadMirrorRooms(lines, rooms, kFileName);
  } catch (const level::tLevelFileError&) {
    return;
  }
  // The pack's link cache fits only the pack's rooms: the links are worked out, as for a stale cache.
  games::fitFriendsCache(nullptr, rooms);
  for (std::size_t i = 0; i < screen.grid.size(); ++i) {
    screen.grid[i].room = std::move(rooms[i]);
    screen.grid[i].effect.assign(screen.grid[i].room.List.size(), nullptr);
  }
}

struct KindReader {
  std::string_view kind;
  void (*read)(const Lines&);
};

constexpr auto kReaders = std::to_array<KindReader>({
    {"MATCHTHREE", readMatchThree},
    {"GEARS", readGears},
    {"TUBES", readTubes},
    {"SOLITAIRE", readSolitaire},
    {"PAIRS", readPairs},
    {"JIGSAW", readJigsaw},
    {"CURSE", readCurse},
    {"ZODIAC", readZodiac},
    {"MIRROR", readMirror},
});

}  // namespace

void readLevelFile(std::string_view kind, const std::uint8_t* data, std::size_t size) {
  games::registerLevelKinds();
  for (const KindReader& reader : kReaders) {
    if (reader.kind == kind) return reader.read(linesOf(data, size));
  }
  std::fprintf(stderr, "the level kind %.*s: kReaders of fuzz/level_reading.cpp has no reader of it\n",
               static_cast<int>(kind.size()), kind.data());
  std::abort();
}

}  // namespace fuzz
