#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "ui/coords.h"
#include "ui/widget_shapes.h"

namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
}  // namespace particles
namespace ui {
class tScreenFader;
}

namespace games {

class tMatchThree;

// The potion shelf's hit layer.
inline constexpr std::uint32_t LAYER_SHELF = 1024;

// One record of a shelf layout file: spell id and a position.
struct tShelfRecord {
  int id = 0;
  int x = 0;
  int y = 0;
};

// Reads a shelf layout file's lines ("id|x|y"; fields after the third ignored; numbers read
// leniently). Empty lines, lines with fewer than three fields and ids outside 0..8 are skipped.
std::vector<tShelfRecord> parseShelfLayout(const std::vector<std::string>& lines);
// The same from "miscdata/<name>" in the data archive; none when it is missing.
std::vector<tShelfRecord> readShelfLayout(std::string_view name);

// A bottle on the shelf.
struct tShelfPotion {
  int id = 0;
  int x = 0;
  int y = 0;
  std::string name;
  bool visible = false;
  float hoverAlpha = 0, hoverTargetAlpha = 0;
  float highlightAlpha = 0, highlightTargetAlpha = 0;
  float highlightAngle[2] = {0, 0};
};

// The shelf of potions at the right of an adventure match-three board: one bottle per spell the
// player held when the level started. Clicking a bottle with a charge selects its spell; the next
// board clicks pick the tiles for it (tSpells casts it). In time-trial play it is empty.
class tPotionShelf {
 public:
  static constexpr int X = 730;
  static constexpr int Y = 100;

  platform::ImagePtr img;
  platform::ImagePtr imgCollider;
  platform::ImagePtr imgStars;
  platform::ImagePtr imgHighlight;
  std::uint16_t potionBitpattern = 0;
  std::shared_ptr<ui::tScreenFader> fader;
  float scale = 0.35f;
  std::map<std::string, tShelfPotion> potions;
  int mouseOver = -1;  // id of the bottle under the pointer, -1 none
  int SELECTEDID = -1;
  std::vector<ui::tCoords> selectionList;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlParticleManager> highlightManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  // Where the bottles' names are written: the shelf picture on screen, within the screen.
  ui::tBox labelRoom;

  // `pictures` false (time trial): no bottles, nothing drawn.
  static std::unique_ptr<tPotionShelf> Init(tMatchThree& level, std::shared_ptr<ui::tScreenFader> fader, bool pictures);
  static std::uint16_t parseSpellcasts();
  void bake();
  void getPositions(const std::vector<tShelfRecord>& records);
  void refreshCollisionLayer() const;
  void Update();
  void checkMouse();
  // A click on the board cell (x, y) with that status while a spell waits for its tiles.
  void pickTile(int x, int y, int status, float screenX, float screenY);
  void addHighlight(float x, float y);
  void clearHighlights();
  void deselect();
  void Draw() const;
  // Each hovered bottle's name, right-aligned left of the bottle; a name too long for the room
  // there is moved right until it starts at the room's left edge.
  void drawLabel() const;
  const tShelfPotion* potion(int id) const;

 private:
  explicit tPotionShelf(tMatchThree& level) : level_(level) {}
  tMatchThree& level_;
};

}  // namespace games
