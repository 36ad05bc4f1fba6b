#pragma once
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "help/help_highlight.h"
#include "help/highlight_generators.h"
#include "help/help_views.h"
#include "platform/image.h"
#include "platform/text.h"
#include "services/screens.h"

// What the highlight generators share: boxes from rectangles and pictures, and the running level's
// view. Generators of a level kind live in its folder and reach these through here.
namespace help {

using ListPtr = std::shared_ptr<tHighlightList>;

inline int trunc(double v) { return platform::truncateToInt(v); }

inline std::shared_ptr<tHighlightCoords> box(int owner, int x, int y, int w, int h) {
  auto c = tHighlightCoords::Init(owner);
  c->x = x;
  c->y = y;
  c->w = w;
  c->h = h;
  return c;
}

// The rectangle of size W x H centred on (cx, cy).
inline std::shared_ptr<tHighlightCoords> centred(int owner, double cx, double cy, double w, double h) {
  return box(owner, trunc(cx - w * 0.5), trunc(cy - h * 0.5), trunc(w), trunc(h));
}

inline ListPtr newList() { return std::make_shared<tHighlightList>(); }

inline ListPtr fixed(int owner, std::initializer_list<std::array<int, 4>> rects) {
  ListPtr list = newList();
  for (const auto& r : rects) list->push_back(box(owner, r[0], r[1], r[2], r[3]));
  return list;
}

template <class View, class Screen>
const View* viewOf(const std::shared_ptr<Screen>& screen) {
  return dynamic_cast<const View*>(screen.get());
}

template <class T>
const T* cell(const std::vector<std::vector<T>>& grid, int column, int row) {
  if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= grid.size()) return nullptr;
  const auto& col = grid[static_cast<std::size_t>(column)];
  if (static_cast<std::size_t>(row) >= col.size()) return nullptr;
  return &col[static_cast<std::size_t>(row)];
}

inline float imgW(const platform::ImagePtr& img) { return static_cast<float>(platform::imageWidth(img)); }
inline float imgH(const platform::ImagePtr& img) { return static_cast<float>(platform::imageHeight(img)); }

// The running level's view of type View, or none.
template <class View>
const View* runningLevelView() {
  return viewOf<View>(app::runningScreens().runningLevel());
}

// The candle (its HUD place is the same on every level that has one).
inline constexpr std::array<int, 4> kCandleBox{689, 359, 92, 225};

// A level progress gauge.
inline ListPtr progressBox(int owner, const tScaledPicture& p) {
  return ListPtr(
      new tHighlightList{centred(owner, p.x, p.y, imgW(p.img) * p.scale * 0.9f, imgH(p.img) * p.scale * 0.8f)});
}

}  // namespace help
