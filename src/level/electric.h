#pragma once
#include <memory>
#include <vector>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

namespace level {

// One lightning arc from (x, y) to (endX, endY): a run of `imgCount` 32-unit strip frames from
// `firstImg`, squeezed along the arc by `shrink` so they span it exactly, growing from its start.
class tElectricArc {
 public:
  int owner = 0;
  platform::ImagePtr img;  // not used
  int x = 0;
  int y = 0;
  int endX = 0;
  int endY = 0;
  int firstImg = 0;
  int imgCount = 1;
  float angle = 0;
  float alpha = 1;
  int currentFrame = 0;  // not used
  float scale = 0;
  float shrink = 0;
  std::uint8_t isFullSize = 0;
};

class tElectricSpark {
 public:
  int x = 0;
  int y = 0;
  float xSpeed = 0;
  float ySpeed = 0;
  float alpha = 1;
  float scale = 0.2f;
};

// Sparks thrown from an arc's end: they move in whole units (each new position truncated toward
// zero) and fade out in 50 steps.
class tElectricSparks {
 public:
  std::vector<tElectricSpark> List;
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr img;

  static std::shared_ptr<tElectricSparks> Init(std::shared_ptr<ui::tScreenFader> fader);
  void add(int x, int y, int angle, float speed);
  void Update();
  void Draw() const;
};

// The lightning of spells and the curse: arcs that grow in 5 steps, then throw 8 sparks at their
// end; drawn additively in the level's electric colour with a flicker and glows at both ends.
// Arcs stay until their owner removes them (removeArcs). The pictures load in every game mode, since
// spells also run in the time trial.
class tElectric {
 public:
  std::vector<tElectricArc> List;
  platform::ImagePtr image;  // 33 frames of 32 x 32, handle (0, 16)
  platform::ImagePtr glow;   // handle centred
  std::shared_ptr<ui::tScreenFader> fader;
  std::shared_ptr<tElectricSparks> sparks;
  float glowScale = 1;

  static std::shared_ptr<tElectric> Init(float glowScale, std::shared_ptr<ui::tScreenFader> fader);
  // A new arc from (fromX, fromY) to (toX, toY). Arcs longer than the strip can cover use its
  // whole run, stretched.
  void add(int owner, int toX, int toY, int fromX, int fromY);
  // Removes every arc of that owner.
  void removeArcs(int owner);
  void Update();
  void Draw() const;
  void addSparks(int x, int y, int count);
};

}  // namespace level
