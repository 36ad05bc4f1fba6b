// The best-time tables "hiscores.bin"; tables that are read must write back to tables that read alike
// (rows whose names the file cannot hold are left out on writing).
#include <cstdlib>
#include <memory>

#include "fuzz_support.h"
#include "level/best_times.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  level::tHighScoreHandler handler;
  handler.levelCache = std::make_shared<level::tCasualLevelCache>(std::vector<std::string>{});
  handler.readScores(fuzz::bytesOf(data, size));
  level::tHighScoreHandler again;
  again.levelCache = handler.levelCache;
  again.readScores(handler.fileBytes());
  for (int level = 1; level <= level::CASUAL_LEVEL_COUNT; ++level) {
    const auto* read = handler.list(level);
    const auto* reread = again.list(level);
    if (!read || !reread) std::abort();
    std::vector<const level::tHighScore*> kept;
    for (const level::tHighScore& row : *read) {
      if (level::tHighScoreHandler::nameIsStorable(row.name)) kept.push_back(&row);
    }
    if (kept.size() != reread->size()) std::abort();
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i]->name != (*reread)[i].name || kept[i]->time != (*reread)[i].time) std::abort();
    }
  }
  return 0;
}
