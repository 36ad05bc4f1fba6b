// A match-three level file's "[CUSTOM]" board, read and built as the level screen does (time trial
// and adventure), after the level's match-three keys are checked.
#include <string>

#include "fuzz_support.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "games/matchthree/board.h"
#include "level/level_parameters.h"
#include "level/level_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  games::registerLevelKinds();
  const std::optional<std::vector<std::string>> lines = fuzz::linesOf(data, size);
  level::tLevelInfo info;
  info.id = 1;
  info.levelType = "MATCHTHREE";
  const auto parameters = level::tLevelParameters::createFrom(lines, &info);
  try {
    matchthree::checkMatchThreeParameters(parameters->matchThree, "level1.bin");
  } catch (const level::tLevelFileError&) {
    return 0;
  }
  for (int gameMode : {1, 2}) {
    matchthree::tMatchThreeBoard board;
    board.setParameters(parameters->matchThree);
    try {
      board.loadSection(*lines, "level1.bin", 330, gameMode);
    } catch (const level::tLevelFileError&) {
      return 0;
    }
    board.buildLevel();
    if (gameMode == 2) board.addGroats();
  }
  return 0;
}
