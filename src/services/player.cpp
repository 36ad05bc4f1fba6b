/*
 * Defines the signed-in player, the spell cheat flag and the help hook, and tPlayer's spell, scene
 * and help-event bookkeeping.
 */
#include "services/player.h"

#include <algorithm>

#include "platform/text.h"

namespace app {

std::shared_ptr<tPlayer> currentPlayer;
std::uint8_t spellCheatMode = 0;
std::function<bool(const std::string& key)> tPlayer::isCasualOnlyHelpEvent;

// Example: held 999,999,990 plus 50 gives 999,999,999; held 20 plus -50 gives 0.
std::int64_t addBoundedGroats(std::int64_t held, std::int64_t amount) {
  // Both terms are bounded first, so the sum cannot overflow.
  return std::clamp<std::int64_t>(
      std::clamp<std::int64_t>(held, 0, MAX_GROATS) + std::clamp<std::int64_t>(amount, -MAX_GROATS, MAX_GROATS), 0,
      MAX_GROATS);
}

void tPlayer::resetSpells() {
  // The loop runs first and the fixed counts overwrite it, so spell 1 is always 3 and only spells
  // 2..8 follow the cheat flag.
  for (int i = 1; i <= 8; ++i) spellcasts[i] = spellCheatMode == 1 ? MAX_SPELL_CHARGES : 0;
  spellcasts[0] = 3;
  spellcasts[1] = 3;
  spellcasts[9] = 1;
}

void tPlayer::resetSceneMap() {
  for (int n = 1; n <= LEVEL_COUNT; ++n) scenesCompleted[n] = 0;
}

void tPlayer::markSceneCompleted(int n) {
  if (n >= 0 && n <= LEVEL_COUNT) scenesCompleted[n] = 1;
}

int tPlayer::hasSceneBeenCompleted(int n) const {
  return n >= 0 && n <= LEVEL_COUNT && scenesCompleted[n] == 1 ? 1 : 0;
}

// Keys are decimal text, so id 42 is looked up as "42".
int tPlayer::hasHelpEventFired(int id) const { return helpItemsShown.contains(platform::stringFromInt(id)) ? 1 : 0; }

void tPlayer::clearAdventureHelpItems() {
  std::erase_if(helpItemsShown,
                [](const auto& entry) { return !(isCasualOnlyHelpEvent && isCasualOnlyHelpEvent(entry.first)); });
}

}  // namespace app
