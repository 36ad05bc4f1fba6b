#pragma once
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/puzzles/jigsaw/jigsaw_grid.h"
#include "level/retry.h"
#include "platform/image.h"
#include "games/puzzles/jigsaw/jigsaw_row.h"

namespace ui {
class tScreenFader;
}
namespace level {
struct tPuzzleParameters;
}

namespace games {

// Help events of the picture puzzle.
inline constexpr int HELP_JIGSAW_TILE_HOME = 442;

// The picture pinned at the top right, tilted, showing the finished picture.
class tJigsawPreview {
 public:
  platform::ImagePtr img;
  platform::ImagePtr imgPin;
  std::shared_ptr<ui::tScreenFader> fader;
  float angle = 0;  // degrees

  static std::shared_ptr<tJigsawPreview> init(std::shared_ptr<ui::tScreenFader> fader, const std::string& previewFile);
  void draw() const;
};

// The picture puzzle level: a picture cut into 5 x 4 square tiles, dealt with none in its own cell.
// The player clicks two tiles and they fly to each other's cells; a tile landing home sparkles and can
// no longer be picked. The first tile home lights the candle. Won when all 20 are home; lost when the
// lit candle burns out (the board then takes no more clicks). A retry deals the tiles anew.
class tJigsaw : public tLevelFrame {
 public:
  tJigsaw();
  ~tJigsaw() override;

  jigsaw::tJigsawGrid grid;
  std::shared_ptr<tJigsawPreview> preview;
  int mouseOver = -1;  // the piece under the pointer (index into grid.list), or -1

  void isLevelDone() override;

  // Own steps.
  void checkMouse();
  void updateMouse();
  void updateGrid();
  void updateBoard();
  bool playing() const;

 protected:
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  void onLevelEnded() override;
  void refreshHitLayers() override;
  help::tKeepClear helpKeepClear() const override;

 private:
  void play(const char* field, float volume, float rate);
};

// The level section of a picture puzzle level file: only its presence is required (its contents are
// not used). Throws level::tLevelFileError naming `file` when the lines hold no "[CUSTOM]" line.
void checkJigsawSection(const std::vector<std::string>& lines, std::string_view file);

// The retry store: no snapshot; Reset deals the tiles anew from where they lie.
class tStore_Jigsaw : public tStore {
 public:
  explicit tStore_Jigsaw(tJigsaw& screen) : screen_(screen) {}
  void Reset() override;

 private:
  tJigsaw& screen_;
};

}  // namespace games
