#include "services/notices.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/zip_archive.h"
#include "platform/fatal.h"

namespace app {
namespace {

std::deque<tNotice>& waiting() {
  static std::deque<tNotice> queue;
  return queue;
}

constexpr const char* kPackDamaged = "Game Data Damaged";

// The damaged pack entries that the waiting "Game Data Damaged" notice tells of.
std::vector<platform::ArchiveUrl>& entriesInPackNotice() {
  static std::vector<platform::ArchiveUrl> entries;
  return entries;
}

std::string packDamageText(const std::vector<platform::ArchiveUrl>& entries) {
  std::vector<std::string> packs;
  for (const platform::ArchiveUrl& damaged : entries)
    if (std::find(packs.begin(), packs.end(), damaged.archive) == packs.end()) packs.push_back(damaged.archive);
  std::string named;
  for (const std::string& pack : packs) named += (named.empty() ? "" : " and ") + pack;
  const std::string reinstall = " Please install the game again.";
  if (entries.size() == 1)
    return "The game's data pack " + named + " is damaged: its entry " + entries.front().entry +
           " cannot be read, so it is left out." + reinstall;
  return std::string(packs.size() == 1 ? "The game's data pack " : "The game's data packs ") + named +
         (packs.size() == 1 ? " is" : " are") + " damaged: " + std::to_string(entries.size()) + " of " +
         (packs.size() == 1 ? "its" : "their") + " entries cannot be read, so they are left out." + reinstall;
}

// Pack entries refused as damaged since the last look, each a line on the error stream: the screen
// that needed one plays on without it, so the player must hear of it, once however many there are.
// A notice of them that still waits grows to tell of the new ones too.
void takeDamagedPackEntries() {
  const std::vector<platform::ArchiveUrl> found = platform::takeDamagedArchiveEntries();
  if (found.empty()) return;
  auto& queue = waiting();
  const auto notice =
      std::find_if(queue.begin(), queue.end(), [](const tNotice& n) { return n.header == kPackDamaged; });
  std::vector<platform::ArchiveUrl>& entries = entriesInPackNotice();
  if (notice == queue.end()) entries.clear();
  for (const platform::ArchiveUrl& damaged : found) {
    platform::printError("Quillhaven: Glimmerlore: the game's data pack %s is damaged: its entry %s cannot be read.",
                         damaged.archive.c_str(), damaged.entry.c_str());
    entries.push_back(damaged);
  }
  if (notice == queue.end()) {
    queue.push_back({kPackDamaged, packDamageText(entries)});
  } else {
    notice->text = packDamageText(entries);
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
