#pragma once
#include <memory>
#include <string>
#include <vector>

namespace adventure {

// One adventure item. Only what the player's save needs so far: its id.
struct tInventoryItem {
  int id = 0;
};

// The current player's adventure items, in the order they were gained. This is the part the
// profile store relies on: built from the player's held-items text, read back as ids on saving.
class tInventory {
 public:
  std::vector<std::shared_ptr<tInventoryItem>> heldItems;

  // A new inventory for app::currentPlayer (none signed in: an empty one), its held items built
  // from the player's heldItems text.
  static std::shared_ptr<tInventory> Init();
  // Splits the ids joined by "|" into items in order; a piece that is no decimal id, or an id
  // already held, is skipped.
  void addHeldItems(const std::string& heldItemsText);
  bool gotItem(int id) const;
};

// The signed-in player's inventory; empty while nobody is signed in.
extern std::shared_ptr<tInventory> inventory;

}  // namespace adventure
