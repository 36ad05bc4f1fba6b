#pragma once
#include <optional>
#include <string>

namespace app {

// Something the player must be told (a save that cannot be read or written, a list of players that
// was rebuilt): the title screen shows each on its message page, oldest first. The same notice is
// queued once while it waits.
struct tNotice {
  std::string header;
  std::string text;
};

void tellPlayer(std::string header, std::string text);
// The oldest waiting notice, taken off the queue; nothing when none waits.
std::optional<tNotice> takeNotice();
bool noticeWaiting();
void clearNotices();

}  // namespace app
