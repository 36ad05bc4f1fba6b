#pragma once
#include <cstdint>
#include <string>

namespace ui {

// The decimal text of a count with "," between every group of three digits: 1234567 gives
// "1,234,567", 999 gives "999". A negative value keeps its "-" in front ("-1,000").
std::string formatThousands(std::int64_t value);

}  // namespace ui
