#include "adventure/inventory.h"

#include <charconv>

#include "app/player.h"
#include "platform/text.h"

namespace adventure {

std::shared_ptr<tInventory> inventory;

std::shared_ptr<tInventory> tInventory::Init() {
  auto made = std::make_shared<tInventory>();
  if (app::currentPlayer) made->addHeldItems(app::currentPlayer->heldItems);
  return made;
}

void tInventory::addHeldItems(const std::string& heldItemsText) {
  if (heldItemsText.empty()) return;
  for (const std::string& piece : platform::stringSplit(heldItemsText, "|")) {
    int id = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    if (piece.empty() || ec != std::errc{} || end != piece.data() + piece.size() || gotItem(id)) continue;
    heldItems.push_back(std::make_shared<tInventoryItem>(tInventoryItem{id}));
  }
}

bool tInventory::gotItem(int id) const {
  for (const auto& item : heldItems)
    if (item && item->id == id) return true;
  return false;
}

}  // namespace adventure
