#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/level_frame.h"
#include "games/matchthree/board.h"
#include "games/matchthree/board_effects.h"
#include "games/matchthree/best_time_icons.h"
#include "games/matchthree/board_store.h"
#include "games/matchthree/gold_chest.h"
#include "games/matchthree/potion_shelf.h"
#include "games/matchthree/spells.h"
#include "games/matchthree/match_three_help.h"
#include "platform/image.h"
#include "games/matchthree/match_three_row.h"

namespace level {
class tLensFlare;
class tScreenShaker;
}  // namespace level
namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
}  // namespace particles

namespace games {

// Help events of the match-three level.
inline constexpr int HELP_M3_START = 1;
inline constexpr int HELP_M3_FIRST_REMOVAL = 2;
inline constexpr int HELP_M3_CANDLE_LIT = 3;
inline constexpr int HELP_M3_CHAINED = 6;
inline constexpr int HELP_M3_DOUBLE_CHAINED = 7;
inline constexpr int HELP_M3_ENCHANTED = 8;
inline constexpr int HELP_M3_IDLE = 9;
inline constexpr int HELP_M3_TT_REMOVAL = 15;
inline constexpr int HELP_M3_TT_IDLE = 16;
inline constexpr int HELP_M3_TT_BEST_LOST = 17;
inline constexpr int HELP_M3_TT_START = 18;
inline constexpr int HELP_M3_BUTTON = 2001;
inline constexpr int HELP_M3_TT_BUTTON = 2015;
// The HUD text boxes of the five best times (time trial), fastest first.
inline constexpr int HUD_BEST_TIME_FIRST = 14;

// The match-three level: the board of matchthree::tMatchThreeBoard played on the level screen
// frame, with its drawing, sounds, effects, hints, the automatic shuffle, the hidden groats that
// fly into the chest when their blocks break, win (every block cleared) and loss (the candle burnt
// out). When the level ends in any way (won, failed or left), the takings and the coins still in
// flight become the player's, each coin once.
//
// A board on which no move can ever exist (too few free tiles of a kind) is not shuffled for ever:
// the level ends as failed with "No moves remaining!".
class tMatchThree : public tLevelFrame, public matchthree::tMatchThreeRetryHooks, public help::tMatchThreeHelpView {
 public:
  tMatchThree();
  ~tMatchThree() override;

  matchthree::tMatchThreeBoard board;
  std::shared_ptr<ui::tScreenFader> fader;  // the board fader: the board, its effects and stars
  tFloatingText floatingText;
  tDeadTiles deadTiles;
  tBlockParts blockParticles;
  std::shared_ptr<tMatchThreeHighlights> highlight;
  std::shared_ptr<tTipStars> tip;
  std::shared_ptr<level::tLensFlare> lensFlare;
  std::shared_ptr<level::tScreenShaker> shaker;
  std::shared_ptr<particles::tlParticleManager> particleManager;   // 200 particles
  std::shared_ptr<particles::tlParticleManager> spellcastManager;  // 100 particles
  std::shared_ptr<particles::tlEffectsLibrary> library;            // fx/matchthree.fx
  std::unique_ptr<tSpells> spells;
  std::unique_ptr<tPotionShelf> shelf;
  std::unique_ptr<tSpellIcons> spellicons;
  // Time trial: the level's five best times, their HUD text boxes and the ladder beside them.
  std::array<level::tHighScore, 5> casualAwardTime;
  std::array<std::shared_ptr<ui::tGUITextBox>, 5> casualTimeTextbox;
  std::unique_ptr<tBestTimeIcons> bestTimeIcons;

  // The board's pictures.
  platform::ImagePtr imgBlocks;
  platform::ImagePtr imgBlockParts;
  platform::ImagePtr imgHighlight;
  platform::ImagePtr imgMouseHighlighter;
  platform::ImagePtr imgBorder;
  std::vector<platform::ImagePtr> tilePool;

  std::unique_ptr<tGoldChest> chest;  // the takings, the coins in flight and the counter
  std::uint8_t eventsFired = 0;       // the start and tile-kind events asked for once a second
  int shuffles = 0;                   // automatic shuffles cast in this level

  // Frame methods.
  void isLevelDone() override;
  void levelComplete() override;
  void levelFailed(int reason) override;
  void abortGame() override;
  void parseGUI() override;
  void cleanUp() override;
  int helpButtonEvent() const override;
  // The board as the faerie's highlight boxes read it (the swaps, the cells, the tile statuses).
  help::tMatchThreeHelpState helpState() const override;
  // The board's cells and the shelf's bottles; in the time trial also the best times, the
  // stopwatch and the Restart button.
  help::tKeepClear helpKeepClear() const override;

  // Own methods.
  void fireOptionalEvents();
  void checkTileTypes(bool& chained, bool& doubleChained, bool& enchanted) const;
  void softKillFX();
  void makeGroatsPermanent();
  void loadGraphics();
  void loadAnimatedTiles();
  // One frame of the board: cells, removed tiles, border pieces, hint stars, glows, tiles, locks.
  void Draw() const;
  // The candle burnt out, or no move left: the automatic shuffle (or the end when none can help).
  void updateBoard();
  void checkLastMoveTime();
  // The effects "twinkles" / "sparks" at (x, y), sized to the board.
  void doEffect(const char* name, float x, float y);
  // A copy of the library's effect `name` at (x, y) in `manager`, with an x-size factor when
  // `sizeX` is above 0.
  void startEffect(const std::shared_ptr<particles::tlParticleManager>& manager, const char* name, float x, float y,
                   float sizeX);
  bool timeTrial() const;

  // Time trial.
  void getCasualTimes();
  void getCasualTextboxes();
  // Strikes off every best time the stopwatch has reached (a time equal to it is not beaten).
  void updateCasualTimeDisplays();
  // On a win: hides Restart and shows the gold, silver or bronze award the measured time earns.
  void giveAward();
  void playSound(const char* field, float volume, float rate);

  // Retry hooks of the store.
  void beforeBuild() override;
  void afterBuild() override;

 protected:
  void checkParameters(const level::tLevelParameters& parameters) const override;
  void Load(int levelNumber) override;
  void buildLevel() override;
  std::shared_ptr<tStore> makeStore() override;
  void startPlay() override;
  void beginPass() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  std::shared_ptr<ui::tScreenFader> highlightFader() const override;
  void afterLoop() override;
  void refreshHitLayers() override;
  void onLevelEnded() override;

 private:
  class Events;
  std::unique_ptr<Events> events_;
  matchthree::tPointerInput pointerInput() const;
};

// The retry store of a match-three level: its board's statuses, rebuilt with the level's hooks.
class tMatchThreeStore : public matchthree::tStore_MatchThree {
 public:
  explicit tMatchThreeStore(tMatchThree& level) : tStore_MatchThree(level.board, &level) {}
};

// The frames of the border picture for a cell's border bits: with side bits only the side frame
// (pieces outside the grid) or the side frame and then the corner frames 16-19 (holes).
std::vector<int> borderFrames(int border, bool sidesAndCorners);

}  // namespace games
