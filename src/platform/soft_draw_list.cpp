/*
 * Records draws on the software canvas as commands, each with the row range it may touch and an
 * estimated cost per row, and later replays them either serially or split into horizontal bands
 * across threads. Each command's cost is added to a difference array over rows, so that bandEdges
 * can cut the rows at points of about equal cumulative work. replayInBands hands each band to a
 * lazily built pool of BandWorkers: the calling thread draws band 0 and waits for the rest. In
 * every band, replay walks all commands in order, with the clip narrowed to that band's rows.
 * carryOutFirst replays a head of the list and then rebuilds the work accounting for the commands
 * it keeps.
 */
#include "platform/soft_draw_list.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace platform::soft {
namespace {

// Costs in units of about a nanosecond of one core's drawing (measured on the game's screens): per
// pixel of a draw's rows (a turned draw's box), and per command for its set-up.
constexpr double kUnscaledCost = 0.3;
constexpr double kScaledCost = 1.0;
constexpr double kTurnedCost = 3.0;
constexpr double kShapeCost = 0.5;
constexpr double kClearCost = 0.1;
// add spreads this set-up cost evenly over a command's rows: a command spanning 10 rows gets 20
// added to its per-row cost.
constexpr double kCommandCost = 200;

// Rows [y0, y1) of the clip that the rows [from, to) of a draw (reals, drawn to whole rows with a
// row's margin either side) may touch.
void rowsWithin(const IRect& clip, double from, double to, int& y0, int& y1) {
  // The one-row margin takes in rows that antialiasing may touch. For example, from 3.4 and to 7.2
  // in a clip of rows 0..100 give rows [2, 9).
  y0 = static_cast<int>(std::clamp(std::floor(from) - 1, static_cast<double>(clip.y0), static_cast<double>(clip.y1)));
  y1 = static_cast<int>(std::clamp(std::ceil(to) + 1, static_cast<double>(clip.y0), static_cast<double>(clip.y1)));
}

// Width of the overlap of [x0, x1) with the clip's columns, or 0 when they do not meet. For
// example, x0 = -5 and x1 = 10 in a clip of columns 0..8 give 8.
double clipWidth(const IRect& clip, double x0, double x1) {
  return std::max(0.0, std::min(x1, static_cast<double>(clip.x1)) - std::max(x0, static_cast<double>(clip.x0)));
}

// A small pool of workers, each carrying out one band of every job; the calling thread carries
// out band 0. Idle workers sleep on an atomic wait: they cost nothing between jobs.
class BandWorkers {
 public:
  using Job = void (*)(const void* context, int band);

  // Starts bands - 1 threads; band 0 has no thread because run draws it on the caller.
  explicit BandWorkers(int bands) {
    threads_.reserve(static_cast<std::size_t>(bands - 1));
    for (int band = 1; band < bands; ++band) threads_.emplace_back([this, band] { loop(band); });
  }
  // stop_ is set before the generation bump, so a worker woken by the bump sees it and returns
  // instead of running a job. Clearing the jthreads then joins them.
  ~BandWorkers() {
    stop_.store(true, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    threads_.clear();  // joins
  }
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  int bands() const { return static_cast<int>(threads_.size()) + 1; }

  // job(context, band) for every band, returning when all are done.
  void run(Job job, const void* context) {
    // job_ and context_ are written before the release bump of generation_, so a worker's acquire
    // load of the new generation also sees them.
    job_ = job;
    context_ = context;
    // Only the worker threads are counted, since band 0 runs on this thread and is not counted.
    pending_.store(static_cast<int>(threads_.size()), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    // Band 0 runs here while the workers draw; the loop then waits until every worker has counted
    // itself off. atomic::wait returns at once if the value has already changed.
    job(context, 0);
    for (int left = pending_.load(std::memory_order_acquire); left != 0;
         left = pending_.load(std::memory_order_acquire)) {
      pending_.wait(left, std::memory_order_acquire);
    }
  }

 private:
  // seen starts at 0, matching the initial generation, so the first wait blocks until run or the
  // destructor bumps the generation.
  void loop(int band) {
    // Each job bumps the generation once and waits for every band before the next, so a worker
    // never misses one.
    std::uint32_t seen = 0;
    for (;;) {
      generation_.wait(seen, std::memory_order_acquire);
      seen = generation_.load(std::memory_order_acquire);
      if (stop_.load(std::memory_order_relaxed)) return;
      job_(context_, band);
      // Only the worker that brings pending_ to zero wakes the caller blocked in run.
      if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
    }
  }

  std::atomic<std::uint32_t> generation_{0};
  std::atomic<int> pending_{0};
  std::atomic<bool> stop_{false};
  Job job_ = nullptr;
  const void* context_ = nullptr;
  std::vector<std::jthread> threads_;  // last, so that they are joined before the rest goes
};

// Never destroyed at exit (stopBandWorkers ends it), so that no worker outlives what it reads.
BandWorkers* bandWorkers = nullptr;

// Rebuilds the pool when the band count changes; deleting the old pool joins its threads first.
BandWorkers& workersFor(int bands) {
  if (!bandWorkers || bandWorkers->bands() != bands) {
    delete bandWorkers;
    bandWorkers = new BandWorkers(bands);
  }
  return *bandWorkers;
}

int forcedThreads = 0;  // set by setCanvasBandThreads

// Counts the CPUs in this process's affinity mask, falling back to hardware_concurrency; the
// result is never below 1.
int processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Passed to the workers as a void pointer; it lives on replayInBands' stack, which stays valid
// because run does not return until every band is done.
struct BandJob {
  const DrawList* list;
  const std::vector<int>* edges;
};

}  // namespace

// A Clear always covers its target. Otherwise only a solid BlitRect covers, and only when both its
// clip and its rectangle span the whole target.
bool DrawList::covers(const Command& c) {
  if (c.kind == Kind::Clear) return true;
  if (c.kind != Kind::BlitRect || c.paint.blend != Blend::Solid) return false;
  // A solid draw sets every pixel of its rectangle within the clip.
  const IRect& clip = c.target.clip;
  return clip.x0 <= 0 && clip.y0 <= 0 && clip.x1 >= c.target.width && clip.y1 >= c.target.height && c.rect.x0 <= 0 &&
         c.rect.y0 <= 0 && c.rect.x1 >= c.target.width && c.rect.y1 >= c.target.height;
}

void DrawList::add(Command command, int y0, int y1, double costPerRow) {
  if (y0 >= y1) return;
  command.y0 = y0;
  command.y1 = y1;
  // Earlier commands are dropped only when every one of them draws on the same pixels;
  // dropsByCover_ counts only drops that removed something.
  if (covers(command) && std::all_of(commands_.begin(), commands_.end(),
                                     [&](const Command& c) { return c.target.pixels == command.target.pixels; })) {
    if (!commands_.empty()) ++dropsByCover_;
    discard();
  }
  // For example, an unscaled blit 100 pixels wide over 10 rows costs 100 × 0.3 + 200 / 10 = 50 per
  // row.
  command.rowCost = costPerRow + kCommandCost / (y1 - y0);
  account(command);
  commands_.push_back(command);
}

void DrawList::account(const Command& command) {
  // rowWork_ has height + 1 entries, so that the minus entry at y1 == height fits. Each command
  // adds at y0 and subtracts at y1, so a running sum gives each row's work.
  const auto height = static_cast<std::size_t>(command.target.height) + 1;
  if (rowWork_.size() < height) rowWork_.resize(height, 0.0);
  rowWork_[static_cast<std::size_t>(command.y0)] += command.rowCost;
  rowWork_[static_cast<std::size_t>(command.y1)] -= command.rowCost;
  work_ += command.rowCost * (command.y1 - command.y0);
}

void DrawList::blitRect(const Target& target, const Source& source, IRect to, bool filtered, const Paint& paint) {
  if (source.width <= 0 || source.height <= 0 || to.empty()) return;
  const IRect& c = target.clip;
  const int x0 = std::max(to.x0, c.x0), x1 = std::min(to.x1, c.x1);
  if (x0 >= x1) return;
  // Any difference between the destination size and the source size sends the draw through the
  // scaled cost.
  const bool scaled = to.x1 - to.x0 != source.width || to.y1 - to.y0 != source.height;
  Command command(Kind::BlitRect, target, paint);
  command.filtered = filtered;
  command.source = source;
  command.rect = to;
  add(command, std::max(to.y0, c.y0), std::min(to.y1, c.y1), (x1 - x0) * (scaled ? kScaledCost : kUnscaledCost));
}

void DrawList::blitTransformed(const Target& target, const Source& source, const Placement& pl, bool filtered,
                               const Paint& paint) {
  if (source.width <= 0 || source.height <= 0) return;
  // A sum is non-finite if any of its terms is NaN or infinite, so one test checks every field.
  if (!(pl.w > 0 && pl.h > 0) || !std::isfinite(pl.x + pl.y + pl.w + pl.h + pl.cx + pl.cy + pl.degrees)) return;
  const TurnedBox box = turnedBox(pl);
  const double width = clipWidth(target.clip, std::floor(box.x0), std::ceil(box.x1));
  if (width <= 0) return;
  Command command(Kind::BlitTransformed, target, paint);
  command.filtered = filtered;
  command.source = source;
  command.place = pl;
  int y0, y1;
  rowsWithin(target.clip, box.y0, box.y1, y0, y1);
  add(command, y0, y1, width * kTurnedCost);
}

void DrawList::fillPolygon(const Target& target, const PointF2* points, int count, const Paint& paint) {
  if (count < 3) return;
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
    minX = std::min<double>(minX, points[i].x), maxX = std::max<double>(maxX, points[i].x);
    minY = std::min<double>(minY, points[i].y), maxY = std::max<double>(maxY, points[i].y);
  }
  const double width = clipWidth(target.clip, std::floor(minX), std::ceil(maxX));
  if (width <= 0) return;
  Command command(Kind::Polygon, target, paint);
  command.firstPoint = static_cast<int>(points_.size());
  command.pointCount = count;
  int y0, y1;
  rowsWithin(target.clip, minY, maxY, y0, y1);
  // Checked before the corners are appended, so a skipped polygon leaves nothing in points_.
  if (y0 >= y1) return;
  points_.insert(points_.end(), points, points + count);
  add(command, y0, y1, width * kShapeCost);
}

void DrawList::fillRect(const Target& target, IRect rect, const Paint& paint) {
  const IRect& c = target.clip;
  const int x0 = std::max(rect.x0, c.x0), x1 = std::min(rect.x1, c.x1);
  if (x0 >= x1) return;
  Command command(Kind::Rect, target, paint);
  command.rect = rect;
  add(command, std::max(rect.y0, c.y0), std::min(rect.y1, c.y1), (x1 - x0) * kShapeCost);
}

void DrawList::drawLine(const Target& target, float x1, float y1, float x2, float y2, const Paint& paint) {
  if (!std::isfinite(x1 + y1 + x2 + y2)) return;
  Command command(Kind::Line, target, paint);
  command.line[0] = x1, command.line[1] = y1, command.line[2] = x2, command.line[3] = y2;
  int r0, r1;
  // The +1 gives a horizontal line one row. The cost grows with the horizontal run per row: a
  // 40-pixel span over 4 rows costs 0.5 × (1 + 10) = 5.5 per row.
  rowsWithin(target.clip, std::min(y1, y2), std::max(y1, y2) + 1, r0, r1);
  add(command, r0, r1, kShapeCost * (1 + std::fabs(x2 - x1) / std::max(1, r1 - r0)));
}

void DrawList::clear(const Target& target, std::uint32_t pixel) {
  Command command(Kind::Clear, target, {});
  command.pixel = pixel;
  add(command, 0, target.height, target.width * kClearCost);
}

bool DrawList::startsCovering(const std::uint32_t* pixels) const {
  return !commands_.empty() && commands_.front().target.pixels == pixels && covers(commands_.front());
}

void DrawList::retarget(const std::uint32_t* from, std::uint32_t* to) {
  for (Command& c : commands_) {
    if (c.target.pixels == from) c.target.pixels = to;
  }
}

// Commands outside [y0, y1) are skipped; the others are drawn with their clip cut to those rows,
// so bands never write outside their own rows.
void DrawList::replay(int y0, int y1) const {
  for (const Command& c : commands_) {
    if (c.y1 <= y0 || c.y0 >= y1) continue;
    Target t = c.target;
    t.clip.y0 = std::max(t.clip.y0, y0);
    t.clip.y1 = std::min(t.clip.y1, y1);
    switch (c.kind) {
      case Kind::BlitRect:
        soft::blitRect(t, c.source, c.rect, c.filtered, c.paint);
        break;
      case Kind::BlitTransformed:
        soft::blitTransformed(t, c.source, c.place, c.filtered, c.paint);
        break;
      case Kind::Polygon:
        soft::fillPolygon(t, points_.data() + c.firstPoint, c.pointCount, c.paint);
        break;
      case Kind::Rect:
        soft::fillRect(t, c.rect, c.paint);
        break;
      case Kind::Line:
        soft::drawLine(t, c.line[0], c.line[1], c.line[2], c.line[3], c.paint);
        break;
      case Kind::Clear: {
        // A clear fills whole rows within the band and ignores the clip's columns.
        const int from = std::max(y0, 0), to = std::min(y1, t.height);
        if (from < to) {
          std::fill(t.pixels + static_cast<std::ptrdiff_t>(from) * t.width,
                    t.pixels + static_cast<std::ptrdiff_t>(to) * t.width, c.pixel);
        }
        break;
      }
    }
  }
}

// Edges default to the height, so a band whose threshold is never reached ends up empty. For
// example, with height 4, no work and 2 bands, the total is 4; running reaches 2 at row 1, giving
// edges {0, 2, 4}.
std::vector<int> DrawList::bandEdges(int bands) const {
  const int height = std::max(0, static_cast<int>(rowWork_.size()) - 1);
  bands = std::max(1, bands);
  std::vector<int> edges(static_cast<std::size_t>(bands) + 1, height);
  edges[0] = 0;
  // Each row costs a little of its own, so rows without draws still share out evenly.
  constexpr double kRowBase = 1.0;
  const double total = work_ + kRowBase * height;
  double running = 0, rowCost = 0;
  int band = 1;
  for (int y = 0; y < height && band < bands; ++y) {
    // Summing the differences gives this row's work from the commands alone.
    rowCost += rowWork_[static_cast<std::size_t>(y)];
    running += rowCost + kRowBase;
    while (band < bands && running >= total * band / bands) edges[static_cast<std::size_t>(band++)] = y + 1;
  }
  return edges;
}

void DrawList::carryOut(int bands) {
  replayInBands(bands);
  discard();
}

void DrawList::replayInBands(int bands) const {
  if (commands_.empty()) return;
  const std::vector<int> edges = bandEdges(bands);
  // With one band, the whole range [0, height) is replayed on this thread.
  if (bands <= 1) {
    replay(edges.front(), edges.back());
  } else {
    const BandJob job{this, &edges};
    workersFor(bands).run(
        [](const void* context, int band) {
          const auto& j = *static_cast<const BandJob*>(context);
          const std::vector<int>& e = *j.edges;
          j.list->replay(e[static_cast<std::size_t>(band)], e[static_cast<std::size_t>(band) + 1]);
        },
        &job);
  }
}

// points_ is left untouched, so the firstPoint indices of the kept commands stay valid after the
// head is removed.
void DrawList::carryOutFirst(std::size_t count, int bands) {
  if (count >= commands_.size()) {
    carryOut(bands);
    return;
  }
  // The head is replayed in the whole list's bands (any bands give the same pixels); the rest keep
  // their polygons' corners where they are in points_ and their own work.
  std::vector<Command> rest(commands_.begin() + static_cast<std::ptrdiff_t>(count), commands_.end());
  commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(count), commands_.end());
  replayInBands(bands);
  commands_ = std::move(rest);
  // The kept commands' work is rebuilt from zero, because the head's contributions are mixed into
  // the same difference array.
  std::fill(rowWork_.begin(), rowWork_.end(), 0.0);
  work_ = 0;
  for (const Command& c : commands_) account(c);
}

void DrawList::discard() {
  commands_.clear();
  points_.clear();
  std::fill(rowWork_.begin(), rowWork_.end(), 0.0);
  work_ = 0;
}

int canvasBandThreads() {
  if (canvasBandThreadsForced()) return forcedThreads;
  // Computed once on the first call that is not forced; later changes to affinity are not seen.
  static const int available = std::min(processors(), 4);
  return available;
}

// The value is clamped to 0..8; 0 makes canvasBandThreadsForced false again.
void setCanvasBandThreads(int threads) { forcedThreads = std::clamp(threads, 0, 8); }

bool canvasBandThreadsForced() { return forcedThreads > 0; }

// Deleting the pool joins its threads; workersFor builds a new one on the next banded replay.
void stopBandWorkers() {
  delete bandWorkers;
  bandWorkers = nullptr;
}

}  // namespace platform::soft
