#pragma once
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/zodiac/zodiac_board.h"
#include "games/puzzles/zodiac/zodiac_help.h"
#include "level/retry.h"
#include "platform/image.h"
#include "games/puzzles/zodiac/zodiac_row.h"

namespace ui {
class tScreenFader;
}

namespace games {

class tLevelProgress;

// The zodiac level: tiles from a queue of three go next to occupied cells of the board, each
// placed neighbour sharing the tile's colour or sign. Won when PERCENTREQUIRED of the cells hold
// a tile; lost when the current tile fits nowhere or the candle burns out.
class tZodiacTiles : public tLevelFrame, public help::tZodiacHelpView {
 public:
  tZodiacTiles();

  struct tSpark {
    float x, y, xSpeed, ySpeed, alpha, angle, rotSpeed;
  };
  struct tGlow {
    float x, y, alpha;
    bool rising;
    int Status;
  };

  std::vector<ui::tColor> colorList;
  tZodiacBoard grid;
  tZodiacQueue nextPieces;
  tZodiacSweep sweep;
  std::vector<const tZodiacTile*> validMoves;
  std::vector<tSpark> sparks;
  std::vector<tGlow> highlights;
  std::shared_ptr<ui::tScreenFader> boardFader;
  std::shared_ptr<tLevelProgress> progress;
  const tZodiacTile* mouseOver = nullptr;  // the cell under the pointer
  int queueX = 0, queueY = 90;             // the current tile's slot
  float glowAngle = 0;
  std::vector<platform::ImagePtr> imgTiles;  // the level's signs, one picture each

  // The board's cells and the candle: the faerie stands clear of them.
  help::tKeepClear helpKeepClear() const override;
  void isLevelDone() override;
  void levelComplete() override;
  void abortGame() override;
  help::tZodiacHelpState helpState() const override;
  bool playing() const { return levelStatus == app::LEVEL_PLAYING; }
  // Rebuilds layer 1 (every cell while playing) and the valid moves of the current tile.
  void refreshCollisionLayer();
  // The queue's count of cells where the current tile fits; none puts the candle out.
  void countPossibleMoves();

 protected:
  void checkParameters(const level::tLevelParameters& parameters) const override;
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void startPlay() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void growBoard();
  void updateHighlights();
  void updateSparks();
  void drawPlayArea();
  void drawKindHud();
  void onLevelEnded() override;
  void refreshHitLayers() override;
  std::shared_ptr<ui::tScreenFader> helpFader() const override;

 private:
  void updateMouse();
  void addSparks(float x, float y, float radius, int count, float minSpeed, float maxSpeed);
  void playSound(const char* name, float volume, float rate);
  void drawBoard() const;
  void drawBorder() const;
  void drawQueue() const;
  platform::ImagePtr imgBack_, imgBorder_, imgSlot_, imgGlow_, imgSpark_, imgHighlight_;
};

// The retry: the board emptied but for the start cell; the queue and the signs stay.
class tStore_Zodiac : public tStore {
 public:
  explicit tStore_Zodiac(tZodiacTiles& game) : game_(game) {}
  void Reset() override;

 private:
  tZodiacTiles& game_;
};

}  // namespace games
