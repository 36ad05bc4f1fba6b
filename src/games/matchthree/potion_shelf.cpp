/*
 * Builds and runs the potion shelf beside a match-three board. Init reads the player's held spells
 * as a bitmask and, when pictures are wanted, bakes those spells' shadow and bottle pieces into
 * the shelf picture, places bottles from a layout file and stamps their hit shapes. Each frame
 * Update eases the hover and highlight fades and calls checkMouse. checkMouse selects or drops a
 * spell on a bottle click, or in spell selection mode hands the clicked board cell to pickTile,
 * which gathers tiles into selectionList. Draw and drawLabel render the shelf, glows, charge stars
 * and names.
 */
#include "games/matchthree/potion_shelf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/globals.h"
#include "services/game_modes.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/sound_banks.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/spells.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/image_baking.h"
#include "ui/mouse_pointer.h"
#include "platform/fatal.h"

namespace games {
namespace {

using matchthree::tMatchThreeBoard;

inline constexpr int HELP_SPELL_SELECTED = 4;

using ui::faderAlpha;

// Paths are taken under the asset prefix. The mid handle is set only when the load worked, and the
// result may be null.
platform::ImagePtr loadPicture(const std::string& path, bool centred) {
  platform::ImagePtr img = platform::loadImage(std::string(app::assetPrefix) + path);
  if (img && centred) platform::midHandleImage(img);
  return img;
}

// Each call makes a fresh manager for the 800x600 screen with its origin at the centre. The shelf
// keeps two, so clearHighlights can kill effects in one without touching the other.
std::shared_ptr<particles::tlParticleManager> shelfManager() {
  auto m = particles::CreateParticleManager(60);
  m->SetScreenSize(800, 600);
  m->SetOrigin(400, 300, 1);
  return m;
}

// Moves value toward target by at most up when below it, or down when above it, never past it.
// With target 1 and up 0.1, 0.95 becomes 1. With target 0 and down 0.04, 0.5 becomes 0.46.
void approach(float& value, float target, float up, float down) {
  value = value < target ? std::min(value + up, target) : std::max(value - down, target);
}

}  // namespace

std::vector<tShelfRecord> parseShelfLayout(const std::vector<std::string>& lines) {
  std::vector<tShelfRecord> records;
  for (std::string line : lines) {
    // A trailing CR from CRLF line endings is dropped first, so a line that held only "\r" counts
    // as empty. For example, "3|120|45\r" becomes {3, 120, 45}.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> fields = platform::stringSplit(line, "|");
    if (fields.size() < 3) continue;
    tShelfRecord r{platform::stringToInt(fields[0]), platform::stringToInt(fields[1]),
                   platform::stringToInt(fields[2])};
    // Ids must lie in 0..PLAYER_SPELLS-1, because they index bits of the spell mask.
    if (r.id < 0 || r.id >= PLAYER_SPELLS) continue;
    records.push_back(r);
  }
  return records;
}

std::vector<tShelfRecord> readShelfLayout(std::string_view name) {
  const std::string path = "miscdata/" + std::string(name);
  bool tooLarge = false;
  // The file is read with a 64 KiB limit. On failure an error is printed and no records are
  // returned.
  const auto bytes = platform::loadFileIntoMemory(std::string(app::assetPrefix) + path, 64 * 1024, tooLarge);
  if (!bytes) {
    platform::printError("Quillhaven: Glimmerlore: the shelf layout %s cannot be read.", path.c_str());
    return {};
  }
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : *bytes) {
    if (b == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  // The text after the last newline is kept even without a trailing newline; an empty final piece
  // is skipped by the parser.
  lines.push_back(std::move(line));
  return parseShelfLayout(lines);
}

std::unique_ptr<tPotionShelf> tPotionShelf::Init(tMatchThree& level, std::shared_ptr<ui::tScreenFader> fader,
                                                 bool pictures) {
  std::unique_ptr<tPotionShelf> s(new tPotionShelf(level));
  s->fader = std::move(fader);
  // The spell mask is read even without pictures, but only the pictures path places bottles and
  // makes particle managers. Without pictures img stays null, so Draw and drawLabel return at
  // once.
  s->potionBitpattern = parseSpellcasts();
  if (!pictures) return s;
  s->img = loadPicture("graphics/shelf/shelf.png", true);
  s->imgCollider = loadPicture("graphics/shelf/potion_collider.png", true);
  s->imgStars = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/shelf/stars.png", 64, 64, 0, 8);
  s->imgHighlight = loadPicture("graphics/shelf/hilight.png", true);
  // bake needs potionBitpattern set above, since it skips pieces for spells not held.
  s->bake();
  if (s->img) {
    const ui::tBox shelf = ui::opaqueBox(s->img, 0);
    // This converts the shelf's opaque box from image pixels to screen pixels. For example, with
    // the handle 200 px in, left is 730 - 200 × 0.35 = 660. The result is clamped to the 800x600
    // screen.
    const float left = X - s->img->handleX() * s->scale, top = Y - s->img->handleY() * s->scale;
    s->labelRoom = {std::max(0.0f, left + shelf.x0 * s->scale), std::max(0.0f, top + shelf.y0 * s->scale),
                    std::min(800.0f, left + shelf.x1 * s->scale), std::min(600.0f, top + shelf.y1 * s->scale)};
  }
  s->getPositions(readShelfLayout("shelfpositions.bin"));
  // Hit shapes are stamped at the bottle positions, so this must follow getPositions.
  s->refreshCollisionLayer();
  s->particleManager = shelfManager();
  s->highlightManager = shelfManager();
  s->library = particles::loadScreenEffects("fx/potionshelf.fx");
  return s;
}

// Bit n is set when the player holds at least one cast of spell n. With no current player the mask
// is 0, and no bottle is visible.
std::uint16_t tPotionShelf::parseSpellcasts() {
  std::uint16_t bits = 0;
  if (!app::currentPlayer) return bits;
  for (int n = 0; n < PLAYER_SPELLS; ++n)
    if (app::currentPlayer->spellcasts[static_cast<std::size_t>(n)] >= 1) bits |= static_cast<std::uint16_t>(1u << n);
  return bits;
}

void tPotionShelf::bake() {
  if (!img) return;
  platform::Pixmap* pixels = platform::lockImage(img, 0);
  if (!pixels) return;
  // The layout files place each piece by its top-left corner, whatever loaded before (the candle
  // leaves centring on).
  const platform::AutoCentreScope topLeft(false);
  // Every shadow is drawn before any bottle, so no shadow falls over a bottle. Both are painted
  // straight into the shelf picture's pixels.
  for (const char* kind : {"shadows", "bottles"}) {
    const std::string file = std::string(kind) == "shadows" ? "shelfshadows.bin" : "shelfbottles.bin";
    for (const tShelfRecord& r : readShelfLayout(file)) {
      if ((potionBitpattern & (1u << r.id)) == 0) continue;
      const platform::ImagePtr piece =
          loadPicture("graphics/shelf/" + std::string(kind) + "/" + std::to_string(r.id) + ".png", false);
      // A missing piece is left out rather than ending the game.
      if (piece) ui::drawImageToPixmap(piece, 0, 1.0f, *pixels, r.x, r.y, 1.0f, 1.0f);
    }
  }
  platform::unlockImage(img, 0);
}

// Every record yields a potion, held or not, but only held ones get a name. The screen position is
// X + r.x × scale; for example, r.x = 100 gives 730 + 35 = 765. Potions are keyed by the decimal
// id, so a repeated id replaces the earlier record.
void tPotionShelf::getPositions(const std::vector<tShelfRecord>& records) {
  for (const tShelfRecord& r : records) {
    tShelfPotion p;
    p.id = r.id;
    p.visible = (potionBitpattern & (1u << r.id)) != 0;
    if (p.visible) p.name = getPotionName(r.id);
    p.x = static_cast<int>(X + r.x * scale);
    p.y = static_cast<int>(Y + r.y * scale);
    potions[std::to_string(r.id)] = p;
  }
}

// The collider picture is stamped at half scale at each visible bottle, tagged with its spell id,
// so a pointer probe of LAYER_SHELF returns spell ids directly.
void tPotionShelf::refreshCollisionLayer() const {
  platform::clearHitLayers(LAYER_SHELF);
  if (!imgCollider) return;
  for (const auto& [key, p] : potions)
    if (p.visible)
      platform::hitTestImageScaled(imgCollider, static_cast<float>(p.x), static_cast<float>(p.y), 0, 0.5f, 0,
                                   LAYER_SHELF, p.id);
}

// Returns null when the id has no record. The pointer stays valid only while the potions map is
// unchanged.
const tShelfPotion* tPotionShelf::potion(int id) const {
  const auto it = potions.find(std::to_string(id));
  return it == potions.end() ? nullptr : &it->second;
}

void tPotionShelf::Update() {
  const bool casting = level_.spells && level_.spells->SPELL_IN_PROGRESS != -1;
  for (auto& [key, p] : potions) {
    if (p.visible) {
      // The hover glow shows on the hovered or selected bottle unless a spell is mid-cast. It
      // rises 0.1 a frame and fades 0.04 a frame.
      p.hoverTargetAlpha = (p.id == mouseOver || p.id == SELECTEDID) && !casting ? 1.0f : 0.0f;
      approach(p.hoverAlpha, p.hoverTargetAlpha, 0.1f, 0.04f);
      p.highlightTargetAlpha = p.id == SELECTEDID ? 1.0f : 0.0f;
      approach(p.highlightAlpha, p.highlightTargetAlpha, 0.1f, 0.1f);
    }
    // The angles turn for every potion, shown or not.
    p.highlightAngle[0] += 0.1f;
    p.highlightAngle[1] -= 0.03f;
  }
  checkMouse();
  if (particleManager) particleManager->Update();
  if (highlightManager) highlightManager->Update();
}

void tPotionShelf::checkMouse() {
  tMatchThreeBoard& board = level_.board;
  const bool clicked = ui::gui().leftClicked();
  const bool casting = level_.spells && level_.spells->SPELL_IN_PROGRESS != -1;
  // Shelf clicks count only while levelStatus is 0, no spell is being cast, and the candle has
  // time left.
  if (level_.levelStatus == 0 && !casting && level::candleTimer && level::candleTimer->timeRemaining > 0) {
    const std::vector<platform::HitTag> hits = platform::probePointer(LAYER_SHELF);
    if (hits.empty()) {
      mouseOver = -1;
    } else {
      mouseOver = hits.front();
      if (level_.spellicons) level_.spellicons->spinIcon(mouseOver);
      if (clicked) {
        const int id = mouseOver;
        const bool hintShowing = level_.tip && (!level_.tip->List.empty() || !level_.tip->emitterList.empty());
        // A bottle is picked only if it is not already selected, still has charges, and is not the
        // hint spell while a tip is on screen. A click on the selected bottle drops it; any other
        // click does nothing.
        if (id != SELECTEDID && tSpells::charges(id) > 0 && !(id == SPELL_HINT && hintShowing)) {
          SELECTEDID = id;
          if (app::globals().gameMode == app::GAMEMODE_ADVENTURE) help::helpSystem().fireEvent(HELP_SPELL_SELECTED, 0);
          clearHighlights();
          ui::mousePointer().SetStatus(ui::POINTER_WAND, 1);
          if (level_.spells && level_.spells->sound && level_.spells->sound->bank)
            level_.spells->sound->playSnd(level_.spells->sound->bank->snd("sndSpellSelect"),
                                          platform::randomFloatBetween(0.75f, 1),
                                          platform::randomFloatBetween(0.8f, 1));
          if (const tShelfPotion* p = potion(id))
            startLibraryEffect(library, particleManager, "spellselect", static_cast<float>(p->x),
                               static_cast<float>(p->y), 0.75f);
          // Earlier tile picks and any board selection are cleared, and the board switches to
          // gathering tiles for the spell.
          selectionList.clear();
          board.SELECTION_MODE = tMatchThreeBoard::SELECTION_SPELL;
          board.deselectAll();
        } else if (id == SELECTEDID) {
          deselect();
          clearHighlights();
          ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
          board.SELECTION_MODE = tMatchThreeBoard::SELECTION_SWAP;
        }
        // A shelf click ends here, so one click can never also pick a board tile.
        return;
      }
    }
  }
  // Board picks happen only in spell mode, with no tile moving, on a click.
  if (board.SELECTION_MODE != tMatchThreeBoard::SELECTION_SPELL || board.anyTilesMoving() || !clicked) return;
  const std::vector<platform::HitTag> hits = platform::probePointer(matchthree::LAYER_PLAY);
  if (hits.empty()) return;
  const int cell = hits.front();
  // The hit tag is the row-major cell index. For example, Width 8 and cell 19 give (3, 2). The
  // Width guard keeps the modulo from dividing by zero.
  if (board.Width <= 0 || cell < 0 || cell >= board.Width * board.Height) return;
  const matchthree::tTile& tile = board.grid(cell % board.Width, cell / board.Width);
  // The tile's target position is passed, so a highlight lands where the tile settles.
  pickTile(tile.x, tile.y, tile.status, tile.targetX, tile.targetY);
}

void tPotionShelf::pickTile(int x, int y, int status, float screenX, float screenY) {
  const std::size_t needed = static_cast<std::size_t>(tilesNeeded(SELECTEDID));
  // Nothing more is taken once the spell has all the tiles it needs, or when the tile's status is
  // refused for that spell.
  if (selectionList.size() >= needed || !canTileBeClicked(SELECTEDID, status)) return;
  if (selectionList.empty()) {
    // While no valid move exists, spells with ids up to SPELL_HINT cannot start a pick.
    if (level_.board.validMoves.list.empty() && SELECTEDID <= SPELL_HINT) return;
    selectionList.push_back({x, y});
    addHighlight(std::trunc(screenX), std::trunc(screenY));
    return;
  }
  const ui::tCoords first = selectionList.front();
  // Clicking the first tile again clears every pick and highlight.
  if (first.x == x && first.y == y) {
    clearHighlights();
    selectionList.clear();
    return;
  }
  // SPELL_LIGHT needs later tiles in the first tile's row or column. From (2,5), the tile (2,7) is
  // taken but (4,7) is refused.
  if (SELECTEDID == SPELL_LIGHT && first.x != x && first.y != y) return;
  selectionList.push_back({x, y});
  addHighlight(std::trunc(screenX), std::trunc(screenY));
}

void tPotionShelf::addHighlight(float x, float y) {
  startLibraryEffect(library, particleManager, "highlight", x, y, 0);
}

// Every effect in particleManager is faded out, including the spell-select burst. highlightManager
// is left alone.
void tPotionShelf::clearHighlights() {
  if (!particleManager) return;
  for (const auto& effect : particleManager->effects())
    if (effect) effect->softkill();
}

// Highlights and the pointer shape are left to the caller, as checkMouse does.
void tPotionShelf::deselect() {
  SELECTEDID = -1;
  selectionList.clear();
  mouseOver = -1;
}

void tPotionShelf::Draw() const {
  if (!img) return;
  const float a = faderAlpha(fader);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawScale(scale, scale);
  platform::setDrawColor(0, 0, 0);
  // A black copy of the shelf at a quarter alpha, offset 30 scaled pixels left and down, serves as
  // its shadow.
  platform::setDrawAlpha(a * 0.25f);
  platform::drawImage(img, X - 30 * scale, Y + 30 * scale);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(a);
  ui::beginHolder("the potion shelf", {}, a);
  ui::drawPiece(img, X, Y, 0);
  ui::endHolder();
  for (const auto& [key, p] : potions) {
    if (!p.visible) continue;
    const float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
    if (p.highlightAlpha > 0 && imgHighlight) {
      platform::setBlendMode(platform::BlendMode::Light);
      // Two glows turn opposite ways, at 1.5 and 1 times scale, each with its alpha drawn afresh
      // in 0.75..1 every frame, so they flicker.
      platform::setDrawRotation(p.highlightAngle[0]);
      platform::setDrawScale(scale * 1.5f, scale * 1.5f);
      platform::setDrawAlpha(platform::randomFloatBetween(0.75f, 1) * p.highlightAlpha * a);
      platform::drawImage(imgHighlight, px, py);
      platform::setDrawRotation(p.highlightAngle[1]);
      platform::setDrawScale(scale, scale);
      platform::setDrawAlpha(platform::randomFloatBetween(0.75f, 1) * p.highlightAlpha * a);
      platform::drawImage(imgHighlight, px, py);
    }
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawScale(scale, scale);
    platform::setDrawRotation(0);
    if (p.hoverAlpha > 0 && imgStars) {
      // Counts read from the player file may exceed the three stars drawn, or be damaged.
      const int n = std::clamp(tSpells::charges(p.id), 0, 3);
      platform::setDrawAlpha(p.hoverAlpha * a);
      // Frame 2n is drawn with its handle at x 64 and frame 2n+1 with it at x 0, so the two halves
      // meet at the bottle. For example, 2 charges use frames 4 and 5.
      platform::setImageHandle(imgStars, 64, 96);
      platform::drawImage(imgStars, px, py, 2 * n);
      platform::setImageHandle(imgStars, 0, 96);
      platform::drawImage(imgStars, px, py, 2 * n + 1);
    }
  }
  if (highlightManager) highlightManager->DrawParticles(1.0f, a);
  if (particleManager) particleManager->DrawParticles(1.0f, a);
  // The alpha and scale are reset so later drawing starts from defaults.
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
}

void tPotionShelf::drawLabel() const {
  if (!img) return;
  // Milliseconds divided by 8 are read as degrees, so the sway repeats every 360 × 8 = 2880 ms.
  // The sway is 0.8 px across and 1.5 px down.
  const float t = static_cast<float>(platform::millisecondsSinceStart() / 8) * 3.14159265f / 180;
  const float dx = std::cos(t) * 0.8f, dy = std::sin(t) * 1.5f;
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(0.3f, 0.3f);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Light);
  for (const auto& [key, p] : potions) {
    // Only bottles with charges that are fading in or shown get a name.
    if (tSpells::charges(p.id) <= 0 || p.hoverAlpha <= 0) continue;
    platform::setDrawAlpha(std::min(p.hoverAlpha, 1.0f));
    // The sway stays inside the room too.
    const float width = ui::gothFont.StringWidth(p.name) * 0.3f;
    // The text ends 12 px left of the bottle unless that would start it left of the room. For
    // example, with room x0 660, width 90 and bottle x 700, it ends at max(688, 751) = 751.
    const float right = std::max(static_cast<float>(p.x) - 12, labelRoom.x0 + 1 + width);
    ui::beginHolder("the potion shelf's label '" + p.name + "'", labelRoom, 1);
    ui::gothFont.text(p.name, right - dx, p.y + (8 + dy), 2);
    ui::endHolder();
  }
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
}

}  // namespace games
