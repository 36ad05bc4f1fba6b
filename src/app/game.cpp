#include "app/game.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "adventure/inventory.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "app/main_sequence.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "level/best_times.h"
#include "platform/display.h"
#include "platform/text.h"
#include "app/app_terminator.h"
#include "platform/fatal.h"

namespace app {
namespace {

// The level before which scene file `name` plays: "0.scene" (the prologue) 0, "<N>.scene" N for a
// level of the adventure; nothing for any other name.
std::optional<int> sceneLevel(std::string_view name) {
  constexpr std::string_view suffix = ".scene";
  if (!name.ends_with(suffix)) return std::nullopt;
  const std::string_view digits = name.substr(0, name.size() - suffix.size());
  if (digits.empty() || digits.size() > 2 || (digits.size() > 1 && digits.front() == '0') ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const int level = platform::stringToInt(digits);
  return level <= LEVEL_COUNT ? std::optional<int>(level) : std::nullopt;
}

// Takes from the signed-in player's inventory what no player at their level could hold.
void dropItemsBeyondLevel() {
  const std::optional<std::map<int, int>> holdable = adventure::holdableItemsInPack();
  if (!holdable || !adventure::inventory) return;
  std::vector<int> beyond;
  for (const auto& item : adventure::inventory->heldItems) {
    if (!adventure::holdableAt(*holdable, item->id, currentPlayer->level)) beyond.push_back(item->id);
  }
  for (int id : beyond) adventure::inventory->removeItem(id);
}

// Signs in the named player (made when missing) at the level of the run's start, holding only
// what a player there could hold.
bool signInTestPlayer(const RunOptions& options) {
  bool signedIn = false;
  for (const tCachedPlayer& entry : playerProfiles().list) {
    if (entry.name == options.testPlayer) signedIn = playerProfiles().loadCurrentPlayer(entry.name, entry.filename);
  }
  if (!signedIn) signedIn = playerProfiles().addPlayer(options.testPlayer);
  if (!signedIn || !currentPlayer) {
    platform::printError("Quillhaven: Glimmerlore: the test player \"%s\" cannot be signed in.",
                         options.testPlayer.c_str());
    return false;
  }
  if (options.startLevel > 0) {
    currentPlayer->level = options.startLevel;
  } else if (const std::optional<int> scene = sceneLevel(options.startScene)) {
    currentPlayer->level = std::max(*scene, 1);
  }
  dropItemsBeyondLevel();
  currentPlayer->isTimed = options.relaxedPlay ? 0 : 1;
  if (options.potions >= 0)
    for (int i = 0; i < 9; ++i) currentPlayer->spellcasts[static_cast<std::size_t>(i)] = options.potions;
  playerProfiles().savePlayer(*currentPlayer);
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
  if (!level::highScoreHandler().levelCache) return 0;
  const level::tCasualLevel* entry = level::highScoreHandler().levelCache->find(casualLevel);
  if (!entry || entry->filename.rfind("level", 0) != 0) return 0;
  return platform::stringToInt(entry->filename.substr(5));
}

// Start-up for a level or scene run; false when another run holds the data folder.
bool startUpWithoutOpening(GameSession& session, ScreenFactory& factory, SequenceServices& services) {
  try {
    startUp(session, factory, services, false);
    return true;
  } catch (const DataFolderInUse&) {
    return false;
  }
}

// The options' refusal on the standard error stream; false when there is one.
bool acceptedOptions(const RunOptions& options) {
  const std::string why = checkRunOptions(options);
  if (!why.empty()) platform::printError("Quillhaven: Glimmerlore: %s.", why.c_str());
  return why.empty();
}

}  // namespace

std::string checkRunOptions(const RunOptions& options) {
  if (options.potions < -1 || options.potions > MAX_SPELL_CHARGES) {
    return "a player carries 0 to " + std::to_string(MAX_SPELL_CHARGES) + " potions of a spell, not " +
           std::to_string(options.potions);
  }
  if (options.startLevel < 0 || options.startLevel > LEVEL_COUNT) {
    return "there is no adventure level " + std::to_string(options.startLevel) + "; the levels are 1 to " +
           std::to_string(LEVEL_COUNT);
  }
  if (options.casualLevel < 0 || options.casualLevel > CASUAL_LEVEL_COUNT) {
    return "there is no time-trial level " + std::to_string(options.casualLevel) + "; the time-trial levels are 1 to " +
           std::to_string(CASUAL_LEVEL_COUNT);
  }
  if (!options.startScene.empty() && !sceneLevel(options.startScene)) {
    return "\"" + options.startScene +
           "\" is not a scene file of the adventure: \"0.scene\" (the prologue) or \"<N>.scene\" "
           "(the scene before level N, 1 to " +
           std::to_string(LEVEL_COUNT) + ")";
  }
  return {};
}

std::optional<int> runLevel(const RunOptions& given, ScreenFactory& factory) {
  if (!acceptedOptions(given)) return std::nullopt;
  GameSession session(given);
  GameSequenceServices services;
  if (!startUpWithoutOpening(session, factory, services)) return std::nullopt;
  RunOptions options = given;
  if (options.casualLevel > 0) {
    options.startLevel = casualLevelFile(options.casualLevel);
    if (options.startLevel == 0) {
      platform::printError("Quillhaven: Glimmerlore: there is no time-trial level %d.", options.casualLevel);
      return std::nullopt;
    }
  }
  if (options.startLevel < 1 || options.startLevel > LEVEL_COUNT) {
    platform::printError("Quillhaven: Glimmerlore: there is no adventure level %d.", options.startLevel);
    return std::nullopt;
  }
  if (!signInTestPlayer(options)) return std::nullopt;
  const std::optional<int> outcome = playLevel(factory, services, options.startLevel);
  if (options.casualLevel > 0 && outcome == LEVEL_COMPLETE) recordTimeTrialWin(services);
  return outcome;
}

std::optional<int> runScene(const RunOptions& options, ScreenFactory& factory) {
  if (!acceptedOptions(options)) return std::nullopt;
  GameSession session(options);
  GameSequenceServices services;
  if (!startUpWithoutOpening(session, factory, services)) return std::nullopt;
  // Only the scenes a player meets: what an unlisted scene gives, no save may hold.
  if (const int level = sceneLevel(options.startScene).value_or(0); level > 0 && !services.sceneIndexContains(level)) {
    platform::printError("Quillhaven: Glimmerlore: scenes/scenemap.bin does not list the scene of level %d.", level);
    return std::nullopt;
  }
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
    const int exitCode = runMainSequence(factory, services).exitCode;
    // The window goes with the last faded frame: the teardown after it is not the player's to wait for.
    if (!options.headless) platform::closeDisplay();
    return exitCode;
  } catch (const ui::ProgramEndRequested&) {
    return 0;
  } catch (const DataFolderInUse&) {
    return 255;
  }
}

}  // namespace app
