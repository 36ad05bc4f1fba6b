#include "platform/turned_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/display.h"
#include "platform/soft_canvas.h"
#include "platform/soft_maths.h"

namespace platform {

namespace {

using soft::fixed16;
using soft::solveSpan;
using soft::turn;

// 255 / alpha in 16.16, for undoing the alpha weighting.
const std::array<std::uint32_t, 256>& unweighting() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t a = 1; a < 256; ++a) t[a] = ((255u << 16) + a / 2) / a;
    return t;
  }();
  return table;
}

// An alpha-weighted pixel back to plain colour and alpha.
std::uint32_t unweighted(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  const std::uint32_t k = unweighting()[a];
  const auto channel = [&](int shift) { return std::min(255u, (((p >> shift) & 0xFFu) * k + 32768) >> 16); };
  return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// drawImage turned and scaled as given, the draw state's turn and scale kept.
void drawTurned(const ImagePtr& image, float x, float y, int frame, float degrees, float scale) {
  const float rotation = getDrawRotation();
  const PointF drawScale = getDrawScale();
  setDrawRotation(degrees);
  setDrawScale(scale, scale);
  drawImage(image, x, y, frame);
  setDrawRotation(rotation);
  setDrawScale(drawScale.x, drawScale.y);
}

// The copy of turnedImage from the frame's alpha-weighted pixels (of `picture`'s frame size), sampled
// a row at a time as a filtered turned draw samples them; `row` and `box` are scratch.
ImagePtr turnedCopy(const Image& picture, const std::uint32_t* weighted, float degrees, float scale,
                    std::vector<std::uint32_t>& row, std::vector<std::uint32_t>& box) {
  if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(degrees)) return nullptr;
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return nullptr;
  double c, s;
  turn(degrees, c, s);
  const double hx = picture.handleX(), hy = picture.handleY();
  // Bounding box of the turned frame about the turning point.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const double lx : {-hx * scale, (w - hx) * scale}) {
    for (const double ly : {-hy * scale, (h - hy) * scale}) {
      const double X = lx * c - ly * s, Y = lx * s + ly * c;
      minX = std::min(minX, X), maxX = std::max(maxX, X);
      minY = std::min(minY, Y), maxY = std::max(maxY, Y);
    }
  }
  if (!(maxX - minX < 1e5 && maxY - minY < 1e5)) return nullptr;
  const int ox = static_cast<int>(std::ceil(-minX - 1e-9)), oy = static_cast<int>(std::ceil(-minY - 1e-9));
  const int outW = ox + static_cast<int>(std::ceil(maxX - 1e-9)), outH = oy + static_cast<int>(std::ceil(maxY - 1e-9));
  if (outW <= 0 || outH <= 0) return nullptr;

  // Rows are sampled into `box` along their spans (the rest of it is never read), then the
  // pixels that show are copied out.
  box.resize(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH));
  row.resize(static_cast<std::size_t>(outW) + soft::kTurnedLanes);
  std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(outH));
  const soft::Source source{weighted, w, 0, 0, w, h};
  // Source position at copy column i of row j: u = ua + du * i, v = va + dv * i (pixel centres).
  const double inv = 1.0 / scale;
  const double du = c * inv, dv = -s * inv;
  const std::int32_t fdu = fixed16(du), fdv = fixed16(dv);
  int x0 = outW, y0 = outH, x1 = 0, y1 = 0;  // the pixels that show
  for (int j = 0; j < outH; ++j) {
    const double qy = j + 0.5 - oy, qx = 0.5 - ox;
    const double ua = hx + (qx * c + qy * s) * inv, va = hy + (-qx * s + qy * c) * inv;
    double lo = 0, hi = outW;
    solveSpan(ua, du, w, lo, hi);
    solveSpan(va, dv, h, lo, hi);
    if (!(lo < hi)) continue;
    const int i0 = static_cast<int>(lo), i1 = static_cast<int>(hi);
    spans[static_cast<std::size_t>(j)] = {i0, i1};
    soft::sampleTurnedRow(source, {fixed16(ua + du * i0), fixed16(va + dv * i0), fdu, fdv}, i1 - i0, true, row.data());
    std::uint32_t* to = box.data() + static_cast<std::ptrdiff_t>(j) * outW;
    for (int i = i0; i < i1; ++i) {
      const std::uint32_t p = row[static_cast<std::size_t>(i - i0)];
      to[i] = unweighted(p);
      if (p >> 24 == 0) continue;
      x0 = std::min(x0, i), x1 = std::max(x1, i + 1);
      y0 = std::min(y0, j), y1 = j + 1;
    }
  }
  if (x0 >= x1) return nullptr;
  Pixmap shown(x1 - x0, y1 - y0);
  for (int j = y0; j < y1; ++j) {
    const auto [i0, i1] = spans[static_cast<std::size_t>(j)];
    const int from = std::max(i0, x0), to = std::min(i1, x1);
    if (from >= to) continue;
    std::copy_n(box.data() + static_cast<std::ptrdiff_t>(j) * outW + from, to - from,
                shown.data() + static_cast<std::ptrdiff_t>(j - y0) * (x1 - x0) + (from - x0));
  }
  ImagePtr copy = imageFromPixmap(std::move(shown), picture.flags());
  if (copy) copy->setHandle(static_cast<float>(ox - x0), static_cast<float>(oy - y0));
  return copy;
}

}  // namespace

ImagePtr turnedImage(const ImagePtr& image, int frame, float degrees, float scale) {
  if (!image || frame < 0 || frame >= image->frameCount()) return nullptr;
  const Pixmap& from = image->framePixels(frame);
  std::vector<std::uint32_t> weighted(from.pixels().size()), row, box;
  soft::convertPixels(from.data(), weighted.data(), weighted.size(), soft::SourceForm::Premultiplied);
  return turnedCopy(*image, weighted.data(), degrees, scale, row, box);
}

ImagePtr trimmedImage(const ImagePtr& image) {
  if (!image) return image;
  const int w = image->width(), h = image->height();
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (int f = 0; f < image->frameCount(); ++f) {
    const Pixmap& p = image->framePixels(f);
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.width(); ++x) {
        if (p.pixel(x, y) >> 24 == 0) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
    }
  }
  x0 = std::max(x0 - 1, 0), y0 = std::max(y0 - 1, 0), x1 = std::min(x1 + 1, w), y1 = std::min(y1 + 1, h);
  if (x0 >= x1 || y0 >= y1 || (x0 == 0 && y0 == 0 && x1 == w && y1 == h)) return image;
  ImagePtr cut = createImage(x1 - x0, y1 - y0, image->frameCount(), image->flags());
  if (!cut) return image;
  for (int f = 0; f < image->frameCount(); ++f) {
    const Pixmap& from = image->framePixels(f);
    Pixmap* to = cut->lockFrame(f);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) to->setPixel(x - x0, y - y0, from.pixel(x, y));
    }
    cut->unlockFrame(f);
  }
  cut->setHandle(image->handleX() - static_cast<float>(x0), image->handleY() - static_cast<float>(y0));
  return cut;
}

void TurnedCopies::draw(const ImagePtr& image, float x, float y, int frame, float degrees, float scale) {
  if (!image) return;
  if (!hasFlag(resolveImageFlags(image->flags()), ImageFlags::Filtered)) {
    drawTurned(image, x, y, frame, degrees, scale);  // copies are sampled filtered
    return;
  }
  Key key{image, frame, degrees, scale};
  auto copy = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& c) { return c.key == key; });
  if (copy == copies_.end()) {
    auto seen = std::find(seen_.begin(), seen_.end(), key);
    ImagePtr picture = seen != seen_.end() ? turnedImage(image, frame, degrees, scale) : nullptr;
    if (!picture) {
      if (seen == seen_.end()) {
        seen_.push_back(std::move(key));
        if (seen_.size() > capacity_) seen_.erase(seen_.begin());
      }
      drawTurned(image, x, y, frame, degrees, scale);
      return;
    }
    seen_.erase(seen);
    if (copies_.size() >= capacity_ && !copies_.empty()) {
      const auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                           [](const Copy& a, const Copy& b) { return a.lastDrawn < b.lastDrawn; });
      if (oldest != copies_.end() - 1) *oldest = std::move(copies_.back());
      copies_.pop_back();
    }
    copies_.push_back({std::move(key), std::move(picture)});
    copy = copies_.end() - 1;
  }
  copy->lastDrawn = ++draws_;
  drawTurned(copy->picture, std::round(x), std::round(y), 0, 0, 1);
}

void TurnedCopies::clear() {
  copies_.clear();
  seen_.clear();
}

std::size_t TurnCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const Image*>{}(k.image);
  for (const std::uint32_t v : {static_cast<std::uint32_t>(k.frame), static_cast<std::uint32_t>(k.step), k.scaleBits}) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  }
  return h;
}

float TurnCache::steppedAngle(float degrees) const {
  const long steps = std::lround(360.0f / angleStep_);
  long step = std::lround(degrees / angleStep_) % steps;
  if (step < 0) step += steps;
  return static_cast<float>(step) * angleStep_;
}

bool TurnCache::cacheable(const ImagePtr& image, int frame, float degrees, float scale) const {
  // Copies are sampled filtered.
  return image && hasFlag(resolveImageFlags(image->flags()), ImageFlags::Filtered) && frame >= 0 &&
         frame < image->frameCount() && std::isfinite(degrees) && scale > 0 && scale < 1e4f;
}

TurnCache::Copy& TurnCache::copyOf(const ImagePtr& image, int frame, float degrees, float scale) {
  const float turned = steppedAngle(degrees);
  const Key key{image.get(), frame, static_cast<int>(std::lround(turned / angleStep_)),
                std::bit_cast<std::uint32_t>(scale)};
  auto [at, made] = copies_.try_emplace(key);
  Copy& copy = at->second;
  if (made) {
    copy.source = image;
    copy.picture = make(image, frame, turned, scale);
    pixels_ += copy.picture ? static_cast<std::size_t>(copy.picture->width()) * copy.picture->height() : 1;
  }
  copy.lastDrawn = ++draws_;
  return copy;
}

void TurnCache::draw(const ImagePtr& image, float x, float y, int frame, float degrees, float scale) {
  if (!image) return;
  if (!cacheable(image, frame, degrees, scale)) {
    drawTurned(image, x, y, frame, degrees, scale);
    return;
  }
  if (const ImagePtr picture = copyOf(image, frame, degrees, scale).picture) {
    drawTurned(picture, std::round(x), std::round(y), 0, 0, 1);
  }
  if (pixels_ > pixelBudget_) trim();
}

long TurnCache::steps() const { return std::lround(360.0f / angleStep_); }

void TurnCache::prepare(const ImagePtr& image, int frame, float scale, long firstStep, long count) {
  if (!cacheable(image, frame, 0, scale)) return;
  const long steps = count < 0 ? this->steps() : std::min(this->steps(), firstStep + count);
  // Each copy is also drawn once off the canvas, so the canvas makes its blend-ready form now.
  const DrawState state = getDrawState();
  setBlendMode(BlendMode::Light);
  setDrawAlpha(1);
  setDrawRotation(0);
  setDrawScale(1, 1);
  for (long step = std::max(0L, firstStep); step < steps && pixels_ < pixelBudget_; ++step) {
    if (const ImagePtr picture = copyOf(image, frame, static_cast<float>(step) * angleStep_, scale).picture) {
      drawImage(picture, -1e6f, -1e6f, 0);
    }
  }
  setDrawState(state);
}

const TurnCache::Source& TurnCache::source(const ImagePtr& image, int frame) {
  for (const Source& s : sources_)
    if (s.image == image.get() && s.frame == frame) return s;
  const Pixmap& from = image->framePixels(frame);
  Source s{image.get(), frame, std::vector<std::uint32_t>(from.pixels().size())};
  soft::convertPixels(from.data(), s.weighted.data(), s.weighted.size(), soft::SourceForm::Premultiplied);
  sources_.push_back(std::move(s));
  return sources_.back();
}

ImagePtr TurnCache::make(const ImagePtr& image, int frame, float degrees, float scale) {
  return turnedCopy(*image, source(image, frame).weighted.data(), degrees, scale, row_, box_);
}

void TurnCache::trim() {
  // The least recently drawn go until a quarter of the budget is free again.
  std::vector<std::pair<std::uint64_t, std::size_t>> ages;
  ages.reserve(copies_.size());
  for (const auto& [key, copy] : copies_) {
    ages.emplace_back(copy.lastDrawn,
                      copy.picture ? static_cast<std::size_t>(copy.picture->width()) * copy.picture->height() : 1);
  }
  std::sort(ages.begin(), ages.end());
  const std::size_t keep = pixelBudget_ - pixelBudget_ / 4;
  std::uint64_t cutoff = 0;
  for (const auto& [drawn, size] : ages) {
    if (pixels_ <= keep) break;
    pixels_ -= size;
    cutoff = drawn;
  }
  std::erase_if(copies_, [cutoff](const auto& entry) { return entry.second.lastDrawn <= cutoff; });
}

void TurnCache::clear() {
  copies_.clear();
  sources_.clear();
  pixels_ = 0;
}

}  // namespace platform
