#include "ui/name_entry.h"

#include <gtest/gtest.h>

#include "services/string_encryptor.h"
#include "ui/bitmap_font.h"
#include "ui/gui_test_support.h"
#include "ui/menu_pages.h"

namespace ui {
namespace {

using testing_support::GuiFixture;

class NameEntry : public GuiFixture {
 protected:
  // Types the text, one character per step, then presses Enter when asked.
  void type(const std::string& text, bool enter) {
    platform::injectText(text);
    deliver();
    for (std::size_t i = 0; i < text.size() + 1; ++i) gui().update();
    if (!enter) return;
    platform::injectKey(platform::Key::Enter, true);
    platform::injectKey(platform::Key::Enter, false);
    deliver();
    gui().update();
  }
  tGUIKeyHandler& handler() { return *gui().KEYHANDLER_NEWPLAYER; }
  std::shared_ptr<tGUITextBox> message() { return gui().textbox.find(GADGET_NAME_MESSAGE, true); }
};

TEST_F(NameEntry, TypingKeepsTheAllowedCharactersUpToTwelve) {
  struct Case {
    std::string typed;
    std::string txt;
  };
  for (const Case& c : {Case{"Bob!", "Bob"}, Case{"ABCDEFGHIJKLM", "ABCDEFGHIJKL"}, Case{"a\b\b", ""},
                        Case{" Ann-2.x_~ ", " Ann-2.x_ "},
                        // Typed text is UTF-8; names keep the Latin-1 letters, not other signs.
                        Case{"Caf\xC3\xA9 \xC3\x98y\xC3\x97\xC2\xA9", "Caf\xE9 \xD8y"}}) {
    SCOPED_TRACE(c.typed);
    gui().menupage[PAGE_NEWPLAYER].show(true, true, false, true);
    type(c.typed, false);
    EXPECT_EQ(handler().txt, c.txt);
    EXPECT_EQ(gui().textbox.find(GADGET_NAME_ENTRY, true)->text, c.txt + "~");
  }
}

TEST_F(NameEntry, EnterCreatesTheProfileOrSaysWhyNot) {
  addProfiles({"bob"});
  gui().menupage[PAGE_NEWPLAYER].show(true, true, false, true);
  type("   ", true);  // blank: nothing at all
  EXPECT_EQ(message()->visible, 0);
  EXPECT_EQ(sound->count(GuiSound::Error), 0);
  EXPECT_EQ(app::playerProfiles().list.size(), 1u);

  type("\b\b\bBOB", true);  // taken in another case: the name as typed
  EXPECT_EQ(message()->visible, 1);
  EXPECT_EQ(message()->text, "Name 'BOB' already exists!");
  EXPECT_EQ(sound->count(GuiSound::Error), 1);
  type("\b", false);  // editing hides the message
  EXPECT_EQ(message()->visible, 0);
  EXPECT_EQ(handler().txt, "BO");

  type("\b\b Cy ", true);
  ASSERT_EQ(app::playerProfiles().list.size(), 2u);
  EXPECT_EQ(app::playerProfiles().list[1].name, "Cy");  // stored trimmed
  ASSERT_TRUE(app::currentPlayer);
  EXPECT_EQ(app::currentPlayer->name, "Cy");
  EXPECT_EQ(handler().active, 0);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_TITLE);
}

// Accented names are kept through the profile store and shown by every font; a letter the save
// scrambler would turn into a line break or a zero is refused, and the player is told.
TEST_F(NameEntry, AccentedNamesAreKeptAndUnstorableLettersRefused) {
  for (char c : tGUIKeyHandler::kNameChars) {
    if (c == ' ') continue;
    const auto code = static_cast<std::uint8_t>(c);
    EXPECT_TRUE(gothFont.hasGlyph(code) && scoreFont.hasGlyph(code) && scrollFont.hasGlyph(code)) << int{code};
  }

  gui().menupage[PAGE_NEWPLAYER].show(true, true, false, true);
  type("\xC3\x89lise", true);
  ASSERT_EQ(app::playerProfiles().list.size(), 1u);
  EXPECT_EQ(app::playerProfiles().list[0].name, "\xC9lise");
  app::tPlayerProfiles reread(app::gameStats.dataFolder, app::gameStats, files_);
  ASSERT_EQ(reread.list.size(), 1u);
  EXPECT_EQ(reread.list[0].name, "\xC9lise");

  // With a key that stores "\xC9" as 0 (and "\xC3" as 10), those letters cannot be kept.
  const std::uint8_t key = app::stringEncryptor::key();
  app::stringEncryptor::setKey(0xC9);
  gui().menupage[PAGE_NEWPLAYER].show(true, true, false, true);
  type("Zo\xC3\x89\xC3\x83", false);
  app::stringEncryptor::setKey(key);
  EXPECT_EQ(handler().txt, "Zo");
  EXPECT_EQ(message()->visible, 1);
  EXPECT_EQ(message()->text, "Name 'Zo\xC3' cannot be used!");
  EXPECT_EQ(sound->count(GuiSound::Error), 2);
}

// The whole page through scripted input: typing, Backspace, Enter, then the title page greets the
// new player.
TEST_F(NameEntry, ScriptedTypingOnTheNewPlayerPage) {
  useScript(
      "2 text Wren!\n"
      "9 key Backspace\n"
      "11 text n\n"
      "14 key Return\n");
  gui().menupage[PAGE_NEWPLAYER].show(true, true, true, false);
  runFrames(20);
  ASSERT_EQ(app::playerProfiles().list.size(), 1u);
  EXPECT_EQ(app::playerProfiles().list[0].name, "Wren");
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_TITLE);
  EXPECT_EQ(gui().header.find(GADGET_WELCOME)->text, "Welcome back, Wren.");
  EXPECT_EQ(gui().textbox.find(GADGET_NAME_ENTRY, true)->text, "Wren");
}

// A page shown over the new-player page takes the keys: a name typed and Enter pressed behind the
// quit page make no player, and the field keeps what it held.
TEST_F(NameEntry, TheFieldTakesNoKeysWhileAnotherPageHasTheInput) {
  useScript(
      "2 text Ann\n"
      "12 text Wren\n"
      "18 key Return\n");
  gui().menupage[PAGE_NEWPLAYER].show(true, true, true, false);
  runFrames(10);
  ASSERT_EQ(handler().txt, "Ann");
  gui().menupage[PAGE_QUIT].show(true, true, true, false);
  runFrames(14);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
  EXPECT_TRUE(app::playerProfiles().list.empty());
  EXPECT_FALSE(app::currentPlayer);
  EXPECT_EQ(handler().txt, "Ann");
}

}  // namespace
}  // namespace ui
