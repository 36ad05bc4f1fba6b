#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Text helpers. Texts are 8-bit: one character per byte (codes 0 to 255, as the files store them);
// upper and lower case are those of ASCII letters. Positions given to and returned by these
// helpers are 1-based, as the game's code counts them.

// Towards zero (2.7 gives 2, −2.7 gives −2); NaN gives 0 and values beyond the int range give its
// nearest end.
int truncateToInt(double value);

// Lenient integer: leading characters below code 33 skipped, an optional sign, then "%" for binary
// or "$" for hexadecimal digits (else decimal), digits up to the first other character. No digits
// give 0 ("180.5" gives 180, "x1" gives 0). Values wrap to 32 bits ("$FFFFFFFF" gives −1).
int stringToInt(std::string_view text);

// Lenient real: leading characters below code 33 skipped, optional sign, digits with an optional
// point and fraction, an optional exponent ("e" or "E", optional sign, digits); the rest is
// ignored. 0 when the text does not begin with a number.
double stringToDouble(std::string_view text);
float stringToFloat(std::string_view text);

// Decimal text ("7", "-12"), never padded.
std::string stringFromInt(std::int64_t value);

// Eight upper-case hexadecimal digits of the 32-bit value ("0000001F").
std::string hexText(std::uint32_t value);

// Drops leading and trailing characters with codes below 33 (spaces, tabs, line ends...).
std::string trimText(std::string_view text);
std::string upperText(std::string_view text);
std::string lowerText(std::string_view text);
bool sameTextIgnoringCase(std::string_view a, std::string_view b);

// Every occurrence of `sub`, left to right, not overlapping; an empty `sub` changes nothing.
std::string replaceText(std::string_view text, std::string_view sub, std::string_view replacement);

// `count` characters from the 1-based `position` (a negative count: to the end). Positions before
// the first character or after the last are simply not there ("abc", 0, 2 gives "a").
std::string midText(std::string_view text, int position, int count = -1);
// The first or last `count` characters (all when the text is shorter; "" for count <= 0).
std::string leftText(std::string_view text, int count);
std::string rightText(std::string_view text, int count);

// The 1-based position of the first `sub` at or after `from`, or 0 when there is none.
int findText(std::string_view text, std::string_view sub, int from = 1);

// Splits at every `separator`, keeping empty pieces: "a||b" gives "a", "", "b"; "" gives one empty
// piece. An empty separator gives the whole text as one piece.
std::vector<std::string> stringSplit(std::string_view text, std::string_view separator);

// The text after the last "/" or "\" (the whole text when there is none).
std::string fileNamePart(std::string_view path);

// The text as a terminal shows it and never obeys it: each control byte (below 32, 127, and the
// C1 codes 128 to 159 written in UTF-8) and each byte that is not part of a well-formed UTF-8
// character becomes "\xNN". Text read from a file goes to the error stream only in this form, so
// an escape sequence in a file is shown, not run.
std::string printableText(std::string_view text);

}  // namespace platform
