// Drawing of the tubes play: the grid with its vats, flasks and gauges, the blobs, and the parts.
#include <numbers>
#include <cmath>
#include <string>

#include "games/puzzles/tubes/tube_draw.h"
#include "platform/display.h"
#include "platform/random.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"

namespace tubes {

namespace {

using platform::BlendMode;

// Flask bars are drawn a little smaller than the vat's, so that the bars of flasks side by side
// stay apart (the bar is 104 units wide inside its 128-unit picture, a cell 128).
constexpr double kFlaskGaugeScale = 1.1;

// One picture with the full draw state given.
struct Pen {
  // A pen starts untinted (white), opaque, unscaled and unturned with alpha blending, the same
  // state reset() restores, so only the fields a caller changes differ from plain drawing.
  float alpha = 1;
  float scale = 1;
  float rotation = 0;
  int r = 255, g = 255, b = 255;
  BlendMode blend = BlendMode::Alpha;

  // A null picture draws nothing, so a missing asset leaves a gap rather than failing. The state
  // is left set after the draw; each layer function clears it with reset() at its end.
  void draw(const platform::ImagePtr& img, double x, double y, int frame = 0) const {
    if (!img) return;
    set();
    platform::setDrawScale(scale, scale);
    platform::setDrawRotation(rotation);
    ui::drawPiece(img, static_cast<float>(x), static_cast<float>(y), frame);
  }
  // The same from the world's turned copies: for pictures that stand at a turn over many frames.
  void draw(platform::TurnedCopies& copies, const platform::ImagePtr& img, double x, double y, int frame) const {
    if (!img) return;
    set();
    // On this path scale and rotation go to the turned copies rather than to the global draw
    // state. The global scale is set only when a recording is running, so the recorded piece
    // carries the pen's size.
    copies.draw(img, static_cast<float>(x), static_cast<float>(y), frame, rotation, scale);
    if (ui::recordingDrawing()) {
      platform::setDrawScale(scale, scale);
      ui::recordPiece(img, frame, static_cast<float>(x), static_cast<float>(y));
    }
  }

 private:
  // Only blend, colour and alpha are shared; scale and rotation are applied separately by each
  // draw path.
  void set() const {
    platform::setBlendMode(blend);
    platform::setDrawColor(r, g, b);
    platform::setDrawAlpha(alpha);
  }
};

// Builds an untinted, alpha-blended pen; the scale is narrowed to float here once for every
// caller.
Pen pen(float alpha, double scale, float rotation = 0) {
  Pen p;
  p.alpha = alpha;
  p.scale = static_cast<float>(scale);
  p.rotation = rotation;
  return p;
}

// Takes the pen by value and returns the tinted copy, so a base pen built inline is never changed.
Pen tinted(Pen p, int r, int g, int b) {
  p.r = r;
  p.g = g;
  p.b = b;
  return p;
}

// Restores every setting a Pen touches, so whatever draws next starts from plain white, opaque,
// unscaled, unturned, alpha-blended state.
void reset() {
  platform::setBlendMode(BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(0);
}

// True for rows 1 to gridHeight-2: with a height of 6, rows 1 to 4, leaving out the feed pipe row
// 0 and the flask row 5.
bool middleRow(const tTubeGrid& g, int j) { return j >= 1 && j <= g.gridHeight - 2; }

// The rows between the feed pipe and the flasks draw their tubes only: a vat, stopper or flask
// laid there plays but is not drawn, as a tube laid in the top or bottom row is not.
bool drawnTube(const tTubeGrid& g, const tTubePiece& p) {
  return middleRow(g, p.gridY) && (p.piece == PIECE_STRAIGHT || p.piece == PIECE_CROSSING || p.piece == PIECE_CORNER);
}

}  // namespace

// Layers go back to front, so each later draw covers the earlier ones. Shadows are the same frames
// at half alpha, shifted d = 18*s right and down. The large vat stands one cell left of cell (0,0)
// at twice the scale: with s = 0.5, d is 9 and Lx is c00.x - 64.
void drawGrid(const tTubeWorld& w, float F) {
  const tTubeGrid& g = w.grid;
  // An empty grid draws nothing; at(0,0) would otherwise read past an empty vector.
  if (g.cells.empty()) return;
  const double s = w.xScale;
  const double d = 18 * s;
  const tTubePiece& c00 = g.at(0, 0);
  const double Lx = c00.x - 128 * s, Ly = c00.y;
  const int bottom = g.gridHeight - 1;
  platform::TurnedCopies& turned = w.turnedPieces;

  // 1. Backing tiles of the tube rows.
  for (const tTubePiece& p : g.cells) {
    // Locked cells and empty cells get no backing tile; the tiles are drawn at three-quarter
    // alpha.
    if (middleRow(g, p.gridY) && p.piece != PIECE_EMPTY && p.isLocked == 0) pen(F * 0.75f, s).draw(g.imgBack, p.x, p.y);
  }
  // 2. The large vat's shadow and the burner; 3. the vat.
  pen(F * 0.5f, 2 * s).draw(g.imgVat, Lx + d, Ly + d, 4);
  // The burner goes between the vat's shadow and the vat itself, so the vat hides part of the
  // flame.
  w.tubeFlame.draw(F, s);
  pen(F, 2 * s).draw(g.imgVat, Lx, Ly, 0);
  // 4. The vat gauge.
  if (g.vatGauge) {
    const double gx = c00.x - 151 * s, gy = c00.y + 145 * s;
    // The bar is drawn first, tinted magenta, and the gauge front is drawn over it at the same
    // place and 1.5 scale.
    tinted(pen(F, 1.5 * s), 255, 0, 255).draw(g.vatGauge->img, gx, gy);
    pen(F, 1.5 * s).draw(w.gauges.imgGauge, gx, gy);
  }
  // 5. Shadow parts of the vat.
  pen(F * 0.5f, s).draw(g.imgVat, Lx + d, Ly + d, 6);
  pen(F * 0.5f, 2 * s).draw(g.imgVat, Lx + d, Ly + d, 5);
  // 6. Shadows of the feed pipe.
  for (int i = 0; i < g.gridWidth; ++i) {
    const tTubePiece& p = g.at(i, 0);
    // The feed pipe row chooses its shadow frame by kind; other kinds in that row cast none.
    if (p.piece == PIECE_VAT) pen(F * 0.5f, s).draw(g.imgVat, p.x + d, p.y + d, 9);
    if (p.piece == PIECE_STRAIGHT) pen(F * 0.5f, s).draw(g.imgTubeShadow, p.x + d, p.y + d, 0);
    if (p.piece == PIECE_STOPPER) pen(F * 0.5f, s).draw(g.imgVat, p.x + d, p.y + d, 7);
  }
  // 7. Flasks with their liquid and gauges.
  for (int i = 0; i < g.gridWidth; ++i) {
    const tTubePiece& p = g.at(i, bottom);
    if (p.piece != PIECE_FLASK || !p.flask) continue;
    const tFlask& f = *p.flask;
    // A broken flask uses frames 3 and 4 in place of 0 and 1. The order is back at half alpha,
    // then the liquid (frame 2), then the front.
    const int base = f.isBroken ? 3 : 0;
    pen(F * 0.5f, 2 * s).draw(g.imgFlask, p.x, p.y, base + 1);
    // The liquid is skipped once almost transparent. update() fades a broken flask's liquid and
    // grows its scale, so it spreads as it vanishes.
    if (f.liquidAlpha > 0.01f)
      tinted(pen(F * f.liquidAlpha, f.liquidScale * 2 * s), f.r, f.g, f.b).draw(g.imgFlask, p.x, p.y, 2);
    pen(F, 2 * s).draw(g.imgFlask, p.x, p.y, base);
    if (f.gauge) {
      // The gauge sits 145*s below its stored position. The marker offset is in bar pixels times
      // the bar's scale: an offset of -26 at s = 1 lands 28.6 px left of centre.
      const double gy = f.gauge->y + 145 * s;
      const double gs = kFlaskGaugeScale * s;
      tinted(pen(F, gs), f.r, f.g, f.b).draw(f.gauge->img, f.gauge->x, gy);
      pen(F, gs).draw(w.gauges.imgGauge, f.gauge->x, gy);
      pen(F, gs).draw(w.gauges.imgMarker, f.gauge->x + gs * f.gauge->markerPosXOffset, gy);
    }
  }
  // 8. Shadows of the tubes and the flask necks.
  for (const tTubePiece& p : g.cells) {
    if (drawnTube(g, p)) {
      // The strip frame is the kind number itself (0, 1 or 2), and the turned copies are drawn at
      // the piece's current angle.
      pen(F * 0.5f, s, static_cast<float>(p.rotation)).draw(turned, g.imgTubeShadow, p.x + d, p.y + d, p.piece);
    }
  }
  for (int i = 0; i < g.gridWidth; ++i) {
    const tTubePiece& p = g.at(i, bottom);
    if (p.piece == PIECE_FLASK)
      pen(F * 0.5f, s, static_cast<float>(p.rotation)).draw(turned, g.imgTubeShadow, p.x + d, p.y + d, 3);
  }
  // 9. Splashes; 10. the vat's front.
  w.splashes.draw(F, s);
  pen(F, s).draw(g.imgVat, Lx, Ly, 2);
  pen(F, 2 * s).draw(g.imgVat, Lx, Ly, 1);
  // 11. The feed pipe.
  for (int i = 0; i < g.gridWidth; ++i) {
    const tTubePiece& p = g.at(i, 0);
    if (p.piece == PIECE_VAT) {
      pen(F, s).draw(g.imgVat, p.x, p.y, 8);
      if (p.flask) {
        // The small vat's colour is drawn twice: a black copy at half alpha offset by d/2 as its
        // shadow, then the colour itself. Both bob by vatOscillate.
        tinted(pen(F * 0.5f, s), 0, 0, 0).draw(g.imgTubeColor, p.x + d * 0.5, p.y + g.vatOscillate + d * 0.5);
        tinted(pen(F, s), p.flask->r, p.flask->g, p.flask->b).draw(g.imgTubeColor, p.x, p.y + g.vatOscillate);
      }
    } else if (p.piece == PIECE_STRAIGHT) {
      pen(F, s).draw(g.imgTube, p.x, p.y, 0);
    } else if (p.piece == PIECE_STOPPER) {
      pen(F, s).draw(g.imgVat, p.x, p.y, 3);
    }
  }
  // 12. Flask necks; 13. the tubes with their highlight.
  for (int i = 0; i < g.gridWidth; ++i) {
    const tTubePiece& p = g.at(i, bottom);
    if (p.piece == PIECE_FLASK) pen(F, s, static_cast<float>(p.rotation)).draw(turned, g.imgTube, p.x, p.y, 3);
  }
  for (const tTubePiece& p : g.cells) {
    if (!drawnTube(g, p)) continue;
    pen(F, s, static_cast<float>(p.rotation)).draw(turned, g.imgTube, p.x, p.y, p.piece);
    // A highlighted tube is drawn again with light blending at its highlight alpha over the normal
    // draw.
    if (p.highlightAlpha > 0) {
      Pen glow = pen(F * p.highlightAlpha, s, static_cast<float>(p.rotation));
      glow.blend = BlendMode::Light;
      glow.draw(turned, g.imgTube, p.x, p.y, p.piece);
    }
  }
  reset();
}

void drawLocks(const tTubeWorld& w, float F) {
  const tTubeGrid& g = w.grid;
  for (const tCoords& c : g.lockList) {
    const tTubePiece& p = g.at(c.x, c.y);
    // The frame follows the cell's current rotation: 5 when it lies at 0 or 180 degrees, 4
    // otherwise. A cell listed twice in lockList is drawn twice.
    pen(F, w.xScale).draw(g.imgTube, p.x, p.y, (p.rotation == 0 || p.rotation == 180) ? 5 : 4);
  }
  reset();
}

void drawBlobs(const tTubeWorld& w, float F) {
  const tTubeBlobs& b = w.blobs;
  const double s = w.xScale;
  // The anchor radius is half a cell: 64 px at s = 1.
  const double r = 128 * s * 0.5;
  // Falling blobs come first and take the global-state path, scaled by their height. The moving
  // blobs follow through the world's turned copies.
  for (const tTubeBlob& blob : b.fallingBlobList) {
    tinted(pen(blob.alpha * F, s * blob.height, blob.angle), blob.color.r, blob.color.g, blob.color.b)
        .draw(b.imgBlob, blob.x, blob.y);
  }
  for (const tTubeBlob& blob : b.list) {
    double x = blob.x, y = blob.y;
    // An anchored blob is drawn on a circle around its anchor at anchorAngle degrees. At 90
    // degrees and s = 1 that is (anchorX, anchorY + 64).
    if (blob.anchored) {
      x = blob.anchorX + r * std::cos(blob.anchorAngle * std::numbers::pi / 180.0);
      y = blob.anchorY + r * std::sin(blob.anchorAngle * std::numbers::pi / 180.0);
    }
    tinted(pen(blob.alpha * F, s, blob.angle), blob.color.r, blob.color.g, blob.color.b)
        .draw(w.turnedBlobs, b.imgBlob, x, y, 0);
  }
  reset();
}

void tTubeThermometer::draw(float F, double s) const {
  // Maps a reading to a needle angle: 1.5 degrees per unit plus the dial's angle plus 90. A
  // reading of 40 on an unturned dial gives 150.
  const auto needle = [&](float v) { return v * 1.5f + static_cast<float>(angle) + 90.0f; };
  // While the temperature equals its target, the temperature needle shakes by up to one degree,
  // rolled anew on each draw. Its shadow below reuses the same value, so both move together.
  const float jitter = temperature == targetTemperature ? platform::randomFloatBetween(-1, 1) : 0.0f;
  // The dial's shadow is offset a fixed 8 px, while the needle shadows are offset 8*s.
  tinted(pen(F * 0.75f, s, static_cast<float>(angle)), 0, 0, 0).draw(turnedDial, imgThermometer, x + 8, y + 8, 0);
  pen(F, s, static_cast<float>(angle)).draw(turnedDial, imgThermometer, x, y, 0);
  tinted(pen(F * 0.25f, s, needle(targetTemperature)), 0, 0, 0).draw(imgNeedles, x + 8 * s, y + 8 * s, 1);
  tinted(pen(F * 0.25f, s, needle(temperature) + jitter), 0, 0, 0).draw(imgNeedles, x + 8 * s, y + 8 * s, 0);
  pen(F, s, needle(targetTemperature)).draw(imgNeedles, x, y, 1);
  pen(F, s, needle(temperature) + jitter).draw(imgNeedles, x, y, 0);
  reset();
}

void tTubeFlame::draw(float F, double s) const {
  if (intensity <= 0) return;
  // A flame with intensity at or below zero is not drawn. Otherwise alpha is rolled each draw
  // between 0.75 and 1 times the intensity, which makes the flicker.
  Pen glow = tinted(pen(platform::randomFloatBetween(0.75f * intensity, intensity) * F, 2.4 * s), 255, 255, 200);
  glow.blend = BlendMode::Light;
  glow.draw(imgFlame, x, y);
  reset();
}

void tTubeTimeCog::Draw(float F, std::int64_t milliseconds) const {
  pen(F * 0.8f, scale, angle).draw(img, x, y, 0);
  Pen glow = pen(F, scale, angle);
  glow.blend = BlendMode::Light;
  // At run speed 2, the glow pulses with alpha (cos(ms in degrees) + 1) / 2 * F, a cycle of 360
  // ms. Hovering draws it again at full F on top.
  if (runSpeed == 2) {
    glow.alpha =
        static_cast<float>((std::cos(static_cast<double>(milliseconds) * std::numbers::pi / 180.0) + 1) * 0.5 * F);
    glow.draw(img, x, y, 1);
  }
  if (mouseOver) {
    glow.alpha = F;
    glow.draw(img, x, y, 1);
  }
  // The label is drawn after a reset, so it takes no tint, rotation or light blend from the cog.
  // Only alpha and a 0.75 scale are set, giving for example "x2".
  reset();
  platform::setDrawAlpha(F);
  platform::setDrawScale(0.75f * scale, 0.75f * scale);
  std::string label = "x";
  label += std::to_string(runSpeed);
  labelFont().text(label, static_cast<float>(x), static_cast<float>(y), 1);
  reset();
}

const ui::BitmapFont& tTubeTimeCog::labelFont() { return ui::scoreFont; }

void tTubeSteamEmitter::draw(float F, double s) const {
  // Steam particles are drawn at twice their scale.
  for (const tTubeSteamParticle& p : list) pen(p.alpha * F, p.scale * s * 2, p.angle).draw(imgSteam, p.x, p.y);
  reset();
}

void tTubeSplashes::draw(float F, double s) const {
  for (const tTubeSplash& p : list) pen(p.alpha * F, p.scale * s).draw(imgSplash, p.x, p.y);
  reset();
}

}  // namespace tubes
