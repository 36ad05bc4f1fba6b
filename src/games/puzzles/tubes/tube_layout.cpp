/*
 * Turns the tubes level-file sections into checked values: the [CUSTOM] rows become a tTubeLayout,
 * layout characters map to piece kinds and rotations, and comma-separated data lines become rows
 * of integers with their file line numbers. A line starting with an apostrophe is a comment and is
 * skipped everywhere. A blank line is skipped only as a data line, so a blank row still counts
 * toward the layout's height. checkLocksOnPieces builds its own tLevelSections from raw lines and
 * then uses the other helpers in turn, with file.fail ending the check at the first bad lock.
 */
#include "games/puzzles/tubes/tube_layout.h"

#include "games/puzzles/tubes/tube_grid.h"
#include "platform/text.h"

namespace tubes {

namespace {

std::string withoutSpaces(std::string_view line) {
  std::string out;
  for (char c : line)
    if (c != ' ') out += c;
  return out;
}

bool isComment(std::string_view line) { return !line.empty() && line.front() == '\''; }

bool isDataLine(std::string_view line) { return !isComment(line) && !platform::trimText(line).empty(); }

}  // namespace

const level::tLevelSection* closedOrNone(const level::tLevelSections& file, std::string_view name) {
  // require is reached only for a section the file has, so an absent section gives nullptr instead
  // of failing, while a present one still goes through require's checks.
  return file.find(name) ? &file.require(name) : nullptr;
}

std::vector<int> dataLineNumbers(const level::tLevelSection* section) {
  std::vector<int> out;
  if (section)
    for (const level::tSectionLine& line : section->lines)
      if (isDataLine(line.text)) out.push_back(line.number);
  return out;
}

std::vector<std::vector<int>> tubeDataFields(const level::tLevelSections& file, const level::tLevelSection* section,
                                             std::size_t count) {
  std::vector<std::vector<int>> out;
  if (!section) return out;
  const std::string tag = section->tag();
  for (const level::tSectionLine& line : section->lines) {
    if (!isDataLine(line.text)) continue;
    std::vector<std::string> parts = platform::stringSplit(line.text, ",");
    // A line with fewer parts than count is refused here, before the loop below reads
    // parts[0..count-1]; fields past count are ignored.
    if (parts.size() < count) {
      file.fail(
          line.number, tag,
          "the " + tag + " line \"" + line.text + "\" needs " + std::to_string(count) + " numbers separated by commas");
    }
    std::vector<int>& f = out.emplace_back();
    for (std::size_t i = 0; i < count; ++i) f.push_back(platform::stringToInt(parts[i]));
  }
  return out;
}

LayoutChar layoutOf(char c) {
  switch (c) {
    // Digits 1 to 4 are the corner at its four quarter turns (3 is 270 and 4 is 180), 5 and 6 the
    // straight at 0 and 90, and 7 the crossing.
    case '1':
      return {PIECE_CORNER, 0};
    case '2':
      return {PIECE_CORNER, 90};
    case '3':
      return {PIECE_CORNER, 270};
    case '4':
      return {PIECE_CORNER, 180};
    case '5':
      return {PIECE_STRAIGHT, 0};
    case '6':
      return {PIECE_STRAIGHT, 90};
    case '7':
      return {PIECE_CROSSING, 0};
    case 'v':
    case 'V':
      return {PIECE_VAT, 0};
    case '|':
      return {PIECE_STOPPER, 0};
    case 'f':
    case 'F':
      return {PIECE_FLASK, 0};
    default:
      return {PIECE_EMPTY, 0};
  }
}

tTubeLayout readTubeLayout(const level::tLevelSections& file, const level::tLevelSection& custom) {
  tTubeLayout layout;
  for (const level::tSectionLine& line : custom.lines) {
    if (isComment(line.text)) continue;
    layout.rows.push_back(withoutSpaces(line.text));
    layout.lineNumbers.push_back(line.number);
    // The first row that still has characters once its spaces are removed sets the width; e.g.
    // rows "" and "1 5 2" give width 3.
    if (layout.width == 0) layout.width = static_cast<int>(layout.rows.back().size());
  }
  const int height = static_cast<int>(layout.rows.size());
  // Under 2 x 3 no tube lies between the feed pipe and the flasks: nothing to turn, so the level
  // would be decided without a move (as checkTubeLayout says). The largest is held at its hang
  // line (kMaxGridWidth).
  if (layout.width < 2 || height < 3 || layout.width > kMaxGridWidth || height > kMaxGridHeight) {
    file.fail(custom.openLine, "[CUSTOM]",
              "the tube layout is " + std::to_string(layout.width) + " x " + std::to_string(height) +
                  "; it must be 2 to " + std::to_string(kMaxGridWidth) + " cells wide and 3 to " +
                  std::to_string(kMaxGridHeight) + " rows high");
  }
  return layout;
}

void checkLocksOnPieces(const std::vector<std::string>& lines, std::string_view source) {
  const level::tLevelSections file(lines, std::string(source));
  const level::tLevelSection* locks = closedOrNone(file, "LOCKS");
  if (!locks) return;
  const tTubeLayout layout = readTubeLayout(file, file.require("CUSTOM", "tube layout"));
  const int height = static_cast<int>(layout.rows.size());
  const std::vector<std::vector<int>> lockLines = tubeDataFields(file, locks, 2);
  // dataLineNumbers uses the same lines and the same filter as tubeDataFields, so entry i of both
  // lists belongs to the same lock line.
  const std::vector<int> lockLineNumbers = dataLineNumbers(locks);
  for (std::size_t i = 0; i < lockLines.size(); ++i) {
    const int x = lockLines[i][0], y = lockLines[i][1];
    const std::string where = "the lock at " + std::to_string(x) + ", " + std::to_string(y);
    // Bounds are checked against the first row's width and the row count, and fail stops here, so
    // row y below is always a real row.
    if (x < 0 || y < 0 || x >= layout.width || y >= height) {
      file.fail(
          lockLineNumbers[i], "[LOCKS]",
          where + " lies outside the " + std::to_string(layout.width) + " x " + std::to_string(height) + " layout");
    }
    const std::string& row = layout.rows[static_cast<std::size_t>(y)];
    // A lock past the end of a shorter row reads as a space, which layoutOf treats as an empty
    // cell.
    const int piece = layoutOf(x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : ' ').piece;
    if (piece == PIECE_EMPTY) file.fail(lockLineNumbers[i], "[LOCKS]", where + " stands on an empty cell");
    const bool tube = piece == PIECE_STRAIGHT || piece == PIECE_CROSSING || piece == PIECE_CORNER;
    // Row 0 holds the feed pipe and the last row the flasks; e.g. in a 4 x 5 layout, a straight at
    // 2, 4 is still refused.
    if (!tube || y == 0 || y == height - 1) {
      file.fail(lockLineNumbers[i], "[LOCKS]",
                where + " stands outside the tubes between the feed pipe and the flasks");
    }
  }
}

}  // namespace tubes
