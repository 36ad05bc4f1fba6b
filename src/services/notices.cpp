#include "services/notices.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/zip_archive.h"

namespace app {
namespace {

std::deque<tNotice>& waiting() {
  static std::deque<tNotice> queue;
  return queue;
}

// A pack entry refused as damaged since the last look becomes a notice (and a line on the error
// stream): the screen that needed it plays on without it, so the player must hear of it.
void takeDamagedPackEntries() {
  for (const platform::ArchiveUrl& damaged : platform::takeDamagedArchiveEntries()) {
    const std::string text = "The game's data pack " + damaged.archive + " is damaged: its entry " + damaged.entry +
                             " cannot be read, so it is left out. Please install the game again.";
    std::fprintf(stderr, "Quillhaven: Glimmerlore: %s\n", text.c_str());
    tellPlayer("Game Data Damaged", text);
  }
}

}  // namespace

void tellPlayer(std::string header, std::string text) {
  auto& queue = waiting();
  const bool queued =
      std::any_of(queue.begin(), queue.end(), [&](const tNotice& n) { return n.header == header && n.text == text; });
  if (!queued) queue.push_back({std::move(header), std::move(text)});
}

std::optional<tNotice> takeNotice() {
  takeDamagedPackEntries();
  auto& queue = waiting();
  if (queue.empty()) return std::nullopt;
  tNotice notice = std::move(queue.front());
  queue.pop_front();
  return notice;
}

bool noticeWaiting() {
  takeDamagedPackEntries();
  return !waiting().empty();
}

void clearNotices() { waiting().clear(); }

}  // namespace app
