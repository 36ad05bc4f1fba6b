#include "ui/number_format.h"

namespace ui {

std::string formatThousands(std::int64_t value) {
  std::string digits = std::to_string(value);
  std::string sign;
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  std::string out;
  int count = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    if (++count % 3 == 0 && i != 0) out.insert(out.begin(), ',');
  }
  return sign + out;
}

}  // namespace ui
