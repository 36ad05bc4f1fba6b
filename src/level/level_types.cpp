/*
 * Reads the level table into tLevelTypes::List. populateList builds the asset path and hands it to
 * populateFrom, which reads the file as text lines and passes them to addLines. addLines splits
 * each line on '|' and stores a tLevelInfo under the id turned back into text, the same conversion
 * ValueForKey uses for lookups.
 */
#include "level/level_types.h"

#include <cstdio>
#include <string>

#include "services/globals.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/fatal.h"

namespace level {

void tLevelTypes::populateList() {
  const std::string url = std::string(app::assetPrefix) + "leveldata/types.bin";
  // An unreadable table is only reported; List keeps whatever it held.
  if (!populateFrom(url)) {
    platform::printError("Quillhaven: Glimmerlore: the level table leveldata/types.bin cannot be read.");
  }
}

bool tLevelTypes::populateFrom(std::string_view url) {
  const auto lines = platform::readTextLines(url);
  if (!lines) return false;
  addLines(*lines, url);
  return true;
}

void tLevelTypes::addLines(const std::vector<std::string>& lines, std::string_view fileName) {
  int lineNumber = 0;
  for (const std::string& line : lines) {
    ++lineNumber;
    // Empty lines are skipped after counting, so reported line numbers still match the file.
    if (line.empty()) continue;
    const std::vector<std::string> fields = platform::stringSplit(line, "|");
    if (fields.size() < 5) {
      // Fields beyond the fifth are ignored.
      platform::printError("Quillhaven: Glimmerlore: %.*s line %d has fewer than five fields and is skipped.",
                           static_cast<int>(fileName.size()), fileName.data(), lineNumber);
      continue;
    }
    tLevelInfo info;
    info.id = platform::stringToInt(fields[0]);
    info.name = fields[1];
    info.levelType = fields[2];
    info.shopID = platform::stringToInt(fields[3]);
    info.rewardItem = platform::stringToInt(fields[4]);
    // The key comes from stringFromInt of the parsed id, not the field as written. A later row
    // with the same id overwrites the earlier one.
    List[platform::stringFromInt(info.id)] = std::move(info);
  }
}

const tLevelInfo* tLevelTypes::ValueForKey(int id) const {
  const auto it = List.find(platform::stringFromInt(id));
  return it == List.end() ? nullptr : &it->second;
}

}  // namespace level
