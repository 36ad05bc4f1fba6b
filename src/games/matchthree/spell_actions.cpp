/*
 * Carries out the player's spells on a match-three board. Each spell works through a tSpellTarget:
 * its board, the cells the player picked, its effects and sounds, the level status and the hint
 * point. applySpell dispatches on the spell id. Most cases look up the picked cells, flag tiles,
 * have the board remove them and play effects, then clear the selection and put the board back in
 * swap mode. The free lookups read kSpellTable and return an empty name or zero tiles for
 * out-of-range ids.
 */
#include "games/matchthree/spell_actions.h"

#include <algorithm>
#include <cmath>

#include "platform/random.h"

namespace games {
namespace {

using matchthree::tMatchThreeBoard;
using matchthree::tTile;

using platform::randomFloatBetween;
float sizeFactor() { return randomFloatBetween(1.3f, 1.5f); }

// The picked cell `index` (0 first, -1 last), or none when it is not a cell of the board.
tTile* picked(tSpellTarget& t, int index) {
  if (t.selection.empty()) return nullptr;
  // Index -1 picks the last entry, so with a single pick the first and last are the same cell.
  const ui::tCoords& c = index < 0 ? t.selection.back() : t.selection[static_cast<std::size_t>(index)];
  if (c.x < 0 || c.y < 0 || c.x >= t.board.Width || c.y >= t.board.Height) return nullptr;
  return &t.board.grid(c.x, c.y);
}

void flag(tTile& tile) {
  // Marks the tile for the board's removal pass and drops its groat colour.
  tile.groatColor = matchthree::GROAT_NONE;
  tile.removalFlag = 1;
}

void removeFlagged(tMatchThreeBoard& board) {
  board.refreshNeeded = 1;
  board.removeFlaggedTiles();
}

void playSound(tSpellTarget& t, const char* field) {
  t.fx.sound(field, randomFloatBetween(0.8f, 1), randomFloatBetween(0.9f, 1));
}

void finish(tSpellTarget& t) {
  t.selection.clear();
  t.board.SELECTION_MODE = tMatchThreeBoard::SELECTION_SWAP;
}

// Flags the cells, removes them and leaves each a plain cell (blocks, chains and enchantments go).
void clearCells(tSpellTarget& t, const std::vector<tTile*>& cells) {
  for (tTile* c : cells) flag(*c);
  removeFlagged(t.board);
  // Statuses are reset only after the board has removed the flagged tiles.
  for (tTile* c : cells) c->status = matchthree::STATUS_PLAIN;
}

bool unlock(tSpellTarget& t, const char* effect) {
  tTile* tile = picked(t, 0);
  if (!tile) return false;
  flag(*tile);
  // The cell goes straight to block status, whatever layer it held, before its tile is removed.
  tile->status = matchthree::STATUS_BLOCK;
  t.fx.effect(effect, tile->targetX, tile->targetY, 0, false);
  removeFlagged(t.board);
  finish(t);
  t.fx.shake(5);
  playSound(t, "sndMediumExplosion");
  return true;
}

bool shuffle(tSpellTarget& t, bool keepGroats) {
  tMatchThreeBoard& b = t.board;
  for (tTile* tile : b.tileList) {
    // Only tiles that can move (plain or block) lose their kind; chained and enchanted tiles keep
    // theirs through the rebuild.
    if (!tile->available || tile->status > matchthree::STATUS_BLOCK) continue;
    if (!keepGroats) tile->groatColor = matchthree::GROAT_NONE;
    tile->img = -1;
  }
  b.Build(b.fillAttempts, 100, 0, 0);
  for (tTile* tile : b.tileList) {
    // An ordinary shuffle plays the effect at every listed tile, while the automatic one plays it
    // only at available tiles.
    if (!keepGroats || tile->available) t.fx.effect("shuffle", tile->targetX, tile->targetY, 0, true);
  }
  t.fx.sound("sndShuffleSpark", randomFloatBetween(0.8f, 1), randomFloatBetween(0.9f, 1));
  b.SELECTION_MODE = tMatchThreeBoard::SELECTION_SWAP;
  return true;
}

}  // namespace

std::string getPotionName(int id) {
  return id >= 0 && id < PLAYER_SPELLS ? kSpellTable[static_cast<std::size_t>(id)].name : "";
}

int tilesNeeded(int spell) {
  if (spell < 0 || spell >= PLAYER_SPELLS) return 0;
  return kSpellTable[static_cast<std::size_t>(spell)].tiles;
}

bool canTileBeClicked(int spell, int status) {
  if (spell < 0 || spell >= PLAYER_SPELLS || status < 0 || status > 7)
    return spell == SPELL_HINT || spell == SPELL_SHUFFLE;
  // Bit n of the table's statuses allows status n: status 2 tests 1 << 2 = 4.
  return (kSpellTable[static_cast<std::size_t>(spell)].statuses & (1u << status)) != 0;
}

bool applySpell(int id, tSpellTarget& t) {
  tMatchThreeBoard& b = t.board;
  // After the level has ended, only the two shuffles still run.
  if (t.levelStatus != 0 && id != SPELL_SHUFFLE && id != SPELL_AUTOSHUFFLE) return false;
  switch (id) {
    case SPELL_HINT:
      if (b.validMoves.list.empty()) return false;
      if (!t.fx.showHint(static_cast<float>(t.hintX), static_cast<float>(t.hintY))) return false;
      t.fx.effect("bighint", static_cast<float>(t.hintX), static_cast<float>(t.hintY), sizeFactor(), false);
      t.fx.sound("sndHint", 1, 1);
      return true;
    case SPELL_VANISH: {
      tTile* tile = picked(t, 0);
      if (!tile) return false;
      flag(*tile);
      t.fx.effect("Explosion Small", tile->targetX, tile->targetY, sizeFactor(), false);
      t.fx.shake(5);
      playSound(t, "sndSmallExplosion");
      removeFlagged(b);
      finish(t);
      return true;
    }
    case SPELL_SWAP: {
      tTile* first = picked(t, 0);
      tTile* last = picked(t, -1);
      if (!first || !last) return false;
      // Only the kinds move; statuses stay with their cells.
      std::swap(first->img, last->img);
      first->groatColor = last->groatColor = matchthree::GROAT_NONE;
      b.SELECTION_MODE = tMatchThreeBoard::SELECTION_SWAP;
      // Both checks run before they are combined, so both cells are checked even when the first
      // one matches.
      const bool a = b.checkForMatches(first->x, first->y);
      const bool c = b.checkForMatches(last->x, last->y);
      if (a || c) b.removeFlaggedTiles();
      for (tTile* tile : {first, last}) t.fx.effect("tilesswapped", tile->targetX, tile->targetY, sizeFactor(), false);
      finish(t);
      t.fx.shake(5);
      playSound(t, "sndElectricShort");
      return true;
    }
    case SPELL_CHAINBREAK:
      return unlock(t, "chainremove");
    case SPELL_ENCHANTMENT:
      return unlock(t, "frozenremove");
    case SPELL_MULTI: {
      tTile* first = picked(t, 0);
      if (!first) return false;
      // Every available plain or block tile of the first pick's kind is flagged, the pick itself
      // included; chained or enchanted tiles of that kind are left alone.
      const int kind = first->img;
      for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x) {
          tTile& tile = b.grid(x, y);
          if (!tile.available || tile.img != kind || tile.status > matchthree::STATUS_BLOCK) continue;
          flag(tile);
          t.fx.effect("multi", tile.targetX, tile.targetY, 0, false);
        }
      removeFlagged(b);
      t.fx.shake(5);
      playSound(t, "sndElectricShort");
      finish(t);
      return true;
    }
    case SPELL_EXPLODE: {
      tTile* first = picked(t, 0);
      if (!first) return false;
      std::vector<tTile*> cells{first};
      static constexpr int kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
      for (const auto& d : kNeighbours) {
        const int x = first->x + d[0], y = first->y + d[1];
        // The up, down, left and right neighbours join the pick only when validSquare accepts
        // them.
        if (b.validSquare(x, y, 1)) cells.push_back(&b.grid(x, y));
      }
      t.fx.effect("Explosion Large", first->targetX, first->targetY, sizeFactor(), false);
      t.fx.shake(8);
      playSound(t, "sndBigExplosion");
      clearCells(t, cells);
      finish(t);
      return true;
    }
    case SPELL_LIGHT: {
      tTile* first = picked(t, 0);
      tTile* last = picked(t, -1);
      // The two picks must share a row or column; picking the same cell twice counts as a one-cell
      // row.
      if (!first || !last || (first->x != last->x && first->y != last->y)) return false;
      const bool row = first->y == last->y;
      std::vector<tTile*> cells;
      const int from = row ? std::min(first->x, last->x) : std::min(first->y, last->y);
      const int to = row ? std::max(first->x, last->x) : std::max(first->y, last->y);
      // Example: picks (4,3) and (1,3) clear x = 1 to 4 on row 3, skipping unavailable cells.
      for (int i = from; i <= to; ++i) {
        tTile& tile = row ? b.grid(i, first->y) : b.grid(first->x, i);
        if (tile.available) cells.push_back(&tile);
      }
      clearCells(t, cells);
      for (tTile* tile : {first, last})
        t.fx.effect(row ? "horizontal electric" : "vertical electric", tile->targetX, tile->targetY, sizeFactor(),
                    false);
      // These are the same steps as finish, plus clearing the drawn arcs.
      t.selection.clear();
      t.fx.shake(8);
      playSound(t, "sndMediumExplosion");
      t.fx.clearArcs();
      b.SELECTION_MODE = tMatchThreeBoard::SELECTION_SWAP;
      return true;
    }
    case SPELL_SHUFFLE:
      return shuffle(t, false);
    case SPELL_AUTOSHUFFLE:
      return shuffle(t, true);
    default:
      return true;  // nothing to apply: the cast ends
  }
}

}  // namespace games
