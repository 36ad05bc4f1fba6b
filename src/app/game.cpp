#include "app/game.h"

#include <cstdio>

#include "app/game_stats.h"
#include "app/globals.h"
#include "app/main_sequence.h"
#include "app/player.h"
#include "app/player_profiles.h"
#include "app/screens.h"
#include "app/sequence_services.h"
#include "app/startup.h"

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
  currentPlayer->level = options.startLevel;
  currentPlayer->isTimed = options.relaxedPlay ? 0 : 1;
  if (options.potions >= 0)
    for (int i = 0; i < 9; ++i) currentPlayer->spellcasts[static_cast<std::size_t>(i)] = options.potions;
  playerProfiles->savePlayer(*currentPlayer);
  gameStats.levelNumber = options.startLevel;
  globals().gameMode = GAMEMODE_ADVENTURE;
  return true;
}

}  // namespace

std::optional<int> runLevel(const RunOptions& options, ScreenFactory& factory) {
  GameSession session(options);
  GameSequenceServices services;
  startUp(session, factory, services, false);
  if (options.startLevel < 1 || options.startLevel > LEVEL_COUNT) {
    std::fprintf(stderr, "Quillhaven: Glimmerlore: there is no adventure level %d.\n", options.startLevel);
    return std::nullopt;
  }
  if (!signInTestPlayer(options)) return std::nullopt;
  return playLevel(factory, services, options.startLevel);
}

int runGame(const RunOptions& options) {
  if (options.startLevel != 0) {
    GameScreenFactory factory;
    const std::optional<int> outcome = runLevel(options, factory);
    if (!outcome) return 1;
    std::printf("level %d: outcome %d\n", options.startLevel, *outcome);
    return 0;
  }
  GameSession session(options);
  GameScreenFactory factory;
  GameSequenceServices services;
  startUp(session, factory, services);
  return runMainSequence(factory, services).exitCode;
}

}  // namespace app
