#pragma once
#include <array>
#include <cstddef>
#include <cstddef>
#include <memory>
#include <vector>

namespace particles {

// One key of an attribute graph. Handles are in frame and value units.
struct tlAttributeNode {
  float frame = 0;
  float value = 0;
  int isCurve = 0;
  float c0x = 0, c0y = 0;  // left handle: bends the segment arriving at this node
  float c1x = 0, c1y = 0;  // right handle: bends the segment leaving this node

  void SetCurvePoints(float x0, float y0, float x1, float y1) {
    c0x = x0;
    c0y = y0;
    c1x = x1;
    c1y = y1;
    isCurve = 1;
  }
  void ToggleCurve() { isCurve = !isCurve; }
  int compare(const tlAttributeNode& other) const {
    float d = frame - other.frame;
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
  }
};

// A compiled graph: samples at a fixed step. Never changed after compiling and shared between a library
// effect and all its copies.
struct tlEmitterArray {
  std::vector<float> changes;
  int lastframe = 0;
  int life = 0;

  tlEmitterArray& Create(int n) {
    changes.assign(n > 0 ? n : 0, 0.0f);
    lastframe = n - 1;
    return *this;
  }
  int GetLastFrame() const { return lastframe; }
};
using Table = std::shared_ptr<const tlEmitterArray>;

struct tlPoint {
  float x = 0;
  float y = 0;
  static tlPoint Create(float px, float py) { return {px, py}; }
};

tlPoint GetQuadBezier(tlPoint p0, tlPoint p1, tlPoint p2, float t, float low, float high, int clamp);
tlPoint GetCubicBezier(tlPoint p0, tlPoint p1, tlPoint p2, tlPoint p3, float t, float low, float high, int clamp);
// The curved value of the segment from prev to node at t, or exactly 0 when the segment is straight.
float GetBezierValue(const tlAttributeNode* prev, const tlAttributeNode& node, float t, float low, float high);

// Sampling steps of base (lookupFrequency) and over-life (lookupFrequencyOvertime) graphs, in ms.
// Both stay at their defaults (30 and 1) in the game; values below 1 are refused.
namespace detail {
inline float lookupFrequency = 30;
inline float lookupFrequencyOvertime = 1;
}  // namespace detail
inline float lookupFrequency() { return detail::lookupFrequency; }
inline float lookupFrequencyOvertime() { return detail::lookupFrequencyOvertime; }
void SetLookupFrequency(float ms);
void SetLookupFrequencyOvertime(float step);

// Longest table a graph compiles to. Archive values beyond it (a node at frame 1e9, a life of 1e9 ms)
// would ask for billions of samples; the table stops here and reads its final value beyond.
constexpr int kMaxTableEntries = 100001;

enum class GraphKind { Base, OverLife };
enum class SampleStep { Base, Overtime };  // which module step a base graph is sampled with

// What distinguishes one graph family from another: its kind, its curve clamp, its sampling step and the
// value of an empty graph. Tables of these drive the 15 effect and 32 emitter graphs.
struct GraphFamily {
  const char* element;  // archive element name
  GraphKind kind;
  float low;
  float high;
  SampleStep step;
  float emptyValue;
  bool curves;  // false: curve handles are ignored (colour graphs)
};

// A graph's node list. Copies share one list until one of them is changed: an effect's running copies
// read the library's nodes and never change them, so starting one allocates no node list.
class NodeList {
 public:
  std::size_t size() const { return list_ ? list_->size() : 0; }
  bool empty() const { return size() == 0; }
  const tlAttributeNode* begin() const { return list_ ? list_->data() : nullptr; }
  const tlAttributeNode* end() const { return begin() + size(); }
  const tlAttributeNode& operator[](std::size_t i) const { return (*list_)[i]; }
  const tlAttributeNode& back() const { return list_->back(); }
  // Changing access: the list is this graph's own from here on.
  tlAttributeNode* begin() { return own().data(); }
  tlAttributeNode* end() { return own().data() + size(); }
  tlAttributeNode& operator[](std::size_t i) { return own()[i]; }
  tlAttributeNode& back() { return own().back(); }
  void push_back(const tlAttributeNode& node) { own().push_back(node); }
  void clear() { list_.reset(); }
  // Whether the two share one list (for tests).
  bool sharedWith(const NodeList& other) const { return list_ != nullptr && list_ == other.list_; }

 private:
  std::vector<tlAttributeNode>& own() {
    if (!list_) {
      list_ = std::make_shared<std::vector<tlAttributeNode>>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<std::vector<tlAttributeNode>>(*list_);
    }
    return *list_;
  }
  std::shared_ptr<std::vector<tlAttributeNode>> list_;
};

// A node list with its compiled table.
class Graph {
 public:
  NodeList nodes;
  Table table;

  tlAttributeNode& add(float frame, float value);
  bool empty() const { return nodes.empty(); }
  // Orders the nodes by frame, ascending; nodes on the same frame keep their order.
  void sortNodes();

  // Direct evaluation at a frame in ms (base) or at an age in ms over a life in ms (over-life).
  float interpolate(int frame, const GraphFamily& family) const;
  float interpolateOverLife(int age, float life, const GraphFamily& family) const;

  void compileBase(const GraphFamily& family);
  void compileOverLife(const GraphFamily& family, float longestLife);

  // Table reads; the index is clamped to the table. A graph never compiled reads 0.
  float get(int index) const {
    const tlEmitterArray* t = table.get();
    if (t == nullptr || t->changes.empty()) return 0;
    if (index > t->lastframe) index = t->lastframe;
    if (index < 0) index = 0;
    return t->changes[static_cast<unsigned>(index)];
  }
  float getOverLife(float age, float lifetime) const;
  int lastIndex() const { return table ? table->lastframe : 0; }

 private:
  float walk(float frame, float lifeScale, const GraphFamily& family) const;
};

// The graphs of an effect or emitter. Copies share one set until one of them is changed: a running
// copy reads its source's graphs and never changes them, so it carries a pointer, not 1 KB of graphs.
// A set never written holds empty graphs.
template <std::size_t N>
class GraphSet {
 public:
  static constexpr std::size_t size() { return N; }
  const Graph& operator[](std::size_t i) const { return set_ ? (*set_)[i] : empty()[i]; }
  const Graph* begin() const { return set_ ? set_->data() : empty().data(); }
  const Graph* end() const { return begin() + N; }
  // Changing access: the set is this entity's own from here on.
  Graph& operator[](std::size_t i) { return own()[i]; }
  Graph* begin() { return own().data(); }
  Graph* end() { return own().data() + N; }
  // Whether the two share one set (for tests).
  bool sharedWith(const GraphSet& other) const { return set_ != nullptr && set_ == other.set_; }

 private:
  static const std::array<Graph, N>& empty() {
    static const std::array<Graph, N> none{};
    return none;
  }
  std::array<Graph, N>& own() {
    if (!set_) {
      set_ = std::make_shared<std::array<Graph, N>>();
    } else if (set_.use_count() > 1) {
      set_ = std::make_shared<std::array<Graph, N>>(*set_);
    }
    return *set_;
  }
  std::shared_ptr<std::array<Graph, N>> set_;
};

}  // namespace particles
