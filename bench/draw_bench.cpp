// Cost of one sprite drawn through platform::drawImage against the same draw made with SDL calls
// directly (software renderer, 800 x 600 canvas, headless). Each iteration draws the same list both
// ways into the same canvas and flushes the renderer; the counters give the time per sprite of
// each and their ratio (layer / direct).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/image.h"
#include "platform/soft_draw_list.h"

namespace {

// QH_CANVAS_THREADS=N draws every list of the benchmarks in N bands (1: serially); the game reads no
// such setting.
[[maybe_unused]] const bool canvasThreadsSet = [] {
  if (const char* value = std::getenv("QH_CANVAS_THREADS"); value && *value) {
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end == '\0' && n >= 1) platform::soft::setCanvasBandThreads(static_cast<int>(std::min(n, 8L)));
  }
  return true;
}();

using Clock = std::chrono::steady_clock;

struct Sprite {
  float x, y, rotation, scaleX, scaleY, alpha;
  int r, g, b;
  platform::BlendMode blend;
};

// Rotated sprites are drawn at half to one and a half times their size, or with `small` at 5 to 16
// pixels (the size of sparks).
std::vector<Sprite> makeSprites(int count, bool rotated, bool small) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<Sprite> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) {
    Sprite s;
    s.x = unit(rng) * 800;
    s.y = unit(rng) * 600;
    s.rotation = rotated ? unit(rng) * 360 : 0;
    s.scaleX = !rotated ? 1 : small ? 0.15f + 0.35f * unit(rng) : 0.5f + unit(rng);
    s.scaleY = rotated ? s.scaleX * (unit(rng) < 0.2f ? -1 : 1) : 1;
    s.alpha = 0.2f + 0.8f * unit(rng);
    s.r = static_cast<int>(unit(rng) * 255);
    s.g = static_cast<int>(unit(rng) * 255);
    s.b = 255;
    s.blend = unit(rng) < 0.5f ? platform::BlendMode::Alpha : platform::BlendMode::Light;
    list.push_back(s);
  }
  return list;
}

platform::Pixmap particlePixels() {
  platform::Pixmap p(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
      auto a = static_cast<std::uint32_t>(std::fmax(0.0f, 1.0f - d) * 255);
      p.setPixel(x, y, (a << 24) | 0xFFFFFF);
    }
  return p;
}

void drawThroughLayer(const platform::ImagePtr& image, const std::vector<Sprite>& list) {
  for (const Sprite& s : list) {
    platform::setBlendMode(s.blend);
    platform::setDrawAlpha(s.alpha);
    platform::setDrawColor(s.r, s.g, s.b);
    platform::setDrawRotation(s.rotation);
    platform::setDrawScale(s.scaleX, s.scaleY);
    platform::drawImage(image, s.x, s.y);
  }
}

// What a caller of SDL would write for the same draws: handle at the centre, mirrored by a flip.
void drawThroughSdl(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<Sprite>& list) {
  for (const Sprite& s : list) {
    SDL_SetTextureBlendMode(texture, s.blend == platform::BlendMode::Light ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(s.r), static_cast<Uint8>(s.g), static_cast<Uint8>(s.b));
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::lround(s.alpha * 255)));
    const float w = 32 * std::fabs(s.scaleX), h = 32 * std::fabs(s.scaleY);
    const SDL_FRect dst{s.x - w / 2, s.y - h / 2, w, h};
    const int flip = (s.scaleX < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.scaleY < 0 ? SDL_FLIP_VERTICAL : 0);
    if (s.rotation == 0 && flip == 0) {
      SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    } else {
      const SDL_FPoint centre{w / 2, h / 2};
      SDL_RenderCopyExF(renderer, texture, nullptr, &dst, s.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
    }
  }
}

void BM_SpriteLayerVersusSdl(benchmark::State& state) {
  const bool rotated = state.range(0) != 0;
  const int count = static_cast<int>(state.range(1));
  const bool small = state.range(2) != 0;
  platform::setHeadless(true);
  if (!platform::openDisplay(800, 600)) {
    state.SkipWithError("no display");
    return;
  }
  platform::setVirtualCanvasSize(800, 600);
  SDL_Renderer* renderer = SDL_GetRenderer(platform::displayWindow());
  const platform::Pixmap pixels = particlePixels();
  platform::setAutoCentreHandle(true);
  platform::ImagePtr image = platform::imageFromPixmap(pixels, platform::ImageFlags::Filtered);
  platform::setAutoCentreHandle(false);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), 32 * 4);
  const std::vector<Sprite> list = makeSprites(count, rotated, small);

  // Warm both paths (texture made, caches filled).
  drawThroughLayer(image, list);
  drawThroughSdl(renderer, texture, list);
  platform::flushDrawing();
  SDL_RenderFlush(renderer);

  double layerNs = 0, sdlNs = 0;
  bool layerFirst = true;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool layer = (pass == 0) == layerFirst;
      platform::clearScreen();
      platform::flushDrawing();
      SDL_RenderFlush(renderer);
      const auto t0 = Clock::now();
      if (layer) {
        drawThroughLayer(image, list);
      } else {
        drawThroughSdl(renderer, texture, list);
      }
      platform::flushDrawing();
      SDL_RenderFlush(renderer);
      const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
      (layer ? layerNs : sdlNs) += ns;
    }
    layerFirst = !layerFirst;
  }
  const double sprites = static_cast<double>(state.iterations()) * count;
  state.counters["layer_ns_per_sprite"] = layerNs / sprites;
  state.counters["sdl_ns_per_sprite"] = sdlNs / sprites;
  state.counters["ratio"] = sdlNs > 0 ? layerNs / sdlNs : 0;
  SDL_DestroyTexture(texture);
  image.reset();
  platform::closeDisplay();
}

// Arguments: rotated (0/1), sprites per frame, small (0/1).
BENCHMARK(BM_SpriteLayerVersusSdl)
    ->Args({1, 2000, 0})
    ->Args({0, 2000, 0})
    ->Args({1, 2000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
