#pragma once
#include <memory>

#include "services/screens.h"

namespace app {

// The game's own factory.
class GameScreenFactory : public ScreenFactory {
 public:
  std::shared_ptr<tScreen> create(const ScreenRequest& request) override;
};

}  // namespace app
