#include "platform/turned_image.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/display.h"
#include "platform/display_internal.h"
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

}  // namespace

// A turned copy's pixels and its handle, before they become a picture, and the canvas's forms of
// them when they were made with it.
struct TurnedPixels {
  Pixmap pixels;
  float handleX = 0, handleY = 0;
  std::shared_ptr<detail::SoftFrame> forms;
};

namespace {

// The pixels of turnedImage from the frame's alpha-weighted pixels (w x h, handle at (hx, hy)),
// sampled a row at a time as a filtered turned draw samples them; `row` and `box` are scratch.
// Touches nothing shared, so it may run on any thread. None when nothing shows.
std::unique_ptr<TurnedPixels> turnedPixels(int w, int h, double hx, double hy, const std::uint32_t* weighted,
                                           float degrees, float scale, std::vector<std::uint32_t>& row,
                                           std::vector<std::uint32_t>& box) {
  if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(degrees)) return nullptr;
  if (w <= 0 || h <= 0) return nullptr;
  double c, s;
  turn(degrees, c, s);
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
  return std::make_unique<TurnedPixels>(
      TurnedPixels{std::move(shown), static_cast<float>(ox - x0), static_cast<float>(oy - y0), nullptr});
}

// The made pixels as a one-frame picture with `picture`'s flags. A copy made with the canvas's form
// of its pixels keeps that form alone: it is only ever drawn from it.
ImagePtr pictureOf(std::unique_ptr<TurnedPixels> made, const Image& picture) {
  if (!made) return nullptr;
  if (made->forms && detail::formsServeAlone(*made->forms)) {
    auto copy =
        std::make_shared<Image>(made->pixels.width(), made->pixels.height(), 1, picture.flags(), Image::Unfilled{});
    copy->setHandle(made->handleX, made->handleY);
    detail::adoptSoftForms(copy->frameSlot(0), std::move(made->forms));
    return copy;
  }
  ImagePtr copy = imageFromPixmap(std::move(made->pixels), picture.flags());
  if (!copy) return copy;
  copy->setHandle(made->handleX, made->handleY);
  detail::adoptSoftForms(copy->frameSlot(0), std::move(made->forms));
  return copy;
}

// turnedPixels of a picture's frame off the game's thread, with the canvas's forms for `blend`
// when `forms`.
struct TurnJob {
  int w = 0, h = 0;
  double hx = 0, hy = 0;
  float scale = 1;
  BlendMode blend = BlendMode::Alpha;
  bool forms = false;

  std::unique_ptr<TurnedPixels> operator()(const std::uint32_t* weighted, float degrees,
                                           std::vector<std::uint32_t>& row, std::vector<std::uint32_t>& box) const {
    std::unique_ptr<TurnedPixels> made = turnedPixels(w, h, hx, hy, weighted, degrees, scale, row, box);
    if (made && forms) made->forms = detail::softForms(made->pixels, blend);
    return made;
  }
};

TurnJob turnJob(const Image& image, float scale, BlendMode blend) {
  return {image.width(), image.height(), image.handleX(), image.handleY(), scale, blend, detail::drawsOnOwnCanvas()};
}

std::size_t pixelsOf(const ImagePtr& picture) {
  return picture ? static_cast<std::size_t>(picture->width()) * picture->height() : 1;
}

ImagePtr turnedCopy(const Image& picture, const std::uint32_t* weighted, float degrees, float scale,
                    std::vector<std::uint32_t>& row, std::vector<std::uint32_t>& box) {
  return pictureOf(turnedPixels(picture.width(), picture.height(), picture.handleX(), picture.handleY(), weighted,
                                degrees, scale, row, box),
                   picture);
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
  // Copies are sampled filtered. A picture whose scaled size alone outgrows the budget gets no
  // copy (one would hold every pixel of it, on the screen or off it): it is drawn turned as it
  // stands, which samples no more than the screen it covers.
  if (!image || !hasFlag(resolveImageFlags(image->flags()), ImageFlags::Filtered) || frame < 0 ||
      frame >= image->frameCount() || !std::isfinite(degrees) || !(scale > 0 && scale < 1e4f))
    return false;
  const double area = static_cast<double>(image->width()) * image->height() * scale * scale;
  return area <= static_cast<double>(pixelBudget_);
}

TurnCache::Key TurnCache::keyOf(const ImagePtr& image, int frame, float degrees, float scale) const {
  return {image.get(), frame, static_cast<int>(std::lround(steppedAngle(degrees) / angleStep_)),
          std::bit_cast<std::uint32_t>(scale)};
}

struct TurnCache::Worker {
  using Scratch = std::vector<std::uint32_t>;
  struct Job {
    Key key;
    std::function<std::unique_ptr<TurnedPixels>(Scratch& row, Scratch& box)> make;
  };
  std::mutex lock;
  std::condition_variable_any wake, idle;
  std::deque<Job> jobs;                                             // under `lock`, oldest first
  std::vector<std::pair<Key, std::unique_ptr<TurnedPixels>>> made;  // under `lock`; none when nothing shows
  std::size_t unfinished = 0;                                       // under `lock`: jobs not in `made` yet
  std::jthread thread;                                              // last, so that it stops and is joined first

  void run(const std::stop_token& stop) {
    Scratch row, box;
    for (;;) {
      Job job;
      {
        std::unique_lock hold(lock);
        if (!wake.wait(hold, stop, [&] { return !jobs.empty(); })) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      std::unique_ptr<TurnedPixels> pixels = job.make(row, box);
      const std::lock_guard hold(lock);
      made.emplace_back(job.key, std::move(pixels));
      if (--unfinished == 0) idle.notify_all();
    }
  }
};

TurnCache::Copy& TurnCache::copyOf(const ImagePtr& image, int frame, float degrees, float scale) {
  const Key key = keyOf(image, frame, degrees, scale);
  auto [at, made] = copies_.try_emplace(key);
  Copy& copy = at->second;
  if (made) {
    copy.source = image;
    const auto ahead = std::find_if(ahead_.begin(), ahead_.end(), [&](const Ahead& a) { return a.key == key; });
    if (ahead != ahead_.end()) {
      copy.picture = pictureOf(ahead->made.get(), *image);
      ahead_.erase(ahead);
    } else {
      // Asked for and not made yet: made here, as the helper would make it.
      if (worker_ && asked_.erase(key) > 0) {
        const std::lock_guard hold(worker_->lock);
        worker_->unfinished -= std::erase_if(worker_->jobs, [&](const Worker::Job& job) { return job.key == key; });
        if (worker_->unfinished == 0) worker_->idle.notify_all();
      }
      copy.picture = make(image, frame, steppedAngle(degrees), scale);
    }
    pixels_ += pixelsOf(copy.picture);
  }
  copy.lastDrawn = ++draws_;
  return copy;
}

void TurnCache::draw(const ImagePtr& image, float x, float y, int frame, float degrees, float scale) {
  if (!image) return;
  if (worker_) takeMade(false);
  if (!cacheable(image, frame, degrees, scale)) {
    drawTurned(image, x, y, frame, degrees, scale);
    return;
  }
  if (const ImagePtr picture = copyOf(image, frame, degrees, scale).picture) {
    if (detail::drawableWith(picture->frameSlot(0), getBlendMode())) {
      drawTurned(picture, std::round(x), std::round(y), 0, 0, 1);
    } else {
      drawTurned(image, x, y, frame, degrees, scale);  // a copy kept in another blend's form alone
    }
  }
  if (pixels_ > pixelBudget_) trim();
}

namespace {
std::atomic<bool> turnAhead{true};
bool turningAhead() { return turnAhead.load(std::memory_order_relaxed); }
}  // namespace

void setTurningAhead(bool on) { turnAhead.store(on, std::memory_order_relaxed); }

long TurnCache::steps() const { return std::lround(360.0f / angleStep_); }

void TurnCache::askAhead(const ImagePtr& image, int frame, float degrees, float scale, BlendMode blend) {
  if (!turningAhead() || !cacheable(image, frame, degrees, scale)) return;
  // Large copies are left to the draws: a few pictures asking for turns ahead would push out the
  // copies being drawn.
  constexpr double kAskedShare = 32;
  if (static_cast<double>(image->width()) * image->height() * scale * scale >
      static_cast<double>(pixelBudget_) / kAskedShare)
    return;
  const Key key = keyOf(image, frame, degrees, scale);
  constexpr std::size_t kMostAsked = 256;
  if (copies_.contains(key) || asked_.contains(key) || asked_.size() >= kMostAsked) return;
  if (!worker_) {
    auto worker = std::make_unique<Worker>();
    try {
      worker->thread = std::jthread([to = worker.get()](const std::stop_token& stop) { to->run(stop); });
    } catch (const std::system_error&) {
      return;  // no thread to be had: the draws make the copies
    }
    worker_ = std::move(worker);
  }
  Worker::Job job{key, [weighted = source(image, frame).weighted, make = turnJob(*image, scale, blend),
                        turned = steppedAngle(degrees)](Worker::Scratch& row, Worker::Scratch& box) {
                    return make(weighted->data(), turned, row, box);
                  }};
  {
    const std::lock_guard hold(worker_->lock);
    worker_->jobs.push_back(std::move(job));
    ++worker_->unfinished;
  }
  worker_->wake.notify_one();
  asked_.emplace(key, image);
}

void TurnCache::finishAhead() {
  if (worker_) takeMade(true);
}

void TurnCache::takeMade(bool wait) {
  std::vector<std::pair<Key, std::unique_ptr<TurnedPixels>>> made;
  {
    std::unique_lock hold(worker_->lock, std::defer_lock);
    if (wait) {
      hold.lock();
      worker_->idle.wait(hold, [&] { return worker_->unfinished == 0; });
    } else if (!hold.try_lock()) {
      return;  // the next draw takes them
    }
    made.swap(worker_->made);
  }
  for (auto& [key, pixels] : made) {
    const auto asked = asked_.find(key);
    if (asked == asked_.end()) continue;
    const ImagePtr source = std::move(asked->second);
    asked_.erase(asked);
    auto [at, fresh] = copies_.try_emplace(key);
    if (!fresh) continue;  // a draw made it first
    Copy& copy = at->second;
    copy.source = source;
    copy.picture = pictureOf(std::move(pixels), *source);
    copy.lastDrawn = ++draws_;
    pixels_ += pixelsOf(copy.picture);
  }
  if (pixels_ > pixelBudget_) trim();
}

const TurnCache::Source& TurnCache::source(const ImagePtr& image, int frame) {
  std::erase_if(sources_, [](const Source& s) { return s.image.expired(); });
  for (const Source& s : sources_)
    if (s.image.lock() == image && s.frame == frame) return s;
  const Pixmap& from = image->framePixels(frame);
  auto weighted = std::make_shared<std::vector<std::uint32_t>>(from.pixels().size());
  soft::convertPixels(from.data(), weighted->data(), weighted->size(), soft::SourceForm::Premultiplied);
  sources_.push_back({image, frame, std::move(weighted)});
  return sources_.back();
}

ImagePtr TurnCache::make(const ImagePtr& image, int frame, float degrees, float scale) {
  const TurnJob job = turnJob(*image, scale, getBlendMode());
  return pictureOf(job(source(image, frame).weighted->data(), degrees, row_, box_), *image);
}

void TurnCache::makeAhead(const ImagePtr& image, int frame, float degrees, float scale, BlendMode blend) {
  if (!turningAhead() || !cacheable(image, frame, degrees, scale)) return;
  const Key key = keyOf(image, frame, degrees, scale);
  if (copies_.contains(key)) return;
  if (std::any_of(ahead_.begin(), ahead_.end(), [&](const Ahead& a) { return a.key == key; })) return;
  // A copy asked for ahead and never drawn (its picture went from the screen) waits here until it
  // is pushed out.
  constexpr std::size_t kMostAhead = 8;
  if (ahead_.size() >= kMostAhead) ahead_.erase(ahead_.begin());
  std::shared_ptr<const std::vector<std::uint32_t>> weighted = source(image, frame).weighted;
  const TurnJob job = turnJob(*image, scale, blend);
  const float turned = steppedAngle(degrees);
  try {
    ahead_.push_back({key, image, std::async(std::launch::async, [=] {
                        std::vector<std::uint32_t> row, box;
                        return job(weighted->data(), turned, row, box);
                      })});
  } catch (const std::system_error&) {
    // No thread to be had: the draw makes the copy as it would without this.
  }
}

void TurnCache::trim() {
  // The least recently drawn go until a quarter of the budget is free again.
  std::vector<std::pair<std::uint64_t, std::size_t>> ages;
  ages.reserve(copies_.size());
  for (const auto& [key, copy] : copies_) {
    ages.emplace_back(copy.lastDrawn, pixelsOf(copy.picture));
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

TurnCache::TurnCache(float angleStep, std::size_t pixelBudget) : angleStep_(angleStep), pixelBudget_(pixelBudget) {}

TurnCache::~TurnCache() = default;

void TurnCache::clear() {
  worker_.reset();
  asked_.clear();
  ahead_.clear();
  copies_.clear();
  sources_.clear();
  pixels_ = 0;
}

}  // namespace platform
