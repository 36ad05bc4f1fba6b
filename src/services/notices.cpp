#include "services/notices.h"

#include <algorithm>
#include <deque>

namespace app {
namespace {

std::deque<tNotice>& waiting() {
  static std::deque<tNotice> queue;
  return queue;
}

}  // namespace

void tellPlayer(std::string header, std::string text) {
  auto& queue = waiting();
  const bool queued =
      std::any_of(queue.begin(), queue.end(), [&](const tNotice& n) { return n.header == header && n.text == text; });
  if (!queued) queue.push_back({std::move(header), std::move(text)});
}

std::optional<tNotice> takeNotice() {
  auto& queue = waiting();
  if (queue.empty()) return std::nullopt;
  tNotice notice = std::move(queue.front());
  queue.pop_front();
  return notice;
}

bool noticeWaiting() { return !waiting().empty(); }

void clearNotices() { waiting().clear(); }

}  // namespace app
