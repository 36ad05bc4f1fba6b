// The match-three level's pictures and its frame.
#include <cmath>
#include <map>
#include <string>

#include "services/globals.h"
#include "games/matchthree/match_three.h"
#include "help/help_highlight.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "level/info_scrolls.h"
#include "level/lens_flare.h"
#include "level/level_parameters.h"
#include "level/screen_border.h"
#include "level/weather.h"
#include "particles/engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/image.h"
#include "ui/background_image.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "level/pauser.h"

namespace games {
namespace {

using matchthree::tTile;

// Mask of the four side flags. borderFrames uses the masked value itself as a frame index into the
// border strip, and the corners take the frames above it.
constexpr int kSideBits =
    matchthree::BORDER_UP | matchthree::BORDER_DOWN | matchthree::BORDER_LEFT | matchthree::BORDER_RIGHT;
// The order here fixes the corner frames: up-left is 16, up-right 17, down-left 18 and down-right
// 19. These are the last four of the 20 frames loaded into imgBorder.
constexpr int kCornerBits[4] = {matchthree::BORDER_UPLEFT, matchthree::BORDER_UPRIGHT, matchthree::BORDER_DOWNLEFT,
                                matchthree::BORDER_DOWNRIGHT};

// Casts a plain int such as -1, 4 or 6 to the loader's flag type, so the load calls can pass their
// flag values as numbers.
platform::ImageFlags flags(int value) { return static_cast<platform::ImageFlags>(value); }

using app::asset;

}  // namespace

// The side combination comes first, as one frame, when any side bit is set. With sidesAndCorners
// false, a piece with a side gets only that frame, and its corners are drawn only when it has no
// side bits. For example, UP|UPLEFT gives one frame (the UP value) when false and that frame plus
// 16 when true. DOWNRIGHT alone gives {19} either way, and a zero border gives an empty list.
std::vector<int> borderFrames(int border, bool sidesAndCorners) {
  std::vector<int> frames;
  if ((border & kSideBits) != 0) {
    frames.push_back(border & kSideBits);
    if (!sidesAndCorners) return frames;
  }
  for (int i = 0; i < 4; ++i) {
    if ((border & kCornerBits[i]) != 0) frames.push_back(16 + i);
  }
  return frames;
}

// The centring scope covers every load in this function. The mask colour is changed partway
// through, so the highlight loads under the caller's mask. The mouse highlighter, the border strip
// and the tile pictures load with magenta as the mask.
void tMatchThree::loadGraphics() {
  const std::uint32_t mask = platform::maskColor();
  const platform::AutoCentreScope centred(true);
  imgBlocks = platform::loadImageStrip(asset("graphics/block_tiles.png"), 64, 64, 0, 4, flags(-1));
  imgBlockParts = platform::loadImageStrip(asset("graphics/block_parts.png"), 32, 32, 0, 8, flags(-1));
  imgHighlight = platform::loadImage(asset("graphics/highlight.png"));
  // Only the loads after this line use magenta as the transparent colour.
  platform::setMaskColor(255, 0, 255);
  imgMouseHighlighter = platform::loadImage(asset("graphics/mousehighlight.png"));
  imgBorder = platform::loadImageStrip(asset("graphics/border.png"), 64, 64, 0, 20, flags(4));
  loadAnimatedTiles();
  // The handle and mask switches are left as they were for whatever loads next.
  platform::setMaskColor(static_cast<int>((mask >> 16) & 0xFF), static_cast<int>((mask >> 8) & 0xFF),
                         static_cast<int>(mask & 0xFF));
}

// Fills tilePool with one picture per tile kind, indexed by kind. Kinds past the end of the
// level's item list stay null. For example, 6 kinds with items {3, 3, 7} give [pic3, pic3, pic7,
// null, null, null] and load only two files.
void tMatchThree::loadAnimatedTiles() {
  const std::vector<int>& items = values().matchThree.items;
  const int kinds = board._m3numberoftiles + 1;
  // A negative kind count gives an empty pool instead of a huge size.
  tilePool.assign(static_cast<std::size_t>(std::max(kinds, 0)), nullptr);
  // Kinds of the same picture share it, so a long list of kinds holds each picture once.
  std::map<int, platform::ImagePtr> pictures;
  for (int k = 0; k < kinds && k < static_cast<int>(items.size()); ++k) {
    const int item = items[static_cast<std::size_t>(k)];
    // operator[] inserts a null pointer the first time an item number is seen. That null triggers
    // the one load for that item.
    platform::ImagePtr& picture = pictures[item];
    if (!picture)
      picture = platform::loadImageStrip(asset("graphics/matchthree/" + std::to_string(item) + ".png"), 128, 128, 0, 12,
                                         flags(6));
    tilePool[static_cast<std::size_t>(k)] = picture;
  }
}

// Draws nothing while paused. Every alpha is multiplied by the board fader's alpha, so the whole
// board fades together. The draw state is reset to defaults at the end.
void tMatchThree::Draw() const {
  if (ui::pauser().Paused) return;
  const float a = fader->alpha;
  const float s = static_cast<float>(board.xScale);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setDrawScale(s, s);
  // 1. Cell backgrounds and pressed glows; the cells and the border pieces are the board.
  ui::beginHolder("the board", {}, a);
  for (const tTile* t : board.tileList) {
    // Cells with a negative img get no background and no pointer glow. Plain and enchanted cells
    // use border frame 0. Cells in the block-to-double-chained range use block frame 0, and any
    // other status gets no background.
    if (t->img < 0) continue;
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawAlpha(a);
    if (t->status == matchthree::STATUS_PLAIN || t->status == matchthree::STATUS_ENCHANTED) {
      ui::drawPiece(imgBorder, t->targetX, t->targetY, 0);
    } else if (t->status >= matchthree::STATUS_BLOCK && t->status <= matchthree::STATUS_DOUBLECHAINED) {
      ui::drawPiece(imgBlocks, t->targetX, t->targetY, 0);
    }
    // The pointer glow is drawn additively, at its own alpha times the fader's alpha.
    if (t->mouseHighlightAlpha > 0) {
      platform::setBlendMode(platform::BlendMode::Light);
      platform::setDrawAlpha(t->mouseHighlightAlpha * a);
      platform::drawImage(imgMouseHighlighter, t->targetX, t->targetY);
    }
  }
  // 2. Removed tiles fading away.
  deadTiles.draw(tilePool, a);
  // 3. Border pieces outside the grid.
  platform::setBlendMode(platform::BlendMode::Alpha);
  // Scale and alpha are set again so the border pieces don't depend on what deadTiles.draw leaves
  // in the draw state.
  platform::setDrawScale(s, s);
  platform::setDrawAlpha(a);
  for (const matchthree::borderTile& piece : board.borderList) {
    // Passing false means a piece with a side shows only its side frame.
    for (int frame : borderFrames(piece.border, false)) ui::drawPiece(imgBorder, piece.x, piece.y, frame);
  }
  ui::endHolder();
  // 4. Hint stars.
  if (tip) tip->Draw();
  // 5. Cell by cell: selection glow, tile, lock overlay, hole border.
  const float turn = static_cast<float>((platform::millisecondsSinceStart() / 8) % 360);
  for (const tTile* t : board.tileList) {
    // Reset for each cell because the tile step below changes the scale for its own picture.
    platform::setDrawScale(s, s);
    if (t->highlightAlpha > 0) {
      platform::setBlendMode(platform::BlendMode::Light);
      platform::setDrawAlpha(t->highlightAlpha * a);
      // The rotation applies only to the selection glow and goes back to 0 at once, so the tile
      // isn't drawn turned.
      platform::setDrawRotation(turn);
      platform::drawImage(imgHighlight, t->actualX, t->actualY);
      platform::setDrawRotation(0);
    }
    // Skips kinds outside the pool, including negative img values.
    if (t->img >= 0 && t->img < static_cast<int>(tilePool.size())) {
      platform::setBlendMode(platform::BlendMode::Alpha);
      platform::setDrawAlpha(t->alpha * a);
      // Tile frames are 128 units, so half the board scale matches a 64-unit cell, and
      // highlightAmount grows it. For example, s = 0.75 gives 0.375 before the highlight. Tiles
      // use actualX/actualY, their moving position, while overlays use the resting target.
      const float size = s * 0.5f + t->highlightAmount;
      platform::setDrawScale(size, size);
      platform::drawImage(tilePool[static_cast<std::size_t>(t->img)], t->actualX, t->actualY,
                          static_cast<int>(t->frame));
      platform::setDrawScale(s, s);
    }
    // The frame is counted from the block status, so block strip frame 0 stays the background used
    // in step 1. Enchanted overlays are drawn additively and the others alpha-blended, all at 75%.
    if (t->status >= matchthree::STATUS_CHAINED && t->status <= matchthree::STATUS_ENCHANTED) {
      platform::setBlendMode(t->status == matchthree::STATUS_ENCHANTED ? platform::BlendMode::Light
                                                                       : platform::BlendMode::Alpha);
      platform::setDrawAlpha(0.75f * a);
      platform::drawImage(imgBlocks, t->targetX, t->targetY, t->status - matchthree::STATUS_BLOCK);
    }
    // Unavailable cells with border bits get their side frame and their corner frames together.
    if (!t->available && t->border != 0) {
      platform::setBlendMode(platform::BlendMode::Alpha);
      platform::setDrawAlpha(a);
      for (int frame : borderFrames(t->border, true)) platform::drawImage(imgBorder, t->targetX, t->targetY, frame);
    }
  }
  // Leaves default blend, alpha and scale for whatever draws next.
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
}

// The layer number is cast to the enum, and a value matching no case draws nothing. The Board
// layer draws the board itself first, then spells, the highlight and the particles at scale 1. The
// shelf's label is skipped while paused. The best-time icons are drawn only when they exist.
void tMatchThree::drawKind(int layer) {
  switch (static_cast<MatchThreeLayer>(layer)) {
    case MatchThreeLayer::Board:
      Draw();
      spells->Draw();
      highlight->Draw();
      blockParticles.draw(fader->alpha);
      spellcastManager->DrawParticles(1.0f, fader->alpha);
      particleManager->DrawParticles(1.0f, fader->alpha);
      floatingText.Draw();
      lensFlare->Draw();
      break;
    case MatchThreeLayer::Shelf:
      shelf->Draw();
      spellicons->Draw();
      if (!(ui::pauser().Paused)) shelf->drawLabel();
      chest->Draw();
      break;
    case MatchThreeLayer::BestTimeIcons:
      if (bestTimeIcons) bestTimeIcons->Draw();
      break;
    case MatchThreeLayer::Coins:
      chest->groats->Draw(*chest);
      chest->coins.Draw();
      break;
  }
}

// Hands out the same fader whose alpha Draw uses, so help highlights fade with the board.
std::shared_ptr<ui::tScreenFader> tMatchThree::highlightFader() const { return fader; }

}  // namespace games
