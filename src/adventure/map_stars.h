#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

namespace adventure {

// The star hopping on the current level's node of the world map.
struct tMapStar {
  int x = 0, y = 0;
  float Frame = 0;  // 0 <= Frame < 32
  int levelID = 0;  // the node's level; also its hit tag
  float alt = 0;    // height above the shadow
  float vSpeed = 2;
};

class tMapStars {
 public:
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr imgStar;    // 32 frames of 64 x 64, handle (32, 58)
  platform::ImagePtr imgShadow;  // handle (32, 58)
  std::vector<tMapStar> List;

  static tMapStars Init(std::shared_ptr<ui::tScreenFader> fader);
  void loadGraphics();
  void add(int x, int y, int levelID);
  void Update();
  void Draw() const;
};

struct tVortexParticle {
  float alt = 0;
  float angle = 270;  // degrees on the orbit; 180..360 is the far half
  float alpha = 0;
  int fadeDir = 1;  // 1 fading in, 2 fading out
  float fadeSpeed = 0.1f;
  float spinSpeed = 3;
};

struct tVortex {
  int x = 0, y = 0, id = 0;
  std::vector<tVortexParticle> List;
  float scale = 0.1f;
  int radius = 6;
  bool emitting = true;
  float vSpeed = 0.1f;
  int nextParticleAt = 0;  // frame-timer tick of the next mote
  int red = 255, green = 255, blue = 255;

  void addParticle();
};

// Clouds of motes spiralling up around hovered map nodes.
class tVortexes {
 public:
  platform::ImagePtr img;
  std::map<std::string, tVortex> vortexList;  // node id (decimal text) -> vortex
  std::shared_ptr<ui::tScreenFader> fader;

  static tVortexes Init(std::shared_ptr<ui::tScreenFader> fader);
  void loadGraphics();
  void add(int x, int y, int radius, float vSpeed, float scale, int id, int red, int green, int blue);
  // `ticks` is the frame timer's tick count.
  void Update(int ticks);
  // Motes on the near half (front) and/or the far half (back) of their orbits.
  void Draw(bool front, bool back) const;
};

}  // namespace adventure
