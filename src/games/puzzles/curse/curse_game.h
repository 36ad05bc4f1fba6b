#pragma once
#include <memory>
#include <string>

#include "games/level_frame.h"
#include "games/puzzles/curse/curse_blobs.h"
#include "games/puzzles/curse/curse_wands.h"
#include "games/puzzles/curse/curse_help.h"
#include "level/retry.h"
#include "games/puzzles/curse/curse_row.h"

namespace level {
class tElectric;
class tLensFlare;
}  // namespace level

namespace games {

class tLevelProgress;

// The curse level: blobs drift across the framed play area; a click casts a burning spell blob at
// the pointer, and every blob touching a burning one catches fire in turn. Won when enough blobs
// have caught fire; lost when the charges are spent and the last reaction is over, or when the
// candle burns out. In timed play the candle is lit by the first cast or once the pointer has moved
// more than 100 units from where it was at set-up.
class tCurseGame : public tLevelFrame, public help::tCurseHelpView {
 public:
  tCurseGame();

  // The cast: a click inside the play area between reactions places a spell blob.
  struct tCurseMouseHandler {
    int mouseOver = -1;  // the burning blob under the pointer, or -1
    void Update(tCurseGame& game);
    bool isInsideBorder(const tCurseGame& game) const;
  };

  std::shared_ptr<tCurseBlobs> blobs;
  std::shared_ptr<level::tElectric> electric;
  tCurseMouseHandler mouse;
  std::shared_ptr<level::tLensFlare> lensFlare;
  std::shared_ptr<tWands> spellsRemaining;
  std::shared_ptr<tLevelProgress> progress;
  int xMouseStart = 0;
  int yMouseStart = 0;

  void isLevelDone() override;
  void abortGame() override;
  void levelFailed(int reason) override;
  help::tCurseHelpState helpState() const override;
  bool playing() const { return levelStatus == app::LEVEL_PLAYING; }
  // Back to the start: a fresh field, every counter and charge as at the start.
  void restart();

 protected:
  void checkParameters(const level::tLevelParameters& parameters) const override;
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void onLevelEnded() override;
  void refreshHitLayers() override;

 private:
  void checkMouseMoved();
  void setMouseStartPos();
};

class tStore_Curse : public tStore {
 public:
  explicit tStore_Curse(tCurseGame& game) : game_(game) {}
  void Reset() override { game_.restart(); }

 private:
  tCurseGame& game_;
};

}  // namespace games
