#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/image.h"

namespace audio {
class tAudio;
}
namespace ui {
class tScreenFader;
class tGUITextBox;
}  // namespace ui

namespace games {

// Worth of a groat colour (0 gold 10, 1 silver 5, 2 bronze 1); 0 for anything else.
int groatWorth(int colour);

class tGoldChest;

// The level's takings and the counter under the chest: the player's groats plus the takings,
// catching up one groat per step and never more than 20 behind.
class tGroats {
 public:
  std::int64_t groatsDisplayValue = 0;
  int groatsThisLevel = 0;
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr img;  // the groat pile (adventure only)
  float scale = 0.45f;
  float x = -1;
  float y = -1;

  static std::unique_ptr<tGroats> Init(std::shared_ptr<ui::tScreenFader> fader, float scale, bool pictures);
  void add(int color);
  // `playerGroats` is the player's groats before this level.
  void Update(std::int64_t playerGroats);
  // What the player will hold once the takings are paid, within the groat bound.
  std::int64_t target(std::int64_t playerGroats) const;
  void Draw(const tGoldChest& chest);
};

// Groats flying from cleared tiles into the chest, in polar coordinates about the chest point.
class tChestCoins {
 public:
  struct Coin {
    int x = 0, y = 0;  // the target
    int color = 0;
    std::uint8_t hasValue = 1;  // 1 until its worth has been credited
    float Frame = 0, animSpeed = 0;
    float dist = 0, angle = 0;  // from the target to the coin, degrees
    float angleSpeed = 0, speed = 0, speedAdjust = 0;
    float scale = 0;
    float drawAngle = 0, rotSpeed = 0;
  };
  struct Glow {
    float x = 0, y = 0, scale = 0, alpha = 0;
    int targetAlpha = 1;
    float angle = 0, angleSpeed = 0, xSpeed = 0, ySpeed = 0;
  };
  std::vector<platform::ImagePtr> img;  // gold, silver, bronze strips
  platform::ImagePtr imgGlow;
  std::vector<Coin> List;
  std::vector<Glow> glowList;
  std::shared_ptr<ui::tScreenFader> fader;

  void loadGraphics();
  void add(int fromX, int fromY, int toX, int toY, int color);
  // Moves every coin; an arriving coin glows, credits its worth to the chest's counter unless
  // already credited, clinks and holds the chest open for three more seconds.
  void Update(tGoldChest& chest);
  void Draw() const;
  void addGlow(float x, float y);
  void updateGlows();
  void drawGlows() const;
  // Credits every coin still in flight once (clearing its hasValue) and returns their worth.
  std::int64_t takeValueInFlight();
};

// The chest at the right of the board: opens while coins fly, closes three seconds after the last
// one arrived. In time-trial play it loads no pictures and draws nothing.
class tGoldChest {
 public:
  struct AnimSeq {
    int startFrame = 0, endFrame = 0;
    float speed = 0;
    int animType = 0;  // 1 opening, 2 closing
  };
  static constexpr int CHEST_X = 723;  // 800 - 128 x 0.6, truncated
  static constexpr int CHEST_Y = 240;

  platform::ImagePtr img;
  std::shared_ptr<ui::tScreenFader> fader;
  float scale = 0.6f;
  float Frame = 0;
  std::uint8_t CHEST_STATUS = 0;  // 0 closed or closing, 1 open or opening
  std::vector<AnimSeq> List;
  std::optional<AnimSeq> currentSeq;
  std::shared_ptr<audio::tAudio> sound;
  // Fixed from the start, so coins launched before the first frame fly to the chest too.
  int x = CHEST_X;
  int y = CHEST_Y;
  tChestCoins coins;
  int closeAt = 0;
  std::shared_ptr<ui::tGUITextBox> groatCounter;
  std::unique_ptr<tGroats> groats;
  bool pictures = false;  // adventure play

  // `pictures` false (time trial): nothing is loaded or drawn.
  static std::unique_ptr<tGoldChest> Init(std::shared_ptr<ui::tScreenFader> fader, bool pictures);
  static std::shared_ptr<ui::tGUITextBox> findGroatCounter();
  void openChest();
  void closeChest();
  void addAnim(int startFrame, int endFrame, float speed, int animType);
  void Update();
  void Draw() const;
  // The counter's step: the number shown and HUD text box 11.
  void updateCounter(std::int64_t playerGroats);
  void playSound(const char* field, float volume, float rate);
};

}  // namespace games
