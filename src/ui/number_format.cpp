/*
 * Formats a signed 64-bit count with commas between groups of three digits, working on its
 * std::to_string text so INT64_MIN needs no negation.
 */
#include "ui/number_format.h"

#include <algorithm>

namespace ui {

std::string formatThousands(std::int64_t value) {
  const std::string digits = std::to_string(value);
  const std::size_t first = !digits.empty() && digits[0] == '-' ? 1 : 0;
  // Built from the right, then turned round.
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  int count = 0;
  for (std::size_t i = digits.size(); i > first; --i) {
    out.push_back(digits[i - 1]);
    // There is no comma before the leading digit. For 123456, the third digit has i - 1 = 3 and
    // gets a comma; the sixth has i - 1 = 0 and does not.
    if (++count % 3 == 0 && i - 1 > first) out.push_back(',');
  }
  if (first == 1) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace ui
