/*
 * Lists the level numbers, in order, whose upper-cased type keyword names a level kind that can
 * build a level screen, reading the level table from the data archive.
 */
#include "app/playable_levels.h"

#include <cctype>
#include <string>

#include "games/level_kinds.h"
#include "services/player.h"
#include "level/level_types.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"

namespace app {

std::vector<PlayableLevel> playableLevels() {
  platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
  level::tLevelTypes table;
  table.populateList();
  std::vector<PlayableLevel> levels;
  for (int n = 1; n <= LEVEL_COUNT; ++n) {
    const level::tLevelInfo* info = table.ValueForKey(n);
    if (!info) continue;
    std::string keyword = info->levelType;
    // Upper-cases through unsigned char so bytes above 127 never reach toupper as negative values.
    for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const games::LevelKind* kind = games::levelKindOf(keyword);
    if (kind && kind->level) levels.push_back({n, keyword});
  }
  return levels;
}

}  // namespace app
