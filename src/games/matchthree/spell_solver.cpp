/*
 * Picks a spell for an automatic player and plays it as pointer clicks on the running level.
 * `chooseSpell` tries spells in a fixed order (Chainbreak or Enchantment on a locked tile, then
 * Explode, then Light, then Vanish near the end) and scores cells with `worth`.
 * `tSpellCaster::next` turns the choice into a script of pointer steps, the potion click and then
 * one click per cell, and hands out one step per call. After the last step it waits a few calls
 * for the cast to start. If the shelf or board shows the cast was dropped or never started, it
 * clicks the potion to undo the cast and disables itself for good.
 */
#include "games/matchthree/spell_solver.h"

#include "services/player.h"
#include "games/matchthree/match_three.h"
#include "particles/engine.h"
#include "ui/fader.h"

namespace games {
namespace {

using matchthree::tMatchThreeBoard;
using matchthree::tTile;
using Kind = tPointerAction::Kind;

// How much clearing the cell helps: a block or a lock counts, a plain tile or a hole does not.
int worth(const tMatchThreeBoard& board, int x, int y) {
  // Cells outside the board count 0, so the cross of a tile at an edge or corner just has fewer
  // parts.
  if (x < 0 || y < 0 || x >= board.Width || y >= board.Height) return 0;
  const tTile& t = board.grid(x, y);
  // A cell counts 1 only if it holds a tile whose status is at least STATUS_BLOCK; anything lower,
  // or a missing tile, counts 0.
  return t.available && t.status >= matchthree::STATUS_BLOCK ? 1 : 0;
}

}  // namespace

std::optional<tSpellChoice> chooseSpell(const tMatchThreeBoard& board, const std::array<int, PLAYER_SPELLS>& charges) {
  const auto held = [&](int id) { return charges[static_cast<std::size_t>(id)] > 0; };
  // The first tile in `tileList` order that a held Chainbreak or Enchantment may pick is chosen at
  // once. On each tile Chainbreak is checked before Enchantment.
  for (const tTile* t : board.tileList) {
    if (!t->available || t->img < 0) continue;
    if (held(SPELL_CHAINBREAK) && canTileBeClicked(SPELL_CHAINBREAK, t->status))
      return tSpellChoice{SPELL_CHAINBREAK, {{t->x, t->y}}};
    if (held(SPELL_ENCHANTMENT) && canTileBeClicked(SPELL_ENCHANTMENT, t->status))
      return tSpellChoice{SPELL_ENCHANTMENT, {{t->x, t->y}}};
  }
  if (held(SPELL_EXPLODE)) {
    std::optional<tSpellChoice> best;
    // Starting at 2 with a strict `>` means a cross must be worth at least 3, and on ties the
    // first tile reaching the best worth is kept. Example: a centre and four neighbours all blocks
    // give 5.
    int bestWorth = 2;
    for (const tTile* t : board.tileList) {
      if (!t->available || t->img < 0) continue;
      const int w = worth(board, t->x, t->y) + worth(board, t->x - 1, t->y) + worth(board, t->x + 1, t->y) +
                    worth(board, t->x, t->y - 1) + worth(board, t->x, t->y + 1);
      if (w > bestWorth) {
        bestWorth = w;
        best = tSpellChoice{SPELL_EXPLODE, {{t->x, t->y}}};
      }
    }
    if (best) return best;
  }
  if (held(SPELL_LIGHT)) {
    std::optional<tSpellChoice> best;
    int bestWorth = 3;
    // Pass 0 walks columns (line is x, i is y); pass 1 walks rows (line is y, i is x).
    for (int row = 0; row < 2; ++row) {
      const int lines = row ? board.Height : board.Width;
      const int length = row ? board.Width : board.Height;
      for (int line = 0; line < lines; ++line) {
        // `first` and `last` are the positions of the first and last cells holding a tile with a
        // kind, so holes at either end are skipped. `w` sums the worth of every such cell between
        // them.
        int first = -1, last = -1, w = 0;
        for (int i = 0; i < length; ++i) {
          const int x = row ? i : line, y = row ? line : i;
          if (!board.grid(x, y).available || board.grid(x, y).img < 0) continue;
          if (first < 0) first = i;
          last = i;
          w += worth(board, x, y);
        }
        // A line needs worth 4 or more and two different end tiles. Example: a row with tiles at
        // 0, 2, 3 and 4, each worth 1, gives picks (0,row) and (4,row).
        if (w > bestWorth && first >= 0 && last > first) {
          bestWorth = w;
          best = row ? tSpellChoice{SPELL_LIGHT, {{first, line}, {last, line}}}
                     : tSpellChoice{SPELL_LIGHT, {{line, first}, {line, last}}};
        }
      }
    }
    if (best) return best;
  }
  // Vanish is proposed only while 1 to 3 tiles remain, and only on a tile whose status is exactly
  // STATUS_BLOCK.
  if (held(SPELL_VANISH) && board.remainingTiles > 0 && board.remainingTiles <= 3) {
    for (const tTile* t : board.tileList)
      if (t->available && t->img >= 0 && t->status == matchthree::STATUS_BLOCK)
        return tSpellChoice{SPELL_VANISH, {{t->x, t->y}}};
  }
  return std::nullopt;
}

bool tSpellCaster::next(const tMatchThree& level, std::vector<tPointerAction>& actions) {
  // One queued step is handed out per call. When the last one leaves, `waiting_` becomes 1 and
  // starts counting calls since the clicks.
  if (!script_.empty()) {
    actions = script_.front();
    script_.erase(script_.begin());
    if (script_.empty()) waiting_ = 1;
    return true;
  }
  const tMatchThreeBoard& board = level.board;
  const bool busy = level.spells && level.spells->SPELL_IN_PROGRESS != -1;
  // While a cast is in progress, or for calls 1 to 4 after the clicks, the caster reports it is
  // still busy. When `waiting_` reaches 5 and no cast is running, it goes on to the checks below.
  if (busy || (waiting_ > 0 && waiting_ < 5)) {
    ++waiting_;
    return true;  // a cast is on its way: the move player waits
  }
  // Four steps queue here: the potion is pressed and released twice, selecting and then
  // deselecting it. That recovery clicks the first visible potion with stored charges.
  if (waiting_ > 0 && level.shelf && level.shelf->SELECTEDID < 0 &&
      board.SELECTION_MODE == tMatchThreeBoard::SELECTION_SPELL) {
    // The cast was dropped (cast effects still ran): pick a potion and put it back, which gives
    // the board back to swapping, and cast no more.
    disabled_ = true;
    waiting_ = 0;
    for (int id = 0; id < PLAYER_SPELLS; ++id) {
      const tShelfPotion* p = level.shelf->potion(id);
      if (!p || !p->visible || !app::currentPlayer || app::currentPlayer->spellcasts[static_cast<std::size_t>(id)] <= 0)
        continue;
      const float px = static_cast<float>(p->x), py = static_cast<float>(p->y);
      script_ = {{{Kind::Move, px, py}, {Kind::Down, px, py}},
                 {{Kind::Up, px, py}},
                 {{Kind::Move, px, py}, {Kind::Down, px, py}},
                 {{Kind::Up, px, py}}};
      return next(level, actions);
    }
    // No potion could be clicked, so the caster stops, already disabled.
    return false;
  }
  // A potion still selected after the wait means the cast never began; a single press and release
  // on it deselects it.
  if (waiting_ > 0 && level.shelf && level.shelf->SELECTEDID >= 0) {
    // The cast did not start: cancel the potion by clicking it again and cast no more.
    const tShelfPotion* p = level.shelf->potion(level.shelf->SELECTEDID);
    disabled_ = true;
    waiting_ = 0;
    if (!p) return false;
    const float px = static_cast<float>(p->x), py = static_cast<float>(p->y);
    script_ = {{{Kind::Move, px, py}, {Kind::Down, px, py}}, {{Kind::Up, px, py}}};
    return next(level, actions);
  }
  // Reached with no cast pending, so the wait count is cleared.
  waiting_ = 0;
  // After either recovery the caster never casts again.
  if (disabled_) return false;
  // A cast made while cast effects still run would be dropped: the solver waits for them.
  const bool effectsRunning = level.spellcastManager && !level.spellcastManager->effects().empty();
  // Casts are made only in normal play: the level is running, the shelf and player exist, no tile
  // moves, the board is in swap mode, the fader is at rest and no cast effect remains.
  if (level.levelStatus != 0 || !level.shelf || !app::currentPlayer || board.anyTilesMoving() ||
      board.SELECTION_MODE != tMatchThreeBoard::SELECTION_SWAP || (level.fader && level.fader->status != 0) ||
      effectsRunning)
    return false;
  // Hidden or missing potions count 0 charges, so `chooseSpell` never picks a potion that cannot
  // be clicked.
  std::array<int, PLAYER_SPELLS> charges{};
  for (int i = 0; i < PLAYER_SPELLS; ++i) {
    // Only the bottles on the shelf can be clicked.
    const tShelfPotion* p = level.shelf->potion(i);
    charges[static_cast<std::size_t>(i)] =
        p && p->visible ? app::currentPlayer->spellcasts[static_cast<std::size_t>(i)] : 0;
  }
  const std::optional<tSpellChoice> choice = chooseSpell(board, charges);
  if (!choice) return false;
  // Non-null here, since a chosen spell needs a positive charge and only visible, present potions
  // were given one.
  const tShelfPotion* potion = level.shelf->potion(choice->spell);
  const float px = static_cast<float>(potion->x), py = static_cast<float>(potion->y);
  // The potion press and release come first, then a press and release at each chosen tile's target
  // position on screen.
  script_ = {{{Kind::Move, px, py}, {Kind::Down, px, py}}, {{Kind::Up, px, py}}};
  for (const ui::tCoords& c : choice->cells) {
    const tTile& t = board.grid(c.x, c.y);
    script_.push_back({{Kind::Move, t.targetX, t.targetY}, {Kind::Down, t.targetX, t.targetY}});
    script_.push_back({{Kind::Up, t.targetX, t.targetY}});
  }
  // Counted when the cast is scripted, before the game has accepted it.
  ++casts_;
  return next(level, actions);
}

}  // namespace games
