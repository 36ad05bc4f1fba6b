#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "ui/coords.h"

namespace particles {
class tlEffect;
}
namespace ui {
class tScreenFader;
}

namespace games {

class tAmulets;

// White, unrotated drawing at `alpha`, alpha-blended or (light) additive.
void resetLockDraw(float alpha, bool light = false);

// Items: the four amulets 0 Earth, 1 Air, 2 Fire, 3 Water, then the eight gems 4 Sapphire .. 11 Onyx.
inline constexpr int AMULET_ITEMS = 12;
inline constexpr int AMULET_FIRST_GEM = 4;
inline constexpr int AMULET_NONE = -1;
inline bool isAmulet(int id) { return id >= 0 && id < AMULET_FIRST_GEM; }
inline bool isGem(int id) { return id >= AMULET_FIRST_GEM && id < AMULET_ITEMS; }

// One shelf slot or one socket of the lock.
struct tAmuletListItem {
  ui::tCoords coords;
  int id = 0;  // the item in it, AMULET_NONE when empty
  float scale = 0;
  float scaleTarget = 0;
  std::shared_ptr<particles::tlEffect> effect;  // a socket's glow, or none
  float gemFrame = 0;
  float flashAlpha = 0;
  float gemNodeFader = 1.0f;
  float gemBorderFader = 1.0f;
  int itemIsInventory = 0;
};

// The shelf of twelve slots in two columns at the right of the screen.
class tAmuletList {
 public:
  static constexpr int x = 665;
  static constexpr int y = 120;
  static constexpr float scale = 0.65f;
  static constexpr int spacing = 83;

  std::vector<tAmuletListItem> List;
  platform::ImagePtr imgItems;     // 12 cells of 128 x 128, cell = item id
  platform::ImagePtr imgBack;      // a slot's back tile
  platform::ImagePtr imgCollider;  // cell 0 a slot's hit shape, cell 1 a socket's or a light's
  std::shared_ptr<ui::tScreenFader> fader;

  static std::shared_ptr<tAmuletList> Init(std::shared_ptr<ui::tScreenFader> fader);
  void loadGraphics();
  // Slot i at (665 + (i mod 2) x 83, 120 + (i div 2) x 83) holding item i.
  void createItems();
  // Eases each slot toward 1.1 while the pointer is on an item with the same id, else 1.0.
  void Update(const tAmuletListItem* mouseover);
  void Draw() const;
};

// The pointer of the lock: what is under it (its label), the held item gliding after it, and the
// clicks that pick up, put down and answer the note sequence.
class tAmuletMouseHandler {
 public:
  explicit tAmuletMouseHandler(tAmulets& lock);

  tAmuletListItem* mouseover = nullptr;  // the slot or socket under the pointer (the lock's own)
  std::string hoverText;
  int itemHeld = AMULET_NONE;
  ui::tCoords itemHeldCoords;
  std::map<std::string, std::string> itemNames;

  void getItemNames();
  // What is under the pointer: a light names itself (and nothing is hovered), else the first slot
  // or socket registered under it. Then the held item glides a fifth of the way to the pointer.
  void Update();
  void updateHeldItemPos();
  // A left click of this step (not on a GUI gadget): a pick-up, a drop or an answer.
  void checkMouse();
  void getItem(tAmuletListItem& item);
  void putItem(tAmuletListItem& item);
  void drawHeldItem(float alpha) const;
  void drawMouseHover(float alpha) const;
  // Where the label is drawn and its alignment (2 right, 0 left), before its sway.
  static std::array<float, 3> labelPlace(float pointerX, float pointerY, float pointerWidth);

 private:
  tAmulets& lock_;
};

}  // namespace games
