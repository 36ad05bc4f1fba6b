#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/viewport.h"

struct SDL_Window;

namespace platform {

// The display: one SDL window with an SDL renderer (accelerated first, software as fallback, and
// software too where the accelerated one would rasterise on the CPU anyway). With the software
// renderer the canvas is a pixel buffer of our own (soft_canvas.h), uploaded once per present. All
// drawing goes to a virtual canvas (800 x 600 unless set otherwise) in virtual coordinates; each
// presentFrame scales it, letterboxed, into the window and keeps platform::viewport() current.
// Draw calls made while no display is open do nothing.

// Headless mode (SDL's offscreen video driver and the software renderer), for tests, benchmarks
// and the harness. Takes effect at the next openDisplay.
void setHeadless(bool on);
bool headless();

// The window's caption and icon; both may be set before the display opens and are kept for later
// opens.
void setWindowTitle(std::string_view title);
void setWindowIcon(const Pixmap& icon);

// The window's boxes: a resizable window can be maximised by the player (kept for later opens);
// windowMaximized() tells when it is (false while closed or full screen).
void setWindowResizable(bool on);
// Whether the open window is resizable (false while closed).
bool isWindowResizable();
bool windowMaximized();

// Opens the display: depth 0 opens a window of width x height, depth > 0 full screen (on the
// desktop's own mode; the canvas is letterboxed into it). hertz and flags are accepted as the game
// passes them. False when no window or renderer could be made; the display is then closed.
bool openDisplay(int width, int height, int depth = 0, int hertz = 60, int flags = 0);
void closeDisplay();
bool displayOpen();
// Why the display could not be opened ("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)"),
// or "" when nothing stood in the way. Outside headless mode a driver that shows nothing (SDL's
// offscreen or dummy one) is refused unless SDL_VIDEODRIVER names it.
std::string displayProblem();

// Size of the real display (window) in the units of SDL's pointer coordinates; depth as requested
// at open: 0 a window, > 0 full screen.
int displayWidth();
int displayHeight();
int displayDepth();
// The SDL renderer's name ("opengl", "software", ...), empty while closed.
std::string rendererName();
// The window, for the platform's own window services; nullptr while closed.
SDL_Window* displayWindow();

struct DisplayMode {
  int width = 0;
  int height = 0;
  int depth = 0;
  int hertz = 0;
};
// The modes of the first display as SDL lists them (the same size may appear more than once).
int countDisplayModes();
DisplayMode getDisplayMode(int index);
// The first display's desktop mode as it is now (not the largest mode it offers); all zero when
// unknown.
DisplayMode desktopDisplayMode();

void setVirtualCanvasSize(int width, int height);
int virtualWidth();
int virtualHeight();

// Clipping rectangle in virtual coordinates (the draw origin does not move it); the whole canvas
// after open until set.
void setClipRect(int x, int y, int width, int height);
void setClearColor(int r, int g, int b);
// Clears the whole canvas (the clip rectangle does not apply) to the clear colour, black by default.
void clearScreen();

// Shows the canvas: scales it into the window and presents (sync 1 waits for the vertical blank);
// then advances the virtual clock by 16 ms if it is in use; then pollSystem(); then the present
// hook, if set.
void presentFrame(int sync = 1);
void setPresentHook(std::function<void()> hook);
// True when presenting waits for the display's vertical blank (an accelerated renderer with vsync
// on); the software renderer and headless displays never wait.
bool presentWaitsForVerticalBlank();
// Carries out the draws queued so far (benchmarks time them apart from the present).
void flushDrawing();
// The canvas of the last presented frame, alpha 255. Recorded at every present in headless mode or
// when frame capture is on; otherwise read back at the call (exact when nothing was drawn since the
// present). Empty while no display is open.
Pixmap captureFrame();
void setFrameCapture(bool on);
// Headless, draws a presented frame that begins by covering the whole canvas only when its pixels
// are read (captureFrame, captureCanvas) or its draws must be carried out, and drops it unseen when
// the next frame covers the canvas again: for long headless runs that read no frames. captureFrame
// then shows what has been drawn since, too.
void setDrawOnDemand(bool on);
// The canvas as drawn so far, alpha 255 (tests measure what one piece draws on a cleared canvas).
// Empty while no display is open.
Pixmap captureCanvas();

// Drawing state. It persists until changed and applies to every later draw.
enum class BlendMode : int {
  Masked = 1,  // pixels with alpha of 128 or more drawn opaque, the rest not at all
  Solid = 2,   // no blending: pixels replace the canvas
  Alpha = 3,   // alpha blending
  Light = 4,   // additive
  Shade = 5,   // multiply
};
struct DrawColor {
  int r = 255;
  int g = 255;
  int b = 255;
};
struct DrawState {
  BlendMode blend = BlendMode::Alpha;
  float alpha = 1;  // as set; drawing clamps it to 0..1
  DrawColor color;
  float rotation = 0;  // degrees, clockwise on screen
  float scaleX = 1;
  float scaleY = 1;
  float originX = 0;
  float originY = 0;
};

void setBlendMode(BlendMode mode);
BlendMode getBlendMode();
void setDrawAlpha(float alpha);
float getDrawAlpha();
// Tint multiplied into images and text; the colour of rectangles, ovals and lines. 0..255 each.
void setDrawColor(int r, int g, int b);
DrawColor getDrawColor();
// Rotation (degrees clockwise) and scale (negative mirrors) about the image's handle.
void setDrawRotation(float degrees);
float getDrawRotation();
void setDrawScale(float sx, float sy);
PointF getDrawScale();
// Offset added to every later draw position (not to the clip rectangle or hit tests).
void setDrawOrigin(float x, float y);
PointF getDrawOrigin();
// The whole state at once (the particle manager saves and restores it around its draw).
DrawState getDrawState();
void setDrawState(const DrawState& state);

// Saves the draw state (blend, alpha, colour, rotation, scale, origin) and puts it back when the
// scope ends, however it ends; restore puts it back early as well.
class DrawStateScope {
 public:
  DrawStateScope() : saved_(getDrawState()) {}
  ~DrawStateScope() { setDrawState(saved_); }
  DrawStateScope(const DrawStateScope&) = delete;
  DrawStateScope& operator=(const DrawStateScope&) = delete;
  void restore() const { setDrawState(saved_); }

 private:
  DrawState saved_;
};

// Draws frame `frame` of the image with its handle at (x, y). A none image or a frame out of range
// draws nothing.
void drawImage(const ImagePtr& image, float x, float y, int frame = 0);
// The frame stretched to width x height (times the draw scale); the handle maps proportionally.
void drawImageRect(const ImagePtr& image, float x, float y, float width, float height, int frame = 0);
inline void drawImageStretched(const ImagePtr& image, float x, float y, float width, float height, int frame = 0) {
  drawImageRect(image, x, y, width, height, frame);
}
// The region (sx, sy, sw, sh) of the frame into a width x height rectangle; the image's handle is
// taken relative to the region (in region pixels).
void drawSubImageRect(const ImagePtr& image, float x, float y, float width, float height, float sx, float sy, float sw,
                      float sh, int frame = 0);

// Filled shapes and lines in the draw colour and alpha. Rectangles and ovals scale and rotate about
// (x, y); a line's end is scaled and rotated about its start.
void drawRect(float x, float y, float width, float height);
void drawOval(float x, float y, float width, float height);
void drawLine(float x1, float y1, float x2, float y2);

// One line of text in the small built-in font (printable ASCII; other bytes draw as '?'), top-left
// at (x, y), with the current colour, alpha, blend, scale and rotation.
void drawText(std::string_view text, float x, float y);
// Size of a text at scale 1.
int textWidth(std::string_view text);
int textHeight();

}  // namespace platform
