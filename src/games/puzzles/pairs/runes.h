#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace ui {
class tScreenFader;
}

namespace games {

class tPairsGame;

// Help events of the rune pairs level.
inline constexpr int HELP_PAIRS_MISMATCH = 421;
inline constexpr int HELP_PAIRS_MATCH = 422;

// One tile: its place, its symbol, how far it has turned (frame 0 face down .. 11 face up, in
// steps of 0.5) and its glows.
struct tRune {
  int x = 0;
  int y = 0;
  float scale = 0;
  int rune = 0;
  float frame = 0;
  int targetFrame = 0;
  std::uint8_t selected = 0;  // turned up by the player: not clickable
  std::uint8_t isTurning = 0;
  std::uint8_t matched = 0;
  float glowAlpha = 0;
  float highlightAlpha = 0;
  float highlightTargetAlpha = 0;
};

// The tile positions of a level's "[CUSTOM]" section.
struct tPairsLayout {
  struct Position {
    int x = 0;
    int y = 0;
  };
  std::vector<Position> tiles;
};
// The most tiles a level may place: dealing them moves the rest of the pool for every tile, a
// cost that grows as the square of the count, about 100 ms here and past the quarter second by
// 100,000; the solver's frame takes about 80 ms (BM_PairsAtTheBound; docs/performance.md, "Bounds
// of the level values").
// Large tiles cost more each: pairsFrameMs.
inline constexpr std::size_t kMostPairsTiles = 65'536;
// The frame of `tiles` rune tiles of RUNESIZE `size`, all in play, in ms on the core
// docs/performance.md calibrates its figures to: a tile costs more the larger it is drawn, up to a
// tile over the whole screen, and more mirrored (a negative size: turned as it is drawn). Fitted to
// BM_PairsTiles and BM_PairsAtTheBound (docs/performance.md, "Bounds of the level values").
double pairsFrameMs(std::size_t tiles, double size);
// The most such a frame may take: a frame longer than a quarter second is a hang.
inline constexpr double kPairsFrameMs = 250;

// Reads the section from the level file's lines: after a "[CUSTOM]" line, one "x,y" line per tile
// (spaces removed, empty lines skipped, ":" and what follows ignored) up to "[/CUSTOM]". A missing
// section, a line that is not two whole numbers, a tile outside the 800 x 600 screen, more than
// kMostPairsTiles tiles or a missing end line throws level::tLevelFileError naming `file` and the line.
tPairsLayout readPairsLayout(const std::vector<std::string>& lines, std::string_view file);

// The symbols dealt to `tiles` tiles from `numRunes` different ones: a start symbol and a step
// coprime to 26 pick the symbols, each entered twice into a pool walked round until the pool holds
// one entry per tile, and each tile in order draws an entry at random. Uses the game's generator.
// A `numRunes` below 1 deals one symbol; symbols beyond the tiles' pairs are never picked.
std::vector<int> dealRunes(int tiles, int numRunes);

// The rune tiles of the level: dealing, turning, matching, the end of the level and drawing.
class tRunes {
 public:
  static constexpr int kFaceUp = 11;
  static constexpr int kSymbols = 26;

  std::vector<tRune> list;
  std::vector<int> visibleList;  // indices into list: turned up and not yet resolved (at most 2)
  platform::ImagePtr imgRune;
  platform::ImagePtr imgRuneHighlight;
  platform::ImagePtr imgGrave;
  std::shared_ptr<ui::tScreenFader> fader;
  int runeResetTime = -1;  // frame-timer tick after which a mismatched pair turns back
  int totalRunes = 0;
  int runesNotMatched = 0;

  // Tile set with the pictures of `pairsmode` (1 gravestones, 2 playing cards, 3 stones).
  static std::shared_ptr<tRunes> init(std::shared_ptr<ui::tScreenFader> fader, int pairsmode);

  void add(int x, int y, float scale);
  void populate(int numRunes);
  void draw(float runeSize, int pairsmode) const;
  // One step; `mouseOver` is the index of the tile under the pointer, or -1.
  void update(tPairsGame& game, int mouseOver);
  void isLevelDone(tPairsGame& game);
  bool checkforMatches(tPairsGame& game);
  // Turns tile `index` up (the player's click).
  void turnUp(int index);
  // Back to face down and unmatched, for a retry.
  void resetTiles();
  // Layer 1 holds every tile not turned up while `playing`; empty otherwise.
  void refreshCollisionLayer(bool playing) const;
  // The tile index a hit-layer tag stands for, or -1.
  int tileOfTag(int tag) const;
};

}  // namespace games
