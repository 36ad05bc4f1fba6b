#include "games/level_kinds.h"

#include <stdexcept>
#include <string>

#include "audio/sound_banks.h"
#include "games/level_solver.h"
#include "help/help_events.h"
#include "help/highlight_generators.h"
#include "level/level_parameters.h"
#include "ui/menu_pages.h"

namespace games {

void registerLevelKind(const LevelKind& kind) {
  try {
    for (const int event : {kind.startEvent, kind.helpEvent})
      if (event > 0) help::claimKindHelpEvent(event, kind.controller);
    for (const HelpBoxes& boxes : kind.helpBoxes) help::claimKindHelpEvent(boxes.event, kind.controller);
    ui::registerPageWidgets(kind.hud);
    if (!kind.bank.name.empty()) audio::registerBankLayout(kind.bank);
    if (kind.highlights) help::registerHighlightGenerators(kind.highlights());
    for (const HelpBoxes& boxes : kind.helpBoxes) help::registerHighlightEvent(boxes.event, boxes.generator);
    level::registerLevelKeys(kind.keyword, kind.levelKeys);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("the level kind " + std::string(kind.controller) + ": " + e.what());
  }
}

void registerLevelKinds() {
  // Once: a row that fails is tried again on the next call, and the rows registered before it add nothing.
  static bool registered = false;
  if (registered) return;
  for (const LevelKind* kind : kLevelKinds) registerLevelKind(*kind);
  registered = true;
}

std::unique_ptr<tLevelSolver> makeLevelSolver(std::string_view keyword) {
  const LevelKind* kind = levelKindOf(keyword);
  return kind && kind->solver ? kind->solver() : nullptr;
}

}  // namespace games
