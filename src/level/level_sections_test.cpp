/*
 * Checks tLevelSections on whole small files. Each case is read under a fixed file name and
 * flattened by describe into one string, so one comparison shows any difference in a section's
 * name, tag lines, kept lines or the stray closes. A second test checks three things: find takes
 * the first of duplicate sections; require throws tLevelFileError carrying the file, the line and
 * the bracketed tag as key; and a block given a first line numbers its lines from there.
 */
#include "level/level_sections.h"

#include <gtest/gtest.h>

namespace level {
namespace {

// A section as "NAME@open-close:line,line" for comparing whole files at once.
std::string describe(const tLevelSections& sections) {
  // Every section is written as name, open and close lines, then "number=text," per line, and ends
  // with a space. For example, "CUSTOM@2-6:3=1 1,4=' comment,5=, ".
  std::string out;
  for (const tLevelSection& s : sections.all()) {
    // closeLine prints as 0 for a section the file never closes, so "CUSTOM@1-0:" marks one that
    // runs to the end.
    out += s.name + "@" + std::to_string(s.openLine) + "-" + std::to_string(s.closeLine) + ":";
    for (const tSectionLine& line : s.lines) out += std::to_string(line.number) + "=" + line.text + ",";
    out += " ";
  }
  // Stray closes come after all sections, each as "stray@N ", in the order the reader recorded
  // them.
  for (int line : sections.strayCloses()) out += "stray@" + std::to_string(line) + " ";
  return out;
}

// The last case shows the edges of tag reading. "[]" opens nothing, "[/]" counts as a stray close,
// and "[A]x" is no tag because the line does not end at the bracket.
TEST(LevelSections, ReadsEachSectionWithItsLines) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string sections;
  } cases[] = {
      {"a good file",
       {"ITEMS:1,2,3", "[CUSTOM]", "1 1", "' comment", "", "[/CUSTOM]", "[LOCKS]", "1,2", "[/LOCKS]"},
       "CUSTOM@2-6:3=1 1,4=' comment,5=, LOCKS@7-9:8=1,2, "},
      {"tags in any case and spacing", {" [ custom ] ", "x", "[/Custom]"}, "CUSTOM@1-3:2=x, "},
      {"an unclosed section runs to the end", {"[CUSTOM]", "1", "[LOCKS]", "2"}, "CUSTOM@1-0:2=1,3=[LOCKS],4=2, "},
      {"a stray close belongs to no section", {"[/CUSTOM]", "[CUSTOM]", "1", "[/CUSTOM]"}, "CUSTOM@2-4:3=1, stray@1 "},
      {"only its own tag closes a section", {"[A]", "[/B]", "[/A]"}, "A@1-3:2=[/B], "},
      {"a key outside a section is in none", {"KEY:1", "[A]", "[/A]", "OTHER:2"}, "A@2-3: "},
      {"a duplicate section is kept twice", {"[A]", "1", "[/A]", "[A]", "2", "[/A]"}, "A@1-3:2=1, A@4-6:5=2, "},
      {"carriage returns end lines", {"[A]\r", "1 2\r", "[/A]\r"}, "A@1-3:2=1 2, "},
      {"a byte-order mark before the first tag", {"\xEF\xBB\xBF[A]", "x", "[/A]"}, "A@1-3:2=x, "},
      {"brackets that hold nothing are no tag", {"[]", "[/]", "[A]x"}, "stray@2 "},
  };
  // The file name never appears in describe's output; only errors would use it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(describe(tLevelSections(c.lines, "l.bin")), c.sections);
  }
}

TEST(LevelSections, FindTakesTheFirstAndRequireNamesTheFault) {
  const std::vector<std::string> lines = {"KEY:1", "[A]", "1", "[/A]", "[A]", "2", "[/A]", "[B]", "x"};
  const tLevelSections sections(lines, "leveldata/level4.bin");
  ASSERT_NE(sections.find("A"), nullptr);
  EXPECT_EQ(sections.find("A")->lines.at(0).text, "1");
  EXPECT_EQ(sections.find("C"), nullptr);
  // With mustClose false, require returns the unclosed [B] itself instead of throwing.
  EXPECT_EQ(&sections.require("B", "section", false), sections.find("B"));

  const struct {
    const char* name;
    const char* what;
    int line;
    const char* message;
  } faults[] = {
      {"C", "board section", 0, "leveldata/level4.bin: no [C] board section"},
      {"B", "section", 8, "leveldata/level4.bin: line 8: the [B] section has no [/B] line"},
  };
  for (const auto& f : faults) {
    try {
      sections.require(f.name, f.what);
      // Reached only when require did not throw.
      ADD_FAILURE() << f.name;
    } catch (const tLevelFileError& e) {
      EXPECT_STREQ(e.what(), f.message);
      EXPECT_EQ(e.line(), f.line);
      // The key is the bracketed tag even when no such section exists.
      EXPECT_EQ(e.key(), "[" + std::string(f.name) + "]");
      EXPECT_EQ(e.file(), "leveldata/level4.bin");
    }
  }
  // A block read from the middle of a file numbers its lines from where it starts.
  const tLevelSections block(std::span<const std::string>(lines).subspan(4), "", 5);
  EXPECT_EQ(block.all().at(0).openLine, 5);
  // With an empty file name, what() drops the "file: " prefix and starts at the line part.
  EXPECT_EQ(tLevelFileError("", 9, "K", "bad").what(), std::string("line 9: bad"));
}

}  // namespace
}  // namespace level
