#include "app/game.h"

#include <algorithm>
#include <cstdio>

#include "app/game_stats.h"
#include "app/globals.h"
#include "app/main_sequence.h"
#include "app/player.h"
#include "app/player_profiles.h"
#include "app/screens.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "level/best_times.h"
#include "platform/text.h"
#include "ui/app_terminator.h"

namespace app {
namespace {

// Signs in the named player (made when missing) at `level` of the adventure.
bool signInTestPlayer(const RunOptions& options) {
  bool signedIn = false;
  for (const tCachedPlayer& entry : playerProfiles->list) {
    if (entry.name == options.testPlayer) signedIn = playerProfiles->loadCurrentPlayer(entry.name, entry.filename);
  }
  if (!signedIn) signedIn = playerProfiles->addPlayer(options.testPlayer);
  if (!signedIn || !currentPlayer) {
    std::fprintf(stderr, "Quillhaven: Glimmerlore: the test player \"%s\" cannot be signed in.\n",
                 options.testPlayer.c_str());
    return false;
  }
  if (options.startLevel > 0) currentPlayer->level = options.startLevel;
  currentPlayer->isTimed = options.relaxedPlay ? 0 : 1;
  if (options.potions >= 0)
    for (int i = 0; i < 9; ++i) currentPlayer->spellcasts[static_cast<std::size_t>(i)] = options.potions;
  playerProfiles->savePlayer(*currentPlayer);
  gameStats.levelNumber = currentPlayer->level;
  globals().gameMode = GAMEMODE_ADVENTURE;
  if (options.casualLevel > 0) {
    globals().gameMode = GAMEMODE_CASUAL;
    currentPlayer->lastCasualLevelPlayed = options.casualLevel;
    currentPlayer->highestCasualLevel = std::max(currentPlayer->highestCasualLevel, options.casualLevel);
  }
  return true;
}

// The adventure level whose file time-trial level `casualLevel` plays ("level<N>.bin"), or 0.
int casualLevelFile(int casualLevel) {
  if (!level::highScoreHandler || !level::highScoreHandler->levelCache) return 0;
  const level::tCasualLevel* entry = level::highScoreHandler->levelCache->find(casualLevel);
  if (!entry || entry->filename.rfind("level", 0) != 0) return 0;
  return platform::stringToInt(entry->filename.substr(5));
}

}  // namespace

std::optional<int> runLevel(const RunOptions& given, ScreenFactory& factory) {
  GameSession session(given);
  GameSequenceServices services;
  startUp(session, factory, services, false);
  RunOptions options = given;
  if (options.casualLevel > 0) {
    options.startLevel = casualLevelFile(options.casualLevel);
    if (options.startLevel == 0) {
      std::fprintf(stderr, "Quillhaven: Glimmerlore: there is no time-trial level %d.\n", options.casualLevel);
      return std::nullopt;
    }
  }
  if (options.startLevel < 1 || options.startLevel > LEVEL_COUNT) {
    std::fprintf(stderr, "Quillhaven: Glimmerlore: there is no adventure level %d.\n", options.startLevel);
    return std::nullopt;
  }
  if (!signInTestPlayer(options)) return std::nullopt;
  const std::optional<int> outcome = playLevel(factory, services, options.startLevel);
  if (options.casualLevel > 0 && outcome == LEVEL_COMPLETE) recordTimeTrialWin(services);
  return outcome;
}

std::optional<int> runScene(const RunOptions& options, ScreenFactory& factory) {
  GameSession session(options);
  GameSequenceServices services;
  startUp(session, factory, services, false);
  if (!signInTestPlayer(options)) return std::nullopt;
  const std::optional<int> outcome = playScene(factory, services, options.startScene);
  // A finished scene keeps what it gave and took, as the adventure keeps it.
  if (outcome == LEVEL_COMPLETE) services.savePlayer();
  return outcome;
}

int runGame(const RunOptions& options) {
  if (options.startLevel == 0 && !options.startScene.empty()) {
    GameScreenFactory factory;
    const std::optional<int> outcome = runScene(options, factory);
    if (!outcome) return 1;
    std::printf("scene %s: outcome %d\n", options.startScene.c_str(), *outcome);
    return 0;
  }
  if (options.startLevel != 0 || options.casualLevel != 0) {
    GameScreenFactory factory;
    const std::optional<int> outcome = runLevel(options, factory);
    if (!outcome) return 1;
    std::printf("level %d: outcome %d\n", options.startLevel, *outcome);
    return 0;
  }
  try {
    GameSession session(options);
    GameScreenFactory factory;
    GameSequenceServices services;
    startUp(session, factory, services);
    return runMainSequence(factory, services).exitCode;
  } catch (const ui::ProgramEndRequested&) {
    return 0;
  }
}

}  // namespace app
