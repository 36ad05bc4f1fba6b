#pragma once
// A frame's draws on the software canvas recorded as small commands and carried out together:
// serially, or in horizontal bands of the canvas on worker threads, each band replaying every
// command with its clip cut to the band's rows. Every soft:: routine computes a pixel from its
// position alone, never from where the clip starts, so both ways give the same pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/soft_canvas.h"

namespace platform::soft {

// A command reads its source's pixels (and edged, quads and runs) when the list is carried out:
// the caller carries the list out before any of them changes or goes away, and before anything
// reads or replaces the target's pixels.
class DrawList {
 public:
  void blitRect(const Target& target, const Source& source, IRect to, bool filtered, const Paint& paint);
  void blitTransformed(const Target& target, const Source& source, const Placement& place, bool filtered,
                       const Paint& paint);
  void fillPolygon(const Target& target, const PointF2* points, int count, const Paint& paint);
  void fillRect(const Target& target, IRect rect, const Paint& paint);
  void drawLine(const Target& target, float x1, float y1, float x2, float y2, const Paint& paint);
  // The whole target set to `pixel`; the clip does not apply.
  void clear(const Target& target, std::uint32_t pixel);

  bool empty() const { return commands_.empty(); }
  // How many times a command covering the target has dropped the commands before it.
  std::uint64_t dropsByCover() const { return dropsByCover_; }
  // Whether the list's first command sets every pixel of the target `pixels` whatever it held (a
  // clear, or a solid draw over the whole target).
  bool startsCovering(const std::uint32_t* pixels) const;
  // Points the commands drawing on `from` at `to` instead (a buffer of the same size).
  void retarget(const std::uint32_t* from, std::uint32_t* to);
  // The estimated cost of carrying the list out on one core, in units of about a nanosecond.
  double work() const { return work_; }

  // Carries out every command on rows [y0, y1) only, in order.
  void replay(int y0, int y1) const;
  // Carries out the list, in `bands` bands of about equal work on the band workers (1: serially on
  // this thread), then empties it.
  void carryOut(int bands);
  // Carries out the first `count` commands as carryOut does and keeps the rest, to be carried out
  // after them.
  void carryOutFirst(std::size_t count, int bands);
  std::size_t size() const { return commands_.size(); }
  // The band edges carryOut(bands) would use: bands + 1 rows from 0 to the tallest target's height.
  std::vector<int> bandEdges(int bands) const;
  void discard();

 private:
  enum class Kind : std::uint8_t { BlitRect, BlitTransformed, Polygon, Rect, Line, Clear };
  struct Command {
    Command(Kind k, const Target& t, const Paint& p) : kind(k), target(t), paint(p) {}
    Kind kind;
    bool filtered = false;
    Target target;
    Source source;
    Paint paint;
    IRect rect;                          // blitRect's destination, fillRect's rectangle
    Placement place;                     // blitTransformed
    float line[4] = {};                  // drawLine's ends
    int firstPoint = 0, pointCount = 0;  // fillPolygon's corners in points_
    std::uint32_t pixel = 0;             // clear
    int y0 = 0, y1 = 0;                  // the rows the command may touch (within the clip)
    double rowCost = 0;                  // its estimated work on each of those rows
  };
  // Adds the command touching rows [y0, y1) at `cost` per row, unless it touches none. A command
  // that covers its whole target drops the commands before it when they all draw there.
  void add(Command command, int y0, int y1, double costPerRow);
  static bool covers(const Command& command);
  // Adds the command's work to rowWork_ and work_.
  void account(const Command& command);
  // Replays every command in `bands` bands, as carryOut does, keeping the list.
  void replayInBands(int bands) const;

  std::vector<Command> commands_;
  std::vector<PointF2> points_;
  std::vector<double> rowWork_;  // per row, as differences: row y's work is the sum up to y
  double work_ = 0;
  std::uint64_t dropsByCover_ = 0;
};

// How many bands the software canvas is drawn in when a list has the work for them: the number set
// by setCanvasBandThreads (1 draws serially) or else the processors this process may run on, at
// most 4.
int canvasBandThreads();
// Sets that number (0 returns to the processors' choice). A number set here is used for every list,
// whatever its work.
void setCanvasBandThreads(int threads);
// Whether the number was forced by setCanvasBandThreads.
bool canvasBandThreadsForced();
// Stops the band workers (they start again when next needed).
void stopBandWorkers();

}  // namespace platform::soft
