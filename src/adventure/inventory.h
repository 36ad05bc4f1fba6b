#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/panel_frame.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace level {
class tLevelTypes;
}
namespace ui {
class tScreenFader;
}

namespace adventure {

// One adventure item of the item table. Held items are the table's own objects.
struct tInventoryItem {
  int id = 0;
  platform::ImagePtr img;                 // made from pix when the item is held
  std::shared_ptr<platform::Pixmap> pix;  // "inventory/images/<id>.png", none when missing
  std::string itemName;
  std::string itemDesc;
  float scale = 0;
  float targetScale = 0;
  std::uint8_t isNew = 0;  // gained outside a scene and not yet announced on the map
};

// The current player's adventure items in the order they were gained, the item table, and the grid
// that shows them (the cut-scene's column, the map's inventory). Held items are hit-tested on
// LAYER_INVENTORY tagged with their id; `mouseOver` also reports the character or hotspot id
// under the pointer from the cut-scene's layers, whose tags are object ids too.
class tInventory : public tItemGrid {
 public:
  std::vector<std::shared_ptr<tInventoryItem>> heldItemsBackup;
  std::vector<std::shared_ptr<tInventoryItem>> heldItems;
  std::map<std::string, std::shared_ptr<tInventoryItem>> inventoryLibrary;
  platform::ImagePtr bkImg;
  platform::ImagePtr imgBorder;
  std::uint8_t _ENABLED = 0;
  std::shared_ptr<ui::tScreenFader> fader;

  // A new inventory: the item table and pictures from the pack, then app::currentPlayer's held
  // items (none signed in: nothing held).
  static std::shared_ptr<tInventory> Init();
  // Reads "inventory/inventory.bin" and the pictures; records with an id outside 1..199 are skipped
  // with a message.
  void Load();
  // The item table from its lines (without pictures).
  void loadTable(const std::vector<std::string>& lines);
  // Splits the ids joined by "|" into held items in order. A piece that is no decimal id, an id
  // already held, or an id the item table lacks is skipped; with no item table at all (the pack's
  // table unreadable) ids are kept as bare items so that saving loses nothing.
  void addHeldItems(const std::string& heldItemsText);

  void backupInventory() { heldItemsBackup = heldItems; }
  void restoreInventory() { heldItems = heldItemsBackup; }
  void setFader(std::shared_ptr<ui::tScreenFader> screenFader) { fader = std::move(screenFader); }
  // Input on and the cut-scene's verb, label and "?" gadgets enabled (the "?" only when the running
  // scene has a help id); disable turns all of that off and empties LAYER_INVENTORY.
  void enable();
  void disable();

  // Adds a table item not yet held; false (nothing changed) otherwise.
  bool addItem(int id, std::uint8_t isNew);
  bool gotItem(int id) const;
  // Removes the last held item with this id; false when none is held.
  bool removeItem(int id);

  void refreshCollisionLayer() const;
  void Update();
  void Draw() const;

 private:
  void takeItem(const std::shared_ptr<tInventoryItem>& item);
  int visibleCells() const { return cellsWide * cellsHigh; }
};

// The items a player can hold, by id, each with the first adventure level at which the game can
// have given it: a scene's gift (an "ADDITEM" line) from the scene's level, the prologue's from
// level 1; a level's reward from the level after it, the last level's at the last level (a
// finished adventure stays there). Only ids of the item table count.
std::map<int, int> holdableItems(const std::vector<std::string>& itemTable, const level::tLevelTypes& levels,
                                 const std::map<int, std::vector<std::string>>& sceneLinesByLevel);
// The same from the pack's item table, level table, scene list and scenes; nothing when any of
// them cannot be read, as then no item can be judged.
std::optional<std::map<int, int>> holdableItemsInPack();
// Whether a player at adventure `level` can hold item `id`, by a table of holdableItems.
bool holdableAt(const std::map<int, int>& holdable, int id, int level);

// The signed-in player's inventory; empty while nobody is signed in.
extern std::shared_ptr<tInventory> inventory;

}  // namespace adventure
