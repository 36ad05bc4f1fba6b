/*
 * Builds a level kind's controller and, when it has one, its store. screen() makes a fresh Level;
 * store() takes the frame already built, checks that it really is that Level, and constructs the
 * Store from it.
 */
#pragma once
#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "games/level_frame.h"
#include "level/retry.h"

namespace games {

template <class Level, class Store>
std::shared_ptr<app::tLevelScreen> LevelOf<Level, Store>::screen() {
  static_assert(std::derived_from<Level, tLevelFrame>, "a level kind's controller is built on the level frame");
  return std::make_shared<Level>();
}

template <class Level, class Store>
std::shared_ptr<tStore> LevelOf<Level, Store>::store(tLevelFrame& level) {
  // A void Store means the kind keeps no store, and callers get nullptr.
  if constexpr (std::is_void_v<Store>) {
    return nullptr;
  } else {
    static_assert(std::derived_from<Store, tStore> && std::constructible_from<Store, Level&>,
                  "a level kind's store is made from its own level: its constructor takes the kind's controller");
    // The Store's constructor needs the concrete Level, so the base frame is cast back to it.
    auto* own = dynamic_cast<Level*>(&level);
    // A controller that gave the frame another kind's row is not that kind's `Level`.
    if (!own)
      throw std::logic_error("the level kind " + std::string(level.kind.controller) +
                             ": its store keeps another kind's level");
    return std::make_shared<Store>(*own);
  }
}

}  // namespace games
