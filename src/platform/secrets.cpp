/*
 * Hands out two build-time settings, each compiled in from a build macro. Only the key is
 * range-checked at compile time.
 */
#include "platform/secrets.h"

namespace platform {

const std::string& dataArchivePassword() {
  static const std::string password = QH_ARCHIVE_PASSWORD;
  return password;
}

std::uint8_t saveScramblerKey() {
  static_assert(QH_SCRAMBLER_KEY >= 0x80 && QH_SCRAMBLER_KEY <= 0xFF,
                "the scrambler key must have its top bit set so no ASCII character becomes 0, 10 or 13");
  return static_cast<std::uint8_t>(QH_SCRAMBLER_KEY);
}

}  // namespace platform
