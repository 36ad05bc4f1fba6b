#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/run_object.h"

namespace level {

// One row of the level table.
struct tLevelInfo {
  int id = 0;             // level number (adventure levels 1 to 73)
  std::string name;       // display name
  std::string levelType;  // level-kind keyword ("MATCHTHREE", "GEARS", ...), as stored
  int shopID = 0;         // the shop the level belongs to
  int rewardItem = 0;     // inventory item won with the level, 0 for none
};

// The level table "leveldata/types.bin": one line per level, "id|name|TYPE|shopID|rewardItem".
// `List` is keyed by the level number as decimal text ("7", never "07").
class tLevelTypes {
 public:
  std::map<std::string, tLevelInfo> List;

  // Reads assetPrefix + "leveldata/types.bin" into List. A missing table leaves List empty and says
  // so on the standard error stream.
  void populateList();
  // Reads the table from `url`; false (List unchanged) when it cannot be read.
  bool populateFrom(std::string_view url);
  // Adds the rows of the table's lines. Empty lines are skipped; a later row with the same id
  // replaces the earlier one; a line with fewer than five fields is skipped with a message naming
  // `fileName` and the line, as no row can be made from it.
  void addLines(const std::vector<std::string>& lines, std::string_view fileName = "leveldata/types.bin");

  // The row of level `id`, or nullptr when the table has none.
  const tLevelInfo* ValueForKey(int id) const;
};

// The level table of the run, read once by start-up.
inline app::RunObject<tLevelTypes> levelTypes{"The level table"};

}  // namespace level
