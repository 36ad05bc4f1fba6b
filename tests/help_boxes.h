#pragma once
// The faerie's highlight boxes held against what the frame drew: each box that shows frames
// something drawn (a picture of the board, the candle, a widget, a panel, a text), and a message
// whose event has boxes frames at least one thing while it shows whole.
#include <string>
#include <vector>

namespace testing_support {

// A box frames something drawn when the things drawn cover this share of it, or when one thing
// lies mostly inside it. The candle's box, over the candle, is a quarter covered; over the empty
// side panel beside the clock it clips, about a tenth.
inline constexpr float kFramedShare = 0.2f;

// A fault of the message that shows whole now: what it is, with the message's id, generator and
// words and the box ("message 2 (candle) \"...\": box (689, 359, 92, 225) over nothing drawn"),
// and the measure ("(12% covered)").
struct HelpBoxFault {
  std::string what;
  std::string measure;
  int event = 0;  // the message's help event
};
std::vector<HelpBoxFault> helpBoxFaults();

}  // namespace testing_support
