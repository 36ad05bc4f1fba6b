#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

namespace games {

// The small sprite effects of the match-three board. Each keeps a list of short-lived items in the
// order they were added, moves them once per logic step and draws them once per frame; items are
// removed as they expire. They read the board's scale from the caller and draw with the pictures
// the board loaded.

// Rising groat values ("+10", "+5", "+1") in the score font.
class tFloatingText {
 public:
  struct Item {
    std::string txt;
    float x = 0, y = 0, ySpeed = -0.1f, alpha = 0, scale = 0, scaleSpeed = 0.005f;
  };
  std::vector<Item> list;

  void Add(std::string txt, float x, float y, float scale, float alpha);
  // Rises 0.1 and grows 0.005 a step while its alpha falls by 0.1; gone once alpha <= 0.05.
  void update();
  void Draw() const;
};

// Removed tiles spinning away, drawn with the board's tile pictures.
class tDeadTiles {
 public:
  struct Item {
    int img = 0;
    float frame = 0, x = 0, y = 0, scale = 0, alpha = 1, angle = 0, rotSpeed = 0;
  };
  std::vector<Item> list;
  float xScale = 1;  // the board's scale when the last tile was added

  void Add(float x, float y, float boardScale, int img, float frame);
  void update();
  void draw(const std::vector<platform::ImagePtr>& tilePool, float alpha) const;
};

// Pieces of broken locks: types 0-3 the quarters of an enchantment, 4-6 chain links, 7 the extra
// piece of a single chain; each falls under gravity and fades.
class tBlockParts {
 public:
  struct Item {
    float x = 0, y = 0;
    int frame = 0;
    float xSpeed = 0, ySpeed = 0, angle = 0, rotSpeed = 0, alpha = 3, scale = 1, scaleSpeed = 0;
  };
  std::vector<Item> list;
  float gravity = 0;
  float xScale = 1;
  float yScale = 1;
  platform::ImagePtr imgBlockParts;

  void add(float x, float y, int type);
  void update();
  void draw(float faderAlpha) const;
};

// The glint sweep: every 15 to 30 seconds one diagonal of the board per tick lights up.
class tMatchThreeHighlights {
 public:
  struct Item {
    float x = 0, y = 0, alpha = 0;
    std::uint8_t fadeDir = 1;
    std::uint8_t Status = 0;
  };
  // What the sweep reads of a cell: its home and status, or nothing when it shows no tile.
  struct Cell {
    float x = 0, y = 0;
    int status = 0;
  };
  using CellReader = std::function<bool(int column, int row, Cell& cell)>;

  std::vector<Item> List;
  std::shared_ptr<ui::tScreenFader> fader;
  int nextTrigger = 0;
  platform::ImagePtr img;
  int maxX = 0;
  int currentPtr = 0;
  int lastHighlightsAdded = 0;
  std::uint8_t Running = 0;
  float scale = 1;
  int height = 0;
  CellReader cellAt;

  // A sweep over a board of width x height cells at `boardScale`.
  static std::shared_ptr<tMatchThreeHighlights> Init(std::shared_ptr<ui::tScreenFader> fader, int width, int height,
                                                     float boardScale, CellReader cells);
  void setTrigger();
  void Update();
  void add(float x, float y, int status);
  void Draw() const;
};

// The two turning stars that mark a hint.
class tTipStars {
 public:
  struct Star {
    float x = 0, y = 0, xSpeed = 0, ySpeed = 0, alpha = 0, angle = 0, scale = 1, rotSpeed = 0;
    std::uint8_t fadeDir = 1;  // 1 fading in, 0 shown, 2 fading out
    int Frame = 0;
  };
  struct Emitter {
    float x = 0, y = 0, radius = 0;
    int stopTime = 0;
    float scale = 1;
  };
  platform::ImagePtr img;
  std::shared_ptr<ui::tScreenFader> fader;
  std::vector<Emitter> emitterList;
  std::vector<Star> List;
  int tipDelay = 0;

  static std::shared_ptr<tTipStars> Init(int tipDelay, std::shared_ptr<ui::tScreenFader> fader);
  void resetTipTimer(bool flush);
  void Flush();
  // Nothing while an emitter exists.
  void AddEmitter(float x, float y, float radius, int seconds, float scale);
  void _addStar(float x, float y, float scale, int angle, int frame);
  void Update();
  void Draw() const;
};

}  // namespace games
