/*
 * Checks parseHarnessScript: one script covers skipped comments, the expansion of click and key
 * into timed press and release, and the order by frame; a table of malformed scripts checks each
 * error text with its line number.
 */
#include "platform/harness_script.h"

#include <gtest/gtest.h>

using platform::ScriptAction;
using Kind = ScriptAction::Kind;

TEST(HarnessScript, ExpandsCompoundActionsAndOrdersByFrame) {
  std::string error;
  auto actions = platform::parseHarnessScript(
      "# a comment\n"
      "5 shot title\n"
      "2 click 400 300\n"
      "3 key Escape\n"
      "4 text Ann Lee\n"
      "1 focus lost\n",
      &error);
  ASSERT_TRUE(actions) << error;
  std::vector<std::pair<int, Kind>> got;
  for (auto& a : *actions) got.emplace_back(a.frame, a.kind);
  // The frame-2 click leaves its Up on frame 3 ahead of that line's KeyDown, and the key's KeyUp
  // lands on frame 4 ahead of the text, because order within a frame follows the lines.
  std::vector<std::pair<int, Kind>> want = {{1, Kind::FocusLost}, {2, Kind::Move},  {2, Kind::Down}, {3, Kind::Up},
                                            {3, Kind::KeyDown},   {4, Kind::KeyUp}, {4, Kind::Text}, {5, Kind::Shot}};
  EXPECT_EQ(got, want);
  // Index 1 is the click's Move, which carries the coordinates.
  EXPECT_EQ((*actions)[1].x, 400);
  EXPECT_EQ((*actions)[6].text, "Ann Lee");
  EXPECT_EQ((*actions)[7].text, "title");
}

TEST(HarnessScript, RefusesMalformedLinesWithTheirNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"0 close\n", "line 1: expected a frame number of 1 or more, got \"0\""},
      {"1 close\nx move 1 2\n", "line 2: expected a frame number of 1 or more, got \"x\""},
      {"1 move 10\n", "line 1: move needs two coordinates"},
      {"1 down sideways\n", "line 1: unknown button \"sideways\""},
      {"1 shot ../escape\n", "line 1: a shot name is a plain file name"},
      {"1 jump\n", "line 1: unknown action \"jump\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::parseHarnessScript(c.script, &error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}
