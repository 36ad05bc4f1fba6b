#include "games/level_kinds.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "audio/sound_banks.h"
#include "games/level_frame.h"
#include "games/level_solver.h"
#include "help/help_events.h"
#include "help/highlight_generators.h"
#include "level/level_parameters.h"
#include "ui/menu_pages.h"

namespace games {

namespace {

// Why the row's maker does not build the row's own controller, or "": a controller made from another
// kind's row would play that kind, and read this kind's level files as that kind's.
std::string makerFault(const LevelKind& kind) {
  if (!kind.level) return {};
  const std::shared_ptr<app::tLevelScreen> screen = kind.level();
  const auto* frame = dynamic_cast<const tLevelFrame*>(screen.get());
  if (!frame) return "its maker builds no level on the level frame";
  if (&frame->kind != &kind) return "its maker builds " + std::string(frame->kind.controller) + "'s controller";
  return {};
}

}  // namespace

void registerLevelKind(const LevelKind& kind) {
  try {
    if (const std::string fault = makerFault(kind); !fault.empty()) throw std::invalid_argument(fault);
    for (const int event : {kind.startEvent, kind.helpEvent})
      if (event > 0) help::claimKindHelpEvent(event, kind.controller);
    for (const HelpBoxes& boxes : kind.helpBoxes) help::claimKindHelpEvent(boxes.event, kind.controller);
    for (const int event : kind.codeEvents) help::claimKindHelpEvent(event, kind.controller);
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
