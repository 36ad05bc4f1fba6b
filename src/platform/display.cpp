#include "platform/display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/builtin_font.h"
#include "platform/clock.h"
#include "platform/display_internal.h"
#include "platform/events.h"
#include "platform/soft_canvas.h"
#include "platform/soft_draw_list.h"
#include "platform/fatal.h"

#if defined(__SANITIZE_ADDRESS__)
#define QH_DISPLAY_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QH_DISPLAY_LEAK_CHECKS 1
#endif
#endif
#ifdef QH_DISPLAY_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

// Wraps the SDL calls that make or tear down a window and its renderer. Through OpenGL they load
// the GL driver, which keeps a few KB of its own per open (and SDL 48 bytes per close) for the rest
// of the process. Under LeakSanitizer, what this thread allocates inside the scope is left out of
// the leak report, so the check needs no stack of the driver's frames (built without frame
// pointers) and every allocation elsewhere is still checked. Elsewhere it does nothing.
class DriverAllocationScope {
 public:
  DriverAllocationScope() {
#ifdef QH_DISPLAY_LEAK_CHECKS
    __lsan_disable();
#endif
  }
  ~DriverAllocationScope() {
#ifdef QH_DISPLAY_LEAK_CHECKS
    __lsan_enable();
#endif
  }
  DriverAllocationScope(const DriverAllocationScope&) = delete;
  DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

struct DisplayContext {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* canvas = nullptr;
  // With the software renderer the canvas is our own pixel buffer, uploaded once per present
  // through `stream` (not made headless, where nobody sees the window).
  bool ownCanvas = false;
  Pixmap* pixels = nullptr;
  SDL_Texture* stream = nullptr;
  // Names the renderer the frame textures belong to; bumped whenever textures are lost.
  std::uint32_t generation = 1;
  int depth = 0;
  int sync = -1;
  bool software = false;
  bool vsync = false;  // presenting waits for the vertical blank
};

// Trivially destructible, so images released during program exit still find it intact.
DisplayContext ctx;
std::string currentRendererName;
bool headlessMode = false;
bool watchInstalled = false;
bool windowResizable = false;
std::string windowTitle;
Pixmap windowIcon;
int canvasWidth = 800;
int canvasHeight = 600;
SDL_Rect clip{0, 0, 800, 600};
SDL_Color clearColor{0, 0, 0, 255};
std::function<void()> presentHook;
bool captureOn = false;
Pixmap lastFrame;
Pixmap canvasPixels;

// Drawing state plus the values derived from it for the draw path.
DrawState st;
Uint8 alphaByte = 255;
SDL_BlendMode sdlBlend = SDL_BLENDMODE_BLEND;
Uint8 tintR = 255, tintG = 255, tintB = 255;
// The rotation's cosine and sine, worked out when a shape or text first needs them after a change
// (sprites turn through their own mapping, so a sprite's rotation costs no trigonometry here).
float rotCos = 1, rotSin = 0;
float rotTrigFor = 0;
void refreshRotationTrig() {
  if (rotTrigFor == st.rotation) return;
  rotTrigFor = st.rotation;
  const double rad = st.rotation * (M_PI / 180.0);
  rotCos = static_cast<float>(std::cos(rad));
  rotSin = static_cast<float>(std::sin(rad));
}

ImagePtr fontImage;

// The own canvas's draws since the last flush (never destroyed, so that images released during
// program exit still find it), and the thread that records them.
soft::DrawList& drawList() {
  static auto* list = new soft::DrawList;
  return *list;
}
std::thread::id drawingThread;

// The list, to record a draw in.
soft::DrawList& softDraws() {
  soft::DrawList& list = drawList();
  if (list.empty()) drawingThread = std::this_thread::get_id();
  return list;
}

// A frame of very many draws is carried out a slice at a time as it is recorded, the same pixels in
// the same order: whole, its list would take hundreds of megabytes (a command is about 200 bytes),
// faulted in afresh the first time and copied as it grows. A slice stays within the caches.
constexpr std::size_t kMostListedDraws = 65536;
void flushSoftDraws();
// After a draw was recorded (never before: a flush may swap the canvas's buffers under a target
// already taken).
void drawRecorded() {
  if (drawList().size() >= kMostListedDraws) flushSoftDraws();
}

// Below this much work (soft::DrawList::work, about half a millisecond) a list is drawn serially:
// waking the band workers would cost about as much as they save, and an idle screen stays on one
// core.
constexpr double kBandWork = 500000;

// Scaled copies dropped while recorded draws may still read them, kept until those are carried out.
std::vector<std::unique_ptr<detail::SoftFrame::ScaledCopy>> retiredCopies;

// Where the last presented frame is: drawn on demand (setDrawOnDemand), its draws may still wait
// first in the list; else our own canvas may still hold it, which captureFrame shows, until
// something is about to change the canvas and it goes to lastFrame.
struct PresentedFrame {
  bool onDemand = false;             // setDrawOnDemand
  bool pending = false;              // its draws wait in the list, not yet carried out
  bool inCanvas = false;             // our own canvas holds it
  std::uint64_t dropsAtPresent = 0;  // the list's drops by a covering draw when it was presented
  std::size_t commands = 0;          // its draws, first in the list, while pending

  // Whether its draws still wait whole: no later draw has covered them.
  bool pendingWhole(const soft::DrawList& list) const { return pending && list.dropsByCover() == dropsAtPresent; }
};
PresentedFrame presented;

// Moves the presented frame out of the canvas into lastFrame. When the recorded draws begin by
// setting every pixel, the two swap buffers and the draws land on the old frame's.
void keepPresentedFrame() {
  if (!presented.inCanvas) return;
  presented.inCanvas = false;
  if (lastFrame.width() != canvasPixels.width() || lastFrame.height() != canvasPixels.height()) {
    lastFrame = Pixmap(canvasPixels.width(), canvasPixels.height());
  }
  soft::DrawList& list = drawList();
  if (list.startsCovering(canvasPixels.data())) {
    const std::uint32_t* drawn = canvasPixels.data();
    std::swap(lastFrame.pixels(), canvasPixels.pixels());
    list.retarget(drawn, canvasPixels.data());
    return;
  }
  std::memcpy(lastFrame.data(), canvasPixels.data(), canvasPixels.pixels().size() * sizeof(std::uint32_t));
}

bool snapshotEachFrame() { return headlessMode || captureOn; }

// Carries out the recorded draws, in bands on worker threads when the list has the work for them.
void flushSoftDraws() {
  soft::DrawList& list = drawList();
  const auto bands = [&list] {
    return soft::canvasBandThreadsForced() || list.work() >= kBandWork ? soft::canvasBandThreads() : 1;
  };
  // A pending frame not yet covered by the next is carried out on its own first and kept as the
  // presented frame, whatever the next frame has drawn since.
  if (presented.pendingWhole(list)) {
    list.carryOutFirst(presented.commands, bands());
    presented.inCanvas = snapshotEachFrame();
  }
  presented.pending = false;
  if (!list.empty()) {
    keepPresentedFrame();
    list.carryOut(bands());
  }
  retiredCopies.clear();
}

// Drops a frame's scaled copy, keeping it until the recorded draws are carried out.
void retireCopy(std::unique_ptr<detail::SoftFrame::ScaledCopy> copy) {
  if (!drawList().empty()) retiredCopies.push_back(std::move(copy));
}

SDL_BlendMode toSdl(BlendMode m) {
  switch (m) {
    case BlendMode::Solid:
      return SDL_BLENDMODE_NONE;
    case BlendMode::Light:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Shade:
      return SDL_BLENDMODE_MUL;
    case BlendMode::Masked:
    case BlendMode::Alpha:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

Uint8 clampByte(int v) { return static_cast<Uint8>(v < 0 ? 0 : v > 255 ? 255 : v); }

void applyClip() {
  if (ctx.renderer && !ctx.ownCanvas) SDL_RenderSetClipRect(ctx.renderer, &clip);
}

std::uint32_t clearPixel() {
  return 0xFF000000u | static_cast<std::uint32_t>(clearColor.r) << 16 | static_cast<std::uint32_t>(clearColor.g) << 8 |
         clearColor.b;
}

// Window size in pointer units, canvas size, into the shared viewport.
void updateViewport() {
  Viewport v;
  v.virtualWidth = canvasWidth;
  v.virtualHeight = canvasHeight;
  if (ctx.window) {
    SDL_GetWindowSize(ctx.window, &v.displayWidth, &v.displayHeight);
  } else {
    v.displayWidth = viewport().displayWidth;
    v.displayHeight = viewport().displayHeight;
  }
  const Viewport& cur = viewport();
  if (cur.displayWidth != v.displayWidth || cur.displayHeight != v.displayHeight ||
      cur.virtualWidth != v.virtualWidth || cur.virtualHeight != v.virtualHeight) {
    setViewport(v);
  }
}

bool createCanvas() {
  if (ctx.ownCanvas) {
    flushSoftDraws();
    keepPresentedFrame();
    canvasPixels = Pixmap(canvasWidth, canvasHeight, clearPixel());
    ctx.pixels = &canvasPixels;
    if (ctx.stream) SDL_DestroyTexture(ctx.stream);
    ctx.stream = nullptr;
    if (headlessMode) return true;
    ctx.stream = SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, canvasWidth,
                                   canvasHeight);
    if (!ctx.stream) return false;
    SDL_SetTextureScaleMode(ctx.stream, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(ctx.stream, SDL_BLENDMODE_NONE);
    return true;
  }
  if (ctx.canvas) SDL_DestroyTexture(ctx.canvas);
  ctx.canvas =
      SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasWidth, canvasHeight);
  if (!ctx.canvas) return false;
  SDL_SetTextureScaleMode(ctx.canvas, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(ctx.canvas, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(ctx.renderer, ctx.canvas);
  SDL_SetRenderDrawColor(ctx.renderer, clearColor.r, clearColor.g, clearColor.b, 255);
  SDL_RenderClear(ctx.renderer);
  applyClip();
  return true;
}

// A lost device takes every texture with it: frames rebuild theirs on their next draw.
int onSdlEvent(void*, SDL_Event* e) {
  if (e->type == SDL_RENDER_DEVICE_RESET && ctx.renderer) {
    ++ctx.generation;
    ctx.canvas = nullptr;
    ctx.stream = nullptr;
    createCanvas();
  }
  return 0;
}

std::string videoProblem;

bool invisibleDriverRequested(std::string_view driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && std::string_view(asked).find(driver) != std::string_view::npos;
}

std::string noDisplayReason() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool x11Set = x11 && *x11, waylandSet = wayland && *wayland;
  if (!x11Set && !waylandSet) return "no display is set (neither DISPLAY nor WAYLAND_DISPLAY)";
  std::string named;
  if (x11Set) named = std::string("DISPLAY=") + x11;
  if (waylandSet) named += std::string(named.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + wayland;
  return "no display answers at " + named;
}

bool initVideo() {
  if (headlessMode) {
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::strcmp(driver, "offscreen") != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // SIGINT and SIGTERM end the process as usual instead of arriving as a window close request,
  // which some pages answer only with an error sound.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that gives the window the focus is a click too: SDL drops it otherwise, so the first
  // click on an unfocused window (the splash pictures, a button) would do nothing.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    videoProblem = SDL_GetError();
    platform::printError("video: %s", videoProblem.c_str());
    return false;
  }
  // Without a display SDL may settle on a driver that shows nothing: a game started by a player
  // must not run unseen. Those drivers serve headless runs, and whoever names one in SDL_VIDEODRIVER.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view inUse = driver ? driver : "";
  if (!headlessMode && (inUse == "offscreen" || inUse == "dummy") && !invisibleDriverRequested(inUse)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoProblem = noDisplayReason();
    return false;
  }
  videoProblem.clear();
  if (!watchInstalled) {
    SDL_AddEventWatch(onSdlEvent, nullptr);
    watchInstalled = true;
  }
  return true;
}

// An accelerated renderer is worth trying only where a graphics device may exist: without a DRM
// device node or an NVIDIA one, OpenGL can only be a rasteriser running on the CPU.
bool graphicsDeviceNodePresent() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", error);
}

// True when the renderer draws through OpenGL on a software rasteriser (llvmpipe and its kin):
// SDL's own software renderer is much cheaper than that.
bool rasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(text, soft)) return true;
  }
  return false;
}

// The accelerated renderer where it is real, else SDL's software one. A renderer the user named
// with SDL_RENDER_DRIVER is taken as named.
SDL_Renderer* createRenderer(SDL_Window* window, bool tryAccelerated, bool userChoice) {
  const Uint32 target = SDL_RENDERER_TARGETTEXTURE;
  SDL_Renderer* renderer = nullptr;
  if (tryAccelerated) {
    {
      const DriverAllocationScope driver;
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | target);
    }
    if (renderer && !userChoice && rasterisesOnTheCpu(renderer)) {
      const DriverAllocationScope driver;
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (!renderer) {
    // The software renderer's window surface goes to the window directly, not through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const DriverAllocationScope driver;  // SDL_RENDER_DRIVER may still name an OpenGL one
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | target);
  }
  return renderer;
}

SDL_Surface* surfaceFromPixmap(const Pixmap& p) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(p.data()), p.width(), p.height(), 32,
                                            p.width() * 4, SDL_PIXELFORMAT_ARGB8888);
}

void applyIcon() {
  if (!ctx.window || windowIcon.empty()) return;
  if (SDL_Surface* s = surfaceFromPixmap(windowIcon)) {
    SDL_SetWindowIcon(ctx.window, s);
    SDL_FreeSurface(s);
  }
}

SDL_Texture* makeTexture(const Pixmap& pixels, ImageFlags flags) {
  if (pixels.empty()) return nullptr;
  const int access = hasFlag(flags, ImageFlags::Dynamic) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  SDL_Texture* t = SDL_CreateTexture(ctx.renderer, SDL_PIXELFORMAT_ARGB8888, access, pixels.width(), pixels.height());
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, hasFlag(flags, ImageFlags::Filtered) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_UpdateTexture(t, nullptr, pixels.data(), pixels.width() * 4);
  return t;
}

bool sameSize(SDL_Texture* t, const Pixmap& p) {
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  return w == p.width() && h == p.height();
}

enum class Variant { Plain, Masked, Shade };

// A frame's pixels prepared for a blend mode SDL has no exact equivalent for.
Pixmap variantPixels(const Pixmap& src, Variant v) {
  Pixmap out(src.width(), src.height(), Pixmap::Unfilled{});
  const auto& in = src.pixels();
  auto& to = out.pixels();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::uint32_t p = in[i];
    const std::uint32_t a = p >> 24;
    if (v == Variant::Masked) {
      // Alpha test: at least half opaque is drawn whole, the rest not at all.
      to[i] = a >= 128 ? (p | 0xFF000000u) : 0;
    } else {
      // Multiply factor: the colour where opaque, white (no change) where transparent.
      std::uint32_t q = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        q |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
      }
      to[i] = q;
    }
  }
  return out;
}

// The frame's texture on the current renderer, made or refreshed as needed.
SDL_Texture* frameTexture(const Image& image, Image::Frame& f, Variant v) {
  if (f.generation != ctx.generation) {
    // Textures of an earlier renderer died with it.
    f.texture = nullptr;
    f.maskedTexture = nullptr;
    f.shadeTexture = nullptr;
    f.generation = ctx.generation;
    f.dirty = true;
  }
  if (f.dirty) {
    if (f.texture && sameSize(f.texture, f.pixels)) {
      SDL_UpdateTexture(f.texture, nullptr, f.pixels.data(), f.pixels.width() * 4);
    } else {
      if (f.texture) SDL_DestroyTexture(f.texture);
      f.texture = makeTexture(f.pixels, image.flags());
    }
    for (SDL_Texture** t : {&f.maskedTexture, &f.shadeTexture}) {
      if (*t) SDL_DestroyTexture(*t);
      *t = nullptr;
    }
    f.dirty = false;
  }
  if (v == Variant::Plain) return f.texture;
  SDL_Texture*& slot = v == Variant::Masked ? f.maskedTexture : f.shadeTexture;
  if (!slot) slot = makeTexture(variantPixels(f.pixels, v), image.flags());
  return slot;
}

// What a draw copies: the frame's texture for the current blend, or on our own canvas the frame.
struct Source {
  SDL_Texture* texture = nullptr;
  Image::Frame* frame = nullptr;
  Variant variant = Variant::Plain;
  bool filtered = false;
  bool soft = false;  // drawn on our own canvas from the frame's pixels
  explicit operator bool() const { return texture || soft; }
};

soft::Paint softPaint() {
  soft::Paint p;
  p.blend = st.blend == BlendMode::Solid   ? soft::Blend::Solid
            : st.blend == BlendMode::Light ? soft::Blend::Light
            : st.blend == BlendMode::Shade ? soft::Blend::Shade
                                           : soft::Blend::Alpha;
  p.r = tintR;
  p.g = tintG;
  p.b = tintB;
  p.a = alphaByte;
  return p;
}

soft::Target softTarget() {
  soft::Target t{ctx.pixels->data(), ctx.pixels->width(), ctx.pixels->height(), {}};
  t.clip = {std::max(clip.x, 0), std::max(clip.y, 0), std::min(clip.x + clip.w, t.width),
            std::min(clip.y + clip.h, t.height)};
  return t;
}

detail::SoftFrame& softFrame(Image::Frame& f) {
  // No recorded draw reads the forms dropped here: locking and unlocking the frame carried out
  // those before, and any later draw of it comes through here first.
  if (!f.soft) f.soft = std::make_shared<detail::SoftFrame>();
  if (f.softStale) {
    *f.soft = detail::SoftFrame{};
    f.soft->opaque = pixmapIsOpaque(f.pixels);
    f.softStale = false;
  }
  return *f.soft;
}

// Forms whose transparent pixels are 0 keep their runs (soft::RowRuns).
bool hasRuns(soft::SourceForm form) {
  return form == soft::SourceForm::Premultiplied || form == soft::SourceForm::Masked;
}

// The form of the pixels a blend reads.
soft::SourceForm softForm(BlendMode blend) {
  return blend == BlendMode::Solid    ? soft::SourceForm::Plain
         : blend == BlendMode::Masked ? soft::SourceForm::Masked
         : blend == BlendMode::Shade  ? soft::SourceForm::Shade
                                      : soft::SourceForm::Premultiplied;
}

// Opaque pixels are their own premultiplied and masked forms.
bool plainServes(soft::SourceForm form, bool opaque) {
  return form == soft::SourceForm::Plain || (opaque && form != soft::SourceForm::Shade);
}

void makeSoftForm(detail::SoftFrame& sf, const Pixmap& pixels, soft::SourceForm form) {
  Pixmap& p = sf.forms[static_cast<int>(form)];
  p = Pixmap(pixels.width(), pixels.height(), Pixmap::Unfilled{});
  soft::convertPixels(pixels.data(), p.data(), pixels.pixels().size(), form);
  if (hasRuns(form)) sf.runs[static_cast<int>(form)] = soft::RowRuns(p);
}

// The frame's pixels in the form the current blend reads.
const Pixmap& softPixels(Image::Frame& f, soft::SourceForm form) {
  if (form == soft::SourceForm::Plain) return f.pixels;
  detail::SoftFrame& sf = softFrame(f);
  Pixmap& p = sf.forms[static_cast<int>(form)];
  if (p.empty() && !f.pixels.empty()) makeSoftForm(sf, f.pixels, form);
  return p;
}

// The runs of softPixels(f, form), or nullptr for a form without them.
const soft::RowRuns* softRuns(Image::Frame& f, soft::SourceForm form) {
  if (!hasRuns(form)) return nullptr;
  const soft::RowRuns& runs = softFrame(f).runs[static_cast<int>(form)];
  return runs.empty() ? nullptr : &runs;
}

constexpr std::size_t kSoftCopiesPerFrame = 6;
// A copy not drawn in this many presents goes when its frame makes a new one (a picture that zooms
// slowly leaves a trail of sizes it will not be drawn at again).
constexpr std::uint32_t kSoftCopyIdlePresents = 2;
constexpr double kSoftMostCopyPixels = 4096.0 * 2048;
std::uint32_t presentCount = 0;

// A region scaled to width x height, filtered or not, made on the second draw at that size among the
// last few and kept until the frame changes (the same pixels a scaled draw samples). nullptr when no
// copy is made.
const detail::SoftFrame::ScaledCopy* softScaledCopy(Image::Frame& f, const soft::Source& region, int form, int width,
                                                    int height, bool filtered) {
  detail::SoftFrame& sf = softFrame(f);
  const detail::SoftFrame::Scaled key{form, region.x, region.y, region.width, region.height, width, height, filtered};
  for (const auto& c : sf.scaled) {
    if (c->key == key) {
      c->lastDrawn = presentCount;
      return c.get();
    }
  }
  detail::SoftFrame::Scaled* seen = std::find(std::begin(sf.seen), std::end(sf.seen), key);
  if (seen == std::end(sf.seen)) {
    sf.seen[sf.nextSeen] = key;
    sf.nextSeen = (sf.nextSeen + 1) % static_cast<int>(std::size(sf.seen));
    return nullptr;
  }
  *seen = {};
  // A copy larger than the largest canvas is not kept: drawn scaled as it stands, only what shows
  // on the canvas is sampled, where the copy would hold every pixel of the scaled picture.
  if (static_cast<double>(width) * height > kSoftMostCopyPixels) return nullptr;
  // Copies go through retireCopy: recorded draws may still read them.
  const auto drop = [&sf](auto at) {
    retireCopy(std::move(*at));
    return sf.scaled.erase(at);
  };
  for (auto at = sf.scaled.begin(); at != sf.scaled.end();) {
    at = presentCount - (*at)->lastDrawn > kSoftCopyIdlePresents ? drop(at) : at + 1;
  }
  // A region drawn at a new size (a zooming picture's tile) gives up its copy at the size it had,
  // unless that copy was drawn in this present too; the old pixels go before the new are made.
  const auto earlierSize = std::find_if(sf.scaled.begin(), sf.scaled.end(), [&](const auto& c) {
    return c->key.form == key.form && c->key.srcX == key.srcX && c->key.srcY == key.srcY && c->key.srcW == key.srcW &&
           c->key.srcH == key.srcH && c->key.filtered == key.filtered && c->lastDrawn != presentCount;
  });
  if (earlierSize != sf.scaled.end()) {
    drop(earlierSize);
  } else if (sf.scaled.size() >= kSoftCopiesPerFrame) {
    drop(sf.scaled.begin());
  }
  Pixmap pixels = soft::scaleRegion(region, width, height, filtered);
  soft::RowRuns runs = hasRuns(static_cast<soft::SourceForm>(form)) ? soft::RowRuns(pixels) : soft::RowRuns();
  sf.scaled.push_back(std::make_unique<detail::SoftFrame::ScaledCopy>(
      detail::SoftFrame::ScaledCopy{key, std::move(pixels), std::move(runs), presentCount}));
  return sf.scaled.back().get();
}

constexpr std::size_t kSoftEdgedPerFrame = 64;

// The region with its edges repeated (soft::edgedRegion) and its grey quads, made on its first
// turned, filtered draw and kept until the frame changes; nullptr once a frame has many.
const detail::SoftFrame::EdgedCopy* softEdgedCopy(Image::Frame& f, const soft::Source& region, int form) {
  detail::SoftFrame& sf = softFrame(f);
  for (const detail::SoftFrame::EdgedCopy& c : sf.edged) {
    if (c.form == form && c.x == region.x && c.y == region.y && c.width == region.width && c.height == region.height)
      return &c;
  }
  if (sf.edged.size() >= kSoftEdgedPerFrame) return nullptr;
  // Recorded draws point into the copies' pixels, which stay where they are when the vector grows
  // (the copies are moved, and a moved pixmap keeps its pixels).
  static_assert(std::is_nothrow_move_constructible_v<detail::SoftFrame::EdgedCopy>);
  Pixmap edged = soft::edgedRegion(region);
  Pixmap quads = soft::greyQuads(edged);
  sf.edged.push_back({form, region.x, region.y, region.width, region.height, std::move(edged), std::move(quads)});
  return &sf.edged.back();
}

// blit on our own canvas: dst is the placed rectangle before turning, (cx, cy) the turning centre
// within it.
void softBlit(const Source& from, const SDL_Rect* src, const SDL_FRect& placed, float cx, float cy, bool mirrorX,
              bool mirrorY) {
  Image::Frame& f = *from.frame;
  const Pixmap& frame = f.pixels;
  soft::Paint paint = softPaint();
  soft::SourceForm form = softForm(st.blend);
  // Made for every frame drawn, so that the frame flushes the draws before it changes or goes.
  const bool opaque = softFrame(f).opaque;
  // Opaque pixels drawn whole are a copy.
  if (form != soft::SourceForm::Plain && plainServes(form, opaque)) {
    form = soft::SourceForm::Plain;
    if (paint.blend == soft::Blend::Alpha && paint.plain()) paint.blend = soft::Blend::Solid;
  }
  const Pixmap& pixels = softPixels(f, form);
  soft::Source region{pixels.data(), pixels.width(), 0, 0, pixels.width(), pixels.height()};
  if (src) {
    region.x = std::clamp(src->x, 0, frame.width());
    region.y = std::clamp(src->y, 0, frame.height());
    region.width = std::min(src->x + src->w, frame.width()) - region.x;
    region.height = std::min(src->y + src->h, frame.height()) - region.y;
  }
  if (region.width <= 0 || region.height <= 0) return;
  const soft::Target target = softTarget();
  if (st.rotation == 0 && !mirrorX && !mirrorY) {
    // Both edges cut to whole pixels, so pieces drawn edge to edge share theirs.
    const float left = std::floor(placed.x), top = std::floor(placed.y);
    const float right = std::floor(placed.x + placed.w), bottom = std::floor(placed.y + placed.h);
    if (!(std::fabs(left) < 1e8f && std::fabs(top) < 1e8f && std::fabs(right) < 1e8f && std::fabs(bottom) < 1e8f))
      return;
    const soft::IRect to{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                         static_cast<int>(bottom)};
    // Off the canvas it shows nothing, and makes no scaled copy (a grid of zoomed tiles would make
    // one for every tile).
    const soft::IRect& clip = target.clip;
    if (to.empty() || to.x1 <= clip.x0 || to.x0 >= clip.x1 || to.y1 <= clip.y0 || to.y0 >= clip.y1) return;
    const int w = to.x1 - to.x0, h = to.y1 - to.y0;
    if (w != region.width || h != region.height) {
      if (const detail::SoftFrame::ScaledCopy* copy =
              softScaledCopy(f, region, static_cast<int>(form), w, h, from.filtered)) {
        soft::Source scaled{copy->pixels.data(), w, 0, 0, w, h};
        if (!copy->runs.empty()) scaled.runs = &copy->runs;
        softDraws().blitRect(target, scaled, to, from.filtered, paint);
        return drawRecorded();
      }
    }
    region.runs = softRuns(f, form);
    softDraws().blitRect(target, region, to, from.filtered, paint);
  } else {
    soft::Placement pl{placed.x, placed.y, placed.w, placed.h, cx, cy, st.rotation, mirrorX, mirrorY};
    if (from.filtered) {
      if (const detail::SoftFrame::EdgedCopy* copy = softEdgedCopy(f, region, static_cast<int>(form))) {
        region.edged = copy->pixels.data();
        if (!copy->quads.empty()) region.quads = copy->quads.data();
      }
    }
    softDraws().blitTransformed(target, region, pl, from.filtered, paint);
  }
  // A locked frame's pixels may change before the next flush without a word.
  if (f.locked) flushSoftDraws();
  drawRecorded();
}

// Places a w x h texture region with the handle (hx, hy) (both in unscaled destination units) on
// (x, y) under the current scale and rotation, and copies it.
void blit(const Source& from, const SDL_Rect* src, float x, float y, float w, float h, float hx, float hy) {
  const float sx = st.scaleX, sy = st.scaleY;
  const float ax = std::fabs(sx), ay = std::fabs(sy);
  const float px = (sx >= 0 ? hx : w - hx) * ax;
  const float py = (sy >= 0 ? hy : h - hy) * ay;
  SDL_FRect dst{x + st.originX - px, y + st.originY - py, w * ax, h * ay};
  // Nothing to draw for an empty or non-finite placement, nor on the software canvas for an absurd
  // size.
  if (!(dst.w > 0 && dst.h > 0) || !std::isfinite(dst.x + dst.y + dst.w + dst.h + st.rotation)) return;
  if (ctx.software && dst.w * dst.h > 6.4e7f) return;
  if (from.soft) {
    softBlit(from, src, dst, px, py, sx < 0, sy < 0);
    return;
  }
  const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
  if (st.rotation == 0 && flip == 0) {
    SDL_RenderCopyF(ctx.renderer, from.texture, src, &dst);
  } else {
    const SDL_FPoint centre{px, py};
    SDL_RenderCopyExF(ctx.renderer, from.texture, src, &dst, st.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
  }
}

// The texture of a drawable frame with the current blend, tint and alpha applied; no texture when
// nothing would show.
Source prepare(const ImagePtr& image, int frame) {
  if (!image || !ctx.renderer || frame < 0 || frame >= image->frameCount()) return {};
  if (alphaByte == 0 && st.blend != BlendMode::Solid) return {};
  Image::Frame& f = image->frameSlot(frame);
  Source out;
  out.frame = &f;
  out.filtered = hasFlag(image->flags(), ImageFlags::Filtered);
  if (ctx.ownCanvas) {
    out.soft = !f.pixels.empty() || (f.soft && !f.softStale);
    return out;
  }
  Uint8 r = tintR, g = tintG, b = tintB;
  SDL_BlendMode blend = sdlBlend;
  if (st.blend == BlendMode::Masked) {
    out.variant = Variant::Masked;
    blend = SDL_BLENDMODE_BLEND;
  } else if (st.blend == BlendMode::Shade) {
    // SDL's multiply gives dst * src + dst * (1 - a); with the colour scaled by the draw alpha
    // that is dst * (1 - a + a * src), a multiply faded by alpha.
    out.variant = Variant::Shade;
    auto scaled = [](Uint8 c) { return static_cast<Uint8>((c * alphaByte + 127) / 255); };
    r = scaled(tintR);
    g = scaled(tintG);
    b = scaled(tintB);
    blend = SDL_BLENDMODE_MUL;
  }
  out.texture = frameTexture(*image, f, out.variant);
  if (!out.texture) return {};
  SDL_SetTextureBlendMode(out.texture, blend);
  SDL_SetTextureColorMod(out.texture, r, g, b);
  SDL_SetTextureAlphaMod(out.texture, alphaByte);
  return out;
}

// Shape drawing: colour and blend on the renderer.
bool prepareShape() {
  if (!ctx.renderer) return false;
  if (alphaByte == 0 && st.blend != BlendMode::Solid) return false;
  if (ctx.ownCanvas) return true;
  SDL_SetRenderDrawBlendMode(ctx.renderer, sdlBlend);
  SDL_SetRenderDrawColor(ctx.renderer, tintR, tintG, tintB, alphaByte);
  return true;
}

// (x, y) + rotation(scale(dx, dy)) + origin.
SDL_FPoint place(float x, float y, float dx, float dy) {
  refreshRotationTrig();
  dx *= st.scaleX;
  dy *= st.scaleY;
  return {x + st.originX + dx * rotCos - dy * rotSin, y + st.originY + dx * rotSin + dy * rotCos};
}

void fillPolygon(const std::vector<SDL_FPoint>& points) {
  if (ctx.ownCanvas) {
    static std::vector<soft::PointF2> corners;
    corners.clear();
    for (const SDL_FPoint& p : points) corners.push_back({p.x, p.y});
    softDraws().fillPolygon(softTarget(), corners.data(), static_cast<int>(corners.size()), softPaint());
    return drawRecorded();
  }
  static std::vector<SDL_Vertex> verts;
  static std::vector<int> indices;
  verts.clear();
  indices.clear();
  const SDL_Color c{tintR, tintG, tintB, alphaByte};
  for (const SDL_FPoint& p : points) verts.push_back({p, c, {0, 0}});
  // A convex polygon as a fan around its first vertex.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices.push_back(0);
    indices.push_back(i);
    indices.push_back(i + 1);
  }
  SDL_RenderGeometry(ctx.renderer, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

const ImagePtr& builtinFont() {
  if (!fontImage) {
    using namespace detail;
    Pixmap atlas(kBuiltinCellWidth * kBuiltinGlyphCount, kBuiltinCellHeight);
    for (int g = 0; g < kBuiltinGlyphCount; ++g) {
      for (int row = 0; row < kBuiltinGlyphRows; ++row) {
        for (int col = 0; col < kBuiltinGlyphWidth; ++col) {
          if (kBuiltinGlyphs[g][row] & (0x10 >> col)) atlas.setPixel(g * kBuiltinCellWidth + col, row + 1, 0xFFFFFFFFu);
        }
      }
    }
    fontImage = std::make_shared<Image>(atlas.width(), atlas.height(), 1, ImageFlags::None);
    *fontImage->lockFrame(0) = std::move(atlas);
    fontImage->unlockFrame(0);
    fontImage->setHandle(0, 0);
  }
  return fontImage;
}

}  // namespace

namespace detail {
void releaseFrameTextures(Image::Frame& frame) {
  if (frame.generation == ctx.generation && ctx.renderer && SDL_WasInit(SDL_INIT_VIDEO)) {
    for (SDL_Texture* t : {frame.texture, frame.maskedTexture, frame.shadeTexture}) {
      if (t) SDL_DestroyTexture(t);
    }
  }
  frame.texture = nullptr;
  frame.maskedTexture = nullptr;
  frame.shadeTexture = nullptr;
}

bool drawsOnOwnCanvas() { return ctx.ownCanvas; }

void flushOwnCanvas() {
  if (std::this_thread::get_id() == drawingThread) flushSoftDraws();
}

std::shared_ptr<SoftFrame> softForms(const Pixmap& pixels, BlendMode blend) {
  auto forms = std::make_shared<SoftFrame>();
  forms->opaque = pixmapIsOpaque(pixels);
  const soft::SourceForm form = softForm(blend);
  if (!pixels.empty() && !plainServes(form, forms->opaque)) makeSoftForm(*forms, pixels, form);
  return forms;
}

void adoptSoftForms(Image::Frame& frame, std::shared_ptr<SoftFrame> forms) {
  if (!forms) return;
  if (frame.soft) flushSoftDraws();
  frame.soft = std::move(forms);
  frame.softStale = false;
}

bool formsServeAlone(const SoftFrame& forms) {
  return std::any_of(std::begin(forms.forms) + 1, std::end(forms.forms), [](const Pixmap& p) { return !p.empty(); });
}

bool drawableWith(Image::Frame& frame, BlendMode blend) {
  if (!frame.pixels.empty()) return true;
  return frame.soft && !frame.softStale && !frame.soft->forms[static_cast<int>(softForm(blend))].empty();
}
}  // namespace detail

void setHeadless(bool on) { headlessMode = on; }
bool headless() { return headlessMode; }

std::string displayProblem() { return videoProblem; }

void setWindowTitle(std::string_view title) {
  windowTitle = std::string(title);
  if (ctx.window) SDL_SetWindowTitle(ctx.window, windowTitle.c_str());
}

void setWindowIcon(const Pixmap& icon) {
  windowIcon = icon;
  applyIcon();
}

void setWindowResizable(bool on) {
  windowResizable = on;
  if (ctx.window) SDL_SetWindowResizable(ctx.window, on ? SDL_TRUE : SDL_FALSE);
}

bool isWindowResizable() { return ctx.window && (SDL_GetWindowFlags(ctx.window) & SDL_WINDOW_RESIZABLE) != 0; }

bool windowMaximized() {
  if (!ctx.window) return false;
  const Uint32 f = SDL_GetWindowFlags(ctx.window);
  return (f & SDL_WINDOW_MAXIMIZED) && !(f & SDL_WINDOW_FULLSCREEN);
}

bool openDisplay(int width, int height, int depth, int hertz, int flags) {
  closeDisplay();
  if (width <= 0 || height <= 0 || !initVideo()) return false;
  const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool userChoice = driverHint && *driverHint;
  const bool tryAccelerated = !headlessMode && (userChoice || graphicsDeviceNodePresent());
  Uint32 windowFlags = SDL_WINDOW_SHOWN;
  if (depth > 0 && !headlessMode) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (windowResizable && depth <= 0) windowFlags |= SDL_WINDOW_RESIZABLE;
  // Made for OpenGL from the start, so an OpenGL renderer need not make the window again.
  if (tryAccelerated && !userChoice) windowFlags |= SDL_WINDOW_OPENGL;
  {
    const DriverAllocationScope driver;
    ctx.window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  windowFlags);
  }
  if (!ctx.window) {
    platform::printError("display: %s", SDL_GetError());
    return false;
  }
  if (windowFlags & SDL_WINDOW_FULLSCREEN_DESKTOP) detail::fillScreenWithoutWindowManager(ctx.window);
  ctx.renderer = createRenderer(ctx.window, tryAccelerated, userChoice);
  if (!ctx.renderer) {
    platform::printError("renderer: %s", SDL_GetError());
    closeDisplay();
    return false;
  }
  SDL_RendererInfo info{};
  currentRendererName = SDL_GetRendererInfo(ctx.renderer, &info) == 0 ? info.name : "";
  ctx.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || currentRendererName == "software";
  ctx.ownCanvas = ctx.software;
  ctx.depth = depth > 0 ? depth : 0;
  ctx.sync = -1;
  ctx.vsync = false;
  clip = {0, 0, canvasWidth, canvasHeight};
  if (!createCanvas()) {
    platform::printError("canvas: %s", SDL_GetError());
    closeDisplay();
    return false;
  }
  applyIcon();
  updateViewport();
  lastFrame = Pixmap();
  return true;
}

void closeDisplay() {
  flushSoftDraws();
  soft::stopBandWorkers();
  // After SDL_Quit the window and renderer are gone already.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    const DriverAllocationScope driver;
    if (ctx.renderer) SDL_DestroyRenderer(ctx.renderer);  // frees every texture made on it
    if (ctx.window) SDL_DestroyWindow(ctx.window);
  }
  ctx.renderer = nullptr;
  ctx.window = nullptr;
  ctx.canvas = nullptr;
  ctx.stream = nullptr;
  ctx.pixels = nullptr;
  ctx.ownCanvas = false;
  canvasPixels = Pixmap();
  presented.inCanvas = false;
  currentRendererName.clear();
  ++ctx.generation;
  lastFrame = Pixmap();
}

bool displayOpen() { return ctx.renderer != nullptr; }
int displayWidth() { return viewport().displayWidth; }
int displayHeight() { return viewport().displayHeight; }
int displayDepth() { return ctx.depth; }
std::string rendererName() { return currentRendererName; }
SDL_Window* displayWindow() { return ctx.window; }

int countDisplayModes() {
  if (!initVideo()) return 0;
  int n = SDL_GetNumDisplayModes(0);
  return n > 0 ? n : 0;
}

DisplayMode getDisplayMode(int index) {
  SDL_DisplayMode m;
  if (!initVideo() || SDL_GetDisplayMode(0, index, &m) != 0) return {};
  // Some video drivers (the offscreen one) list a single mode without a size: it is the desktop's.
  if ((m.w <= 0 || m.h <= 0) && SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
  return {m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate};
}

DisplayMode desktopDisplayMode() {
  SDL_DisplayMode m;
  if (!initVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
  return {m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate};
}

void setVirtualCanvasSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (width != canvasWidth || height != canvasHeight) {
    canvasWidth = width;
    canvasHeight = height;
    if (ctx.renderer) createCanvas();
    lastFrame = Pixmap();
  }
  clip = {0, 0, canvasWidth, canvasHeight};
  applyClip();
  updateViewport();
}

int virtualWidth() { return canvasWidth; }
int virtualHeight() { return canvasHeight; }

void setClipRect(int x, int y, int width, int height) {
  clip = {x, y, std::max(width, 0), std::max(height, 0)};
  applyClip();
}

void setClearColor(int r, int g, int b) { clearColor = {clampByte(r), clampByte(g), clampByte(b), 255}; }

void clearScreen() {
  if (!ctx.renderer) return;
  if (ctx.ownCanvas) {
    softDraws().clear(softTarget(), clearPixel());
    return;
  }
  SDL_SetRenderDrawColor(ctx.renderer, clearColor.r, clearColor.g, clearColor.b, 255);
  SDL_RenderClear(ctx.renderer);
}

namespace {
// Reads the canvas into `out`, reusing its buffer when it has the canvas's size.
void makeOpaque(Pixmap& p) {
  for (std::uint32_t& pixel : p.pixels()) pixel |= 0xFF000000u;
}

// Copies our own canvas into `out` as drawn, alpha included: one block copy, cheap enough for every
// frame (instrumented builds check a block copy once, where a loop is checked at every pixel).
void copyOwnCanvas(Pixmap& out) {
  if (out.width() != canvasWidth || out.height() != canvasHeight)
    out = Pixmap(canvasWidth, canvasHeight, Pixmap::Unfilled{});
  flushSoftDraws();
  std::memcpy(out.data(), ctx.pixels->data(), out.pixels().size() * sizeof(std::uint32_t));
}

void readCanvas(Pixmap& out) {
  if (ctx.ownCanvas) {
    copyOwnCanvas(out);
    makeOpaque(out);
    return;
  }
  if (out.width() != canvasWidth || out.height() != canvasHeight)
    out = Pixmap(canvasWidth, canvasHeight, Pixmap::Unfilled{});
  if (SDL_RenderReadPixels(ctx.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), canvasWidth * 4) != 0) {
    out = Pixmap();
    return;
  }
  makeOpaque(out);
}

Pixmap readCanvas() {
  Pixmap out;
  readCanvas(out);
  return out;
}

// Shows the canvas texture scaled into the window, letterboxed.
void showLetterboxed(SDL_Texture* canvas) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(ctx.renderer, &outW, &outH);
  const float scale = std::min(static_cast<float>(outW) / canvasWidth, static_cast<float>(outH) / canvasHeight);
  const SDL_FRect dst{(outW - canvasWidth * scale) * 0.5f, (outH - canvasHeight * scale) * 0.5f, canvasWidth * scale,
                      canvasHeight * scale};
  // Bars only where the canvas leaves some.
  if (dst.w < outW || dst.h < outH) {
    SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 0, 255);
    SDL_RenderClear(ctx.renderer);
  }
  SDL_RenderCopyF(ctx.renderer, canvas, nullptr, &dst);
  SDL_RenderPresent(ctx.renderer);
}
}  // namespace

void presentFrame(int sync) {
  ++presentCount;
  if (ctx.renderer && ctx.ownCanvas) {
    soft::DrawList& list = drawList();
    // A pending frame that the next one did not cover is drawn now with it, so the list holds at
    // most two frames.
    if (presented.onDemand && headlessMode && !presented.pendingWhole(list) &&
        list.startsCovering(canvasPixels.data())) {
      presented.pending = true;
      presented.inCanvas = false;
      presented.dropsAtPresent = list.dropsByCover();
      presented.commands = list.size();
    } else {
      flushSoftDraws();
      // Kept as drawn until the canvas changes; captureFrame makes its copy opaque.
      if (snapshotEachFrame()) presented.inCanvas = true;
    }
    updateViewport();
    // Our own canvas goes up in one upload; headless, nobody sees the window.
    if (ctx.stream) {
      SDL_UpdateTexture(ctx.stream, nullptr, ctx.pixels->data(), canvasWidth * 4);
      showLetterboxed(ctx.stream);
    }
  }
  if (ctx.renderer && ctx.canvas) {
    if (snapshotEachFrame()) readCanvas(lastFrame);
    updateViewport();
    if (!headlessMode && sync != ctx.sync) {
      const bool set = SDL_RenderSetVSync(ctx.renderer, sync ? 1 : 0) == 0;
      SDL_RendererInfo info{};
      ctx.vsync = sync && set && !ctx.software && SDL_GetRendererInfo(ctx.renderer, &info) == 0 &&
                  (info.flags & SDL_RENDERER_PRESENTVSYNC);
      ctx.sync = sync;
    }
  }
  // Headless, nobody sees the window: the canvas is all there is.
  if (ctx.renderer && ctx.canvas && !headlessMode) {
    SDL_SetRenderTarget(ctx.renderer, nullptr);
    showLetterboxed(ctx.canvas);
    SDL_SetRenderTarget(ctx.renderer, ctx.canvas);
    applyClip();
  }
  if (virtualClockInUse()) advanceVirtualClock(16);
  pollSystem();
  if (presentHook) {
    auto hook = presentHook;  // the hook may replace itself
    hook();
  }
}

void setPresentHook(std::function<void()> hook) { presentHook = std::move(hook); }

bool presentWaitsForVerticalBlank() { return ctx.renderer && ctx.vsync; }

void flushDrawing() {
  if (ctx.renderer && ctx.ownCanvas) flushSoftDraws();
  if (ctx.renderer && !ctx.ownCanvas) SDL_RenderFlush(ctx.renderer);
}

Pixmap captureFrame() {
  if (!ctx.renderer) return Pixmap();
  if (presented.pending) {
    Pixmap frame = readCanvas();
    makeOpaque(frame);
    return frame;
  }
  if (snapshotEachFrame() && presented.inCanvas) {
    Pixmap frame = canvasPixels;
    makeOpaque(frame);
    return frame;
  }
  if (snapshotEachFrame() && !lastFrame.empty()) {
    Pixmap frame = lastFrame;
    makeOpaque(frame);
    return frame;
  }
  return readCanvas();
}

void setFrameCapture(bool on) { captureOn = on; }

void setDrawOnDemand(bool on) {
  if (!on) flushSoftDraws();
  presented.onDemand = on;
}

Pixmap captureCanvas() { return ctx.renderer ? readCanvas() : Pixmap(); }

void setBlendMode(BlendMode mode) {
  const int m = static_cast<int>(mode);
  st.blend = (m >= 1 && m <= 5) ? mode : BlendMode::Alpha;
  sdlBlend = toSdl(st.blend);
}
BlendMode getBlendMode() { return st.blend; }

void setDrawAlpha(float alpha) {
  st.alpha = alpha;
  const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  alphaByte = static_cast<Uint8>(std::lround(a * 255.0f));
}
float getDrawAlpha() { return st.alpha; }

void setDrawColor(int r, int g, int b) {
  tintR = clampByte(r);
  tintG = clampByte(g);
  tintB = clampByte(b);
  st.color = {tintR, tintG, tintB};
}
DrawColor getDrawColor() { return st.color; }

void setDrawRotation(float degrees) { st.rotation = degrees; }
float getDrawRotation() { return st.rotation; }

void setDrawScale(float sx, float sy) {
  st.scaleX = sx;
  st.scaleY = sy;
}
PointF getDrawScale() { return {st.scaleX, st.scaleY}; }

void setDrawOrigin(float x, float y) {
  st.originX = x;
  st.originY = y;
}
PointF getDrawOrigin() { return {st.originX, st.originY}; }

DrawState getDrawState() { return st; }
void setDrawState(const DrawState& s) {
  setBlendMode(s.blend);
  setDrawAlpha(s.alpha);
  setDrawColor(s.color.r, s.color.g, s.color.b);
  setDrawRotation(s.rotation);
  setDrawScale(s.scaleX, s.scaleY);
  setDrawOrigin(s.originX, s.originY);
}

void drawImage(const ImagePtr& image, float x, float y, int frame) {
  const Source t = prepare(image, frame);
  if (!t) return;
  blit(t, nullptr, x, y, static_cast<float>(image->width()), static_cast<float>(image->height()), image->handleX(),
       image->handleY());
}

void drawImageRect(const ImagePtr& image, float x, float y, float width, float height, int frame) {
  const Source t = prepare(image, frame);
  if (!t || image->width() <= 0 || image->height() <= 0) return;
  blit(t, nullptr, x, y, width, height, image->handleX() * width / image->width(),
       image->handleY() * height / image->height());
}

void drawSubImageRect(const ImagePtr& image, float x, float y, float width, float height, float sx, float sy, float sw,
                      float sh, int frame) {
  if (sw <= 0 || sh <= 0) return;
  const Source t = prepare(image, frame);
  if (!t) return;
  const SDL_Rect src{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw), static_cast<int>(sh)};
  blit(t, &src, x, y, width, height, image->handleX() * width / sw, image->handleY() * height / sh);
}

void drawRect(float x, float y, float width, float height) {
  if (!prepareShape()) return;
  if (st.rotation == 0) {
    float w = width * st.scaleX, h = height * st.scaleY;
    SDL_FRect r{x + st.originX + std::min(w, 0.0f), y + st.originY + std::min(h, 0.0f), std::fabs(w), std::fabs(h)};
    if (ctx.ownCanvas) {
      // Pixels whose centres lie inside.
      const auto edge = [](float v) { return static_cast<int>(std::clamp(std::ceil(v - 0.5f), -1e8f, 1e8f)); };
      if (std::isfinite(r.x + r.y + r.w + r.h))
        softDraws().fillRect(softTarget(), {edge(r.x), edge(r.y), edge(r.x + r.w), edge(r.y + r.h)}, softPaint());
      return drawRecorded();
    }
    SDL_RenderFillRectF(ctx.renderer, &r);
    return;
  }
  fillPolygon({place(x, y, 0, 0), place(x, y, width, 0), place(x, y, width, height), place(x, y, 0, height)});
}

void drawOval(float x, float y, float width, float height) {
  if (!prepareShape()) return;
  const float rx = width * 0.5f, ry = height * 0.5f;
  const float extent = std::fabs(rx * st.scaleX) + std::fabs(ry * st.scaleY);
  const int segments = std::clamp(static_cast<int>(extent), 12, 128);
  static std::vector<SDL_FPoint> points;
  points.clear();
  for (int i = 0; i < segments; ++i) {
    const double a = 2.0 * M_PI * i / segments;
    points.push_back(place(x, y, rx + rx * static_cast<float>(std::cos(a)), ry + ry * static_cast<float>(std::sin(a))));
  }
  fillPolygon(points);
}

void drawLine(float x1, float y1, float x2, float y2) {
  if (!prepareShape()) return;
  const SDL_FPoint a = place(x1, y1, 0, 0);
  const SDL_FPoint b = place(x1, y1, x2 - x1, y2 - y1);
  if (ctx.ownCanvas) {
    softDraws().drawLine(softTarget(), a.x, a.y, b.x, b.y, softPaint());
    return drawRecorded();
  }
  SDL_RenderDrawLineF(ctx.renderer, a.x, a.y, b.x, b.y);
}

void drawText(std::string_view text, float x, float y) {
  using namespace detail;
  if (!ctx.renderer || text.empty()) return;
  const ImagePtr& font = builtinFont();
  const Source t = prepare(font, 0);
  if (!t) return;
  refreshRotationTrig();
  const float stepX = kBuiltinCellWidth * st.scaleX * rotCos;
  const float stepY = kBuiltinCellWidth * st.scaleX * rotSin;
  float penX = x, penY = y;
  for (char c : text) {
    int g = static_cast<unsigned char>(c) - kBuiltinFirstChar;
    if (g < 0 || g >= kBuiltinGlyphCount) g = '?' - kBuiltinFirstChar;
    if (g != 0) {
      const SDL_Rect src{g * kBuiltinCellWidth, 0, kBuiltinCellWidth, kBuiltinCellHeight};
      blit(t, &src, penX, penY, kBuiltinCellWidth, kBuiltinCellHeight, 0, 0);
    }
    penX += stepX;
    penY += stepY;
  }
}

int textWidth(std::string_view text) { return static_cast<int>(text.size()) * detail::kBuiltinCellWidth; }
int textHeight() { return detail::kBuiltinCellHeight; }

}  // namespace platform
