#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace level {

// A level file that cannot be played. `what()` reads "file: line N: message", without the line
// part when no line applies and without the file part when the reader was given no name. `key`
// is the key or section tag ("[CUSTOM]") the fault is about, "" when none. `clash` is the declared
// clash (tClash::id) whose check refused the file, -1 for any other refusal.
class tLevelFileError : public std::runtime_error {
 public:
  tLevelFileError(std::string file, int line, std::string key, std::string message, int clash = -1);

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& key() const { return key_; }
  const std::string& message() const { return message_; }
  int clash() const { return clash_; }
  // "line N: message", or the message alone when no line applies.
  std::string located() const;

 private:
  std::string file_;
  int line_ = 0;
  std::string key_;
  std::string message_;
  int clash_ = -1;
};

// Why a level is refused for a value its key's range allows: two values of the file that clash. Such
// a refusal names the lines of both values and gives one of these reasons, the only ones a value
// the game can read is refused for.
enum class tRefusal { Crash, Hang, Memory, Overflow, WonBeforePlay, NoWayOn };
inline constexpr std::array<std::string_view, 6> kRefusalReasons{
    "the game would crash",
    "the game would hang",
    "the game would run out of memory",
    "a number would overflow",
    "the level would be won before the player acts",
    "the player would have no way on",
};
constexpr std::string_view refusalReason(tRefusal why) { return kRefusalReasons[static_cast<std::size_t>(why)]; }

// A pair of values a check refuses together, declared beside the check: the value of `key`
// refused for the value of `with` (a key, or a section's tag such as "[CUSTOM]"), for `why`. A
// refusal of a value within its range that no declaration gives is a fault the key walk reports.
struct tClash {
  std::string_view key;
  std::string_view with;
  tRefusal why;
  int id = -1;  // its place among the declared clashes
  // The refusal's closing words: the reason.
  std::string_view reason() const { return refusalReason(why); }
  // `text` followed by the reason: the problem its check refuses a file with. A tLevelFileError
  // made from that very problem (tLevelParameters::error) carries this clash.
  std::string refusal(std::string_view text) const;
};

// Adds `clash` to the declared clashes and gives it back with its id; declared once, at start-up,
// beside the check that refuses it:
//   const level::tClash kStartOffTheBoard = level::declareClash({"STARTX", "WIDTH", level::tRefusal::Crash});
tClash declareClash(tClash clash);
// The id of the clash whose refusal() gave `problem` last, -1 when none did; the mark is taken.
int takeClashOf(std::string_view problem);
// Every clash declared so far.
const std::vector<tClash>& declaredClashes();

// The tag a line holds: the line with every character below 33 (and a leading byte-order mark)
// removed and upper-cased when that reads "[" ... "]" with something between ("  [custom] " gives
// "[CUSTOM]"); "" otherwise.
std::string sectionTag(std::string_view line);

// One line of a section: its text without a line end, and its 1-based line in the file.
struct tSectionLine {
  int number = 0;
  std::string text;
};

// One "[NAME]" ... "[/NAME]" section: every line between the tags as written, comments and blank
// lines included.
struct tLevelSection {
  std::string name;   // upper case, without the brackets
  int openLine = 0;   // line of "[NAME]"
  int closeLine = 0;  // line of "[/NAME]"; 0 when the file ends first
  std::vector<tSectionLine> lines;

  bool closed() const { return closeLine > 0; }
  std::string tag() const { return "[" + name + "]"; }
  std::string closeTag() const { return "[/" + name + "]"; }
};

// The bracketed sections of a level file, read in one pass. Outside a section, "[NAME]" opens one
// and every other line (the level's keys, a stray "[/NAME]") belongs to none; inside, only its own
// "[/NAME]" closes it and every other line, tags included, is one of its lines. A section the file
// does not close runs to the end of the lines. A name given twice makes two sections; `find` takes
// the first, as the kinds always did. A UTF-8 byte-order mark before the first line and a carriage
// return ending a line are not part of the text.
class tLevelSections {
 public:
  // `file` names the file in errors; `firstLine` is the file line of `lines[0]`. `part` names the
  // part of the file the lines are, when they are one ("[LEVEL3]"): every error ends " in [LEVEL3]".
  tLevelSections(std::span<const std::string> lines, std::string file, int firstLine = 1, std::string part = {});

  const std::string& file() const { return file_; }
  const std::vector<tLevelSection>& all() const { return sections_; }
  // The 1-based lines of closing tags that close no section.
  const std::vector<int>& strayCloses() const { return strayCloses_; }

  // The first section named `name` (upper case), or nullptr.
  const tLevelSection* find(std::string_view name) const;
  // The first section named `name`. Throws "no [NAME] <what>" when there is none and, when
  // `mustClose`, "the [NAME] section has no [/NAME] line" at its opening line when it is not closed.
  const tLevelSection& require(std::string_view name, std::string_view what = "section", bool mustClose = true) const;

  // Throws the file's error about `key` at `line` (0: no line).
  [[noreturn]] void fail(int line, std::string key, std::string message) const;

 private:
  std::string file_;
  std::string part_;
  std::vector<tLevelSection> sections_;
  std::vector<int> strayCloses_;
};

}  // namespace level
