#include "app/game.h"

#include "app/main_sequence.h"
#include "app/screens.h"
#include "app/sequence_services.h"
#include "app/startup.h"

namespace app {

int runGame(const RunOptions& options) {
  GameSession session(options);
  GameScreenFactory factory;
  GameSequenceServices services;
  startUp(session, factory, services);
  return runMainSequence(factory, services).exitCode;
}

}  // namespace app
