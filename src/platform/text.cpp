/*
 * Byte-oriented text helpers. The parsers read as much of a number as they can and return 0 or a
 * wrapped value instead of failing. Around them sit fixed-width hex and decimal formatting,
 * ASCII-only case handling, 1-based substring and search, splitting and replacing, and escaping of
 * bytes a terminal would act on. The anonymous-namespace byte tests are shared by the parsers and
 * trimming, so all of them agree on what counts as a blank. No function holds state; each reads a
 * string_view and returns a new value.
 */
#include "platform/text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// The cast to unsigned keeps bytes 128 to 255 out; as signed chars they would be negative and
// count as blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) < 33; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  return i;
}

// Only ASCII letters change, so bytes above 127 pass through untouched.
char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A non-digit gets a value above every base used (2, 10, 16), so the single `d >= base` test in
  // stringToInt ends the digits for all three. A hex letter likewise ends a decimal number.
  return 99;
}

}  // namespace

int truncateToInt(double value) {
  // NaN fails both range comparisons below, so it is caught first. The bounds come before the cast
  // because converting a double outside the int range is undefined.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);  // the conversion truncates towards zero
}

int stringToInt(std::string_view text) {
  std::size_t i = skipBlanks(text);
  bool negative = false;
  // The sign is read once, and blanks are skipped only before it, so "- 5" and "--5" both give 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  } else if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  std::uint32_t value = 0;  // unsigned: overflow wraps instead of being undefined
  for (; i < text.size(); ++i) {
    int d = digitValue(text[i]);
    if (d >= static_cast<int>(base)) break;
    // Example: "$1aG" gives 1 * 16 + 10 = 26, then stops at "G"; "%102" stops at "2" and gives 2.
    value = value * base + static_cast<std::uint32_t>(d);
  }
  // Negating in unsigned arithmetic stays defined: "-%11" gives 0u - 3, which the cast turns into
  // -3.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

double stringToDouble(std::string_view text) {
  std::size_t i = skipBlanks(text);
  // `start` moves past a sign, so the text handed to from_chars never holds one; the sign is
  // applied at the end instead.
  std::size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    start = ++i;
  }
  // Digits on both sides of the point are counted together, so ".5" and "5." are numbers, but "."
  // and "-." have none and give 0.
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  std::size_t end = i;
  // An exponent counts only when a digit follows its optional sign; otherwise `end` stays before
  // the "e", so "1e" and "1e+" read as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      end = j;
    }
  }
  std::string number(text.substr(start, end - start));
  // At least one digit was counted, so `number` is not empty and number[0] exists.
  if (number[0] == '.') number.insert(number.begin(), '0');
  double value = 0.0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars leaves `value` unchanged when out of range, so it is set here: "1e999" gives
  // infinity, "1e-999" gives 0. The character after the "e" exists because an exponent is kept
  // only with digits.
  if (result.ec == std::errc::result_out_of_range) {
    // Too large gives infinity; too small gives 0.
    bool large = number.find_first_of("eE") != std::string::npos && number[number.find_first_of("eE") + 1] != '-';
    value = large ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

float stringToFloat(std::string_view text) { return static_cast<float>(stringToDouble(text)); }

std::string stringFromInt(std::int64_t value) { return std::to_string(value); }

std::string hexText(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(8, '0');
  // Digits are filled from the right, four bits per step, so all eight places are written and
  // leading zeros stay: 0x1F gives "0000001F".
  for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return out;
}

std::string trimText(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string upperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperChar(c);
  return out;
}

std::string lowerText(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerChar(c);
  return out;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerChar(a[i]) != lowerChar(b[i])) return false;
  return true;
}

std::string replaceText(std::string_view text, std::string_view sub, std::string_view replacement) {
  // An empty `sub` would be found at `pos` every time without moving on, so the text comes back
  // unchanged.
  if (sub.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  // Each search resumes after the previous hit, so hits never overlap: "aaaa" with "aa" hits at 0
  // and 2 and gives "bb".
  for (std::size_t hit; (hit = text.find(sub, pos)) != std::string_view::npos; pos = hit + sub.size()) {
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
  }
  out.append(text.substr(pos));
  return out;
}

std::string midText(std::string_view text, int position, int count) {
  // 64-bit arithmetic keeps first + count - 1 from overflowing. Example: "abcdef", 5, 10 gives
  // last 14, clamped to 6, so "ef".
  const auto length = static_cast<std::int64_t>(text.size());
  std::int64_t first = position;  // 1-based
  std::int64_t last = count < 0 ? length : first + count - 1;
  first = std::max<std::int64_t>(first, 1);
  last = std::min(last, length);
  if (last < first) return "";
  return std::string(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

std::string leftText(std::string_view text, int count) {
  if (count <= 0) return "";
  return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

std::string rightText(std::string_view text, int count) {
  if (count <= 0) return "";
  // Clamped so that text.size() - n cannot go below zero.
  auto n = std::min(text.size(), static_cast<std::size_t>(count));
  return std::string(text.substr(text.size() - n));
}

int findText(std::string_view text, std::string_view sub, int from) {
  // A `from` below 1 searches from the start; a start past the end gives 0.
  std::size_t start = from < 1 ? 0 : static_cast<std::size_t>(from - 1);
  if (start > text.size()) return 0;
  std::size_t hit = text.find(sub, start);
  return hit == std::string_view::npos ? 0 : static_cast<int>(hit + 1);
}

std::vector<std::string> stringSplit(std::string_view text, std::string_view separator) {
  if (separator.empty()) return {std::string(text)};
  std::vector<std::string> pieces;
  std::size_t pos = 0;
  // Pieces are taken between hits, and the tail after the last hit is always added, so n
  // separators give n + 1 pieces: "|a|" gives "", "a", "".
  for (std::size_t hit; (hit = text.find(separator, pos)) != std::string_view::npos; pos = hit + separator.size())
    pieces.emplace_back(text.substr(pos, hit - pos));
  pieces.emplace_back(text.substr(pos));
  return pieces;
}

std::string fileNamePart(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = byteAt(i);
    // The length of a well-formed UTF-8 character starting here (no overlong form, surrogate or
    // C1 code); 0 for a byte that must be escaped.
    std::size_t length = lead >= 0x20 && lead < 0x7F    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // A multi-byte lead drops to 0 when the text ends early or a following byte is not of the form
    // 10xxxxxx.
    if (length > 1) {
      if (i + length > text.size()) length = 0;
      for (std::size_t k = 1; k < length; ++k) {
        if ((byteAt(i + k) & 0xC0) != 0x80) length = 0;
      }
    }
    if (length > 1) {
      // The second byte rules out what the lead range alone allows: after C2 below A0 are the C1
      // controls, after E0 below A0 and F0 below 90 are overlong forms, after ED from A0 are
      // surrogates, and after F4 from 90 lie code points beyond Unicode.
      const unsigned char second = byteAt(i + 1);
      if ((lead == 0xC2 && second < 0xA0) || (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
          (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        length = 0;
    }
    if (length == 0) {
      constexpr char kHex[] = "0123456789ABCDEF";
      // Only the lead byte is escaped, and the scan moves one byte on, so each following byte is
      // judged afresh; a stray continuation byte gets its own "\xNN".
      out += "\\x";
      out += kHex[lead >> 4];
      out += kHex[lead & 15];
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace platform
