#pragma once
#include <algorithm>
#include <functional>
#include <list>
#include <vector>

namespace platform {

// The game's stable ascending sort with a compare function that returns a positive value when its
// first argument belongs after the second. It accepts both −1/0/1 compare functions and the 1/0
// kind ("1 when the first is greater, else 0"): an element moves before another only when the
// compare function says the other is greater. Equal elements keep their order.
template <typename T, typename Compare>
void sortStableAscending(std::vector<T>& items, Compare compare) {
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return compare(b, a) > 0; });
}

template <typename T, typename Compare>
void sortStableAscending(std::list<T>& items, Compare compare) {
  items.sort([&](const T& a, const T& b) { return compare(b, a) > 0; });  // list::sort is stable
}

}  // namespace platform
