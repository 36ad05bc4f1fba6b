#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/gears/spindles.h"
#include "games/puzzles/gears/gears_help.h"
#include "level/retry.h"
#include "platform/image.h"
#include "games/puzzles/gears/gears_row.h"

namespace ui {
class tScreenFader;
}

namespace games {

// The accelerating click of the turning train after a win.
class tGearTicker {
 public:
  std::int64_t nextClickTime = 0;
  int pause = 500;
  int minPause = 150;
  int stepSize = 75;
  // True when a click is due at `now` (milliseconds); the next one is then set.
  bool update(std::int64_t now);
};

// A cross-faded picture sequence (6 frames of 256 x 256), looping or played once.
class tWinAnimation {
 public:
  platform::ImagePtr img;
  int frontFrame = 0;
  int backFrame = 0;
  std::uint8_t animPlaying = 0;
  std::uint8_t playOnce = 0;
  float animSpeed = 0.01f;
  float frontFrameAlpha = 0;
  int x = 735, y = 130;
  float scale = 0.75f;
  std::shared_ptr<ui::tScreenFader> fader;

  static std::shared_ptr<tWinAnimation> Init(const std::shared_ptr<ui::tScreenFader>& fader, const std::string& file,
                                             std::uint8_t playOnce, float speed);
  void animStart() { animPlaying = 1; }
  void animStop() { animPlaying = 0; }
  void Update();
  void Draw() const;
  int frameCount() const;
};

// The gears level: carry cogs onto empty spindles until one chain of meshing cogs runs from the
// crank handle to the metal cog; the train then turns. Only the candle can fail it.
class tGearsGame : public tLevelFrame, public gears::tGearsEvents, public help::tGearsHelpView {
 public:
  tGearsGame();
  ~tGearsGame() override;

  int allCogsMatched = 0;
  std::array<platform::ImagePtr, 6> imgCog{};
  std::array<platform::ImagePtr, 6> imgCogMetal{};
  platform::ImagePtr imgSpindle;
  platform::ImagePtr imgCollider;
  std::shared_ptr<tGearTicker> gearTicker;
  std::shared_ptr<tWinAnimation> winAnim;
  gears::tSpindles cogs;
  gears::tGearMouse mouse;

  void isLevelDone() override;
  void levelComplete() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void refreshCollisionLayer() override;
  void loadGraphics();
  // The spindle whose hit shape lies under the pointer, or none.
  gears::SpindlePtr spindleUnderPointer() const;
  // The spindles, cogs and win picture as the faerie's highlight boxes read them.
  help::tGearsHelpState helpState() const override;

  // What the board asks.
  int playStatus() const override { return tLevelFrame::levelStatus; }
  void chainComplete() override { allCogsMatched = 1; }
  void playSound(const char* field, float volume, float rate) override;
  void cogPickedUp() override;
  void cogDropped() override;
  void cogStuck() override;

 protected:
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void onLevelEnded() override;
  void refreshHitLayers() override { refreshCollisionLayer(); }

 private:
  void drawBoard() const;
  void drawCogHeld() const;
  gears::tGearsSection section_;
};

// The retry snapshot: the cog on every spindle after the shuffle.
class tStore_Gears : public tStore {
 public:
  explicit tStore_Gears(tGearsGame& game);
  std::vector<gears::tSpindles::tCogState> List;
  void Reset() override;

 private:
  void backup();  // the snapshot, taken by the constructor
  tGearsGame& game_;
};

}  // namespace games
