// The amulet lock's solver: reads the running lock and clicks as a player would.
#include <optional>

#include "games/puzzles/amulets/amulets.h"
#include "level/pauser.h"

namespace games {

namespace {

// The next place to click in the lock as it stands, or none while the lock is busy on its own.
std::optional<ui::tCoords> nextAmuletClick(const tAmulets& lock) {
  if (lock.levelStatus != app::LEVEL_PLAYING || !lock.mouse || !lock.amuletList) return std::nullopt;
  const int held = lock.mouse->itemHeld;
  const auto& shelf = lock.amuletList->List;
  auto emptySlot = [&shelf]() -> std::optional<ui::tCoords> {
    for (const tAmuletListItem& s : shelf)
      if (s.id == AMULET_NONE) return s.coords;
    return std::nullopt;
  };
  auto slotHolding = [&shelf](auto wanted) -> std::optional<ui::tCoords> {
    for (const tAmuletListItem& s : shelf)
      if (wanted(s.id)) return s.coords;
    return std::nullopt;
  };
  switch (lock.progress) {
    case AMULETS_PLACING: {
      const auto& need = tAmulets::requiredAmuletOrder;
      if (held != AMULET_NONE) {
        for (std::size_t k = 0; k < need.size(); ++k)
          if (need[k] == held && lock.amuletNodes[k].id == AMULET_NONE) return lock.amuletNodes[k].coords;
        return emptySlot();
      }
      // A wrong amulet comes out first, then the right ones go in.
      for (std::size_t k = 0; k < need.size(); ++k) {
        const int id = lock.amuletNodes[k].id;
        if (id != AMULET_NONE && id != need[k]) return lock.amuletNodes[k].coords;
      }
      for (std::size_t k = 0; k < need.size(); ++k) {
        if (lock.amuletNodes[k].id == AMULET_NONE) {
          if (auto at = slotHolding([&](int id) { return id == need[k]; })) return at;
        }
      }
      return std::nullopt;
    }
    case GEMS_PLACING:
      if (held == AMULET_NONE) return slotHolding([](int id) { return isGem(id); });
      for (const tAmuletListItem& n : lock.gemNodes)
        if (n.id == AMULET_NONE) return n.coords;
      return std::nullopt;
    case SEQUENCE_REPEATING: {
      const tGemSequence& seq = lock.gemSequence;
      if (seq.clickPtr < 0 || seq.clickPtr >= static_cast<int>(seq.List.size())) return std::nullopt;
      return lock.gemNodes[static_cast<std::size_t>(seq.List[static_cast<std::size_t>(seq.clickPtr)])].coords;
    }
    default:
      return std::nullopt;
  }
}

class tAmuletSolver : public tLevelSolver {
 public:
  void onFrame() override {
    const auto lock = tAmulets::playing();
    if (!lock) return;
    if (!script_.empty()) {
      injectPointerActions(script_.front());
      script_.erase(script_.begin());
      return;
    }
    if (ui::pauser().Paused) return;
    const auto at = nextAmuletClick(*lock);
    if (!at) return;
    const float x = static_cast<float>(at->x), y = static_cast<float>(at->y);
    ++moves_;
    injectPointerActions({{tPointerAction::Kind::Move, x, y}});
    // Pressed on the next frame, released on the one after; two more frames let the lock settle.
    script_ = {{{tPointerAction::Kind::Down, x, y}}, {{tPointerAction::Kind::Up, x, y}}, {}, {}};
  }
  int movesPlayed() const override { return moves_; }

 private:
  std::vector<std::vector<tPointerAction>> script_;
  int moves_ = 0;
};

}  // namespace

std::unique_ptr<tLevelSolver> makeAmuletSolver() { return std::make_unique<tAmuletSolver>(); }

}  // namespace games
