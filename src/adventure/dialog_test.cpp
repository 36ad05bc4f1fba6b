// The dialogue queue, its commands and the verb sentences, on scenes read from inline text with no
// pictures or sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/inventory.h"
#include "adventure/verb_sentences.h"
#include "audio/music_handler.h"
#include "help/help_system.h"
#include "platform/text.h"
#include "ui/fader.h"
#include "ui/gui.h"

namespace adventure {
namespace {

std::vector<std::string> lines(const std::string& text) { return platform::stringSplit(text, "\n"); }

class SceneLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    inventory = std::make_shared<tInventory>();
    inventory->loadTable(lines("4|Lantern|A brass lantern.\n9|Key|An iron key.\n12|Rope|Rope."));
    inventory->setParameters(698, 150, 3, 12, 0.3f, false, 0.25f);
  }
  void TearDown() override { inventory.reset(); }

  // A scene of `dialogue`, then `rest`; won by using the rope on the key unless `rest` says otherwise.
  std::shared_ptr<tcutScene> scene(const std::string& dialogue,
                                   const std::string& rest = "[WINACTION]\nACTION:4\n:12\n:9\n[/WINACTION]\n") {
    auto s = tcutScene::fromLines(
        lines("[DIALOG]\n" + dialogue + "[/DIALOG]\n[POSTDIALOG]\n2:Bye\n[/POSTDIALOG]\n" + rest), "test.scene");
    EXPECT_TRUE(s->loadError.empty()) << s->loadError;
    s->stringBuilder = std::make_shared<tStringBuilder>();
    s->stringBuilder->names = {{"4", "Lantern"}, {"9", "Key"}, {"1002", "Warden"}, {"205", "Gate"}};
    s->stringBuilder->descriptions = {{"205", "An old gate."}};
    s->canProcessDialog = 1;
    return s;
  }
  static std::string shown() { return tDialog::currentPhrase ? tDialog::currentPhrase->rawText : "<none>"; }
  static std::vector<int> held() {
    std::vector<int> ids;
    for (const auto& item : inventory->heldItems) ids.push_back(item->id);
    return ids;
  }
  // A bare GUI and a help system with no messages: the scene switches the inventory's buttons and
  // clears the help events as lines are spoken.
  app::RunObjectOwner<ui::tGUI> gui_{ui::gui, std::make_unique<ui::tGUI>()};
  app::RunObjectOwner<help::tHelpSystem> help_{help::helpSystem, std::make_unique<help::tHelpSystem>()};
};

TEST_F(SceneLogic, CommandsRunUnseenBeforeTheNextSpokenLineAndAClickAdvances) {
  auto s = scene("ADDITEM:4\n1:Hello\nSCENE:END\nSCENE:Later\nINVENTORY:enable\n");
  tDialog::Update(*s, false);
  EXPECT_EQ(shown(), "Hello");
  EXPECT_EQ(held(), std::vector<int>{4});
  tDialog::Update(*s, false);  // no click: the line stays
  EXPECT_EQ(shown(), "Hello");
  tDialog::Update(*s, true);
  EXPECT_EQ(shown(), "Later");  // "SCENE" with another argument is spoken
  EXPECT_EQ(tDialog::currentPhrase->characterID, "SCENE");
  EXPECT_EQ(held(), std::vector<int>{4});
  tDialog::Update(*s, true);  // the trailing command runs
  EXPECT_EQ(shown(), "<none>");
  tDialog::Update(*s, false);  // and the dialogue ends without another click
  EXPECT_EQ(tDialog::dialogueFinished, 1);
  EXPECT_EQ(s->stringBuilder->mode, VERB_LOOKAT);
  EXPECT_NE(s->highlightHelpButtonAt, -1);
}

TEST_F(SceneLogic, EachCommandChangesWhatItNamesAndOutOfRangeArgumentsChangeNothing) {
  auto s = scene("1:x\n");
  s->charsFront[0] = tCharacter::fromParams({1001, "a", 1, 1, 8, 1, 0});
  s->charsBack[1] = tCharacter::fromParams({1002, "b", 1, 1, 8, 1, 0});
  s->charExists = {1, 1};
  inventory->addItem(9, 0);
  inventory->addItem(12, 0);
  s->usedItem = 9;
  struct Case {
    std::string speaker, argument;
  };
  auto run = [&](const std::string& speaker, const std::string& argument) {
    tDialog phrase;
    phrase.characterID = speaker;
    phrase.rawText = argument;
    return phrase.doAction(*s);
  };
  for (const Case& c : std::vector<Case>{{"SETCHAR", "0"},
                                         {"SETCHAR", "3"},
                                         {"SHOWALTBACKGROUND", "0"},
                                         {"SHOWNORMALBACKGROUND", "-1"},
                                         {"SHOWCACHEDBACKGROUND", "none.png"},
                                         {"FADECHAR", "0"},
                                         {"FADECHAR", "9"},
                                         {"PLAYSOUND", "owl"},
                                         {"WEATHER", "ON"},
                                         {"REMOVEITEM", "4"},
                                         {"ADDITEM", "77"}}) {
    EXPECT_TRUE(run(c.speaker, c.argument)) << c.speaker << ":" << c.argument;
  }
  EXPECT_EQ(s->charFacing, 0);
  EXPECT_FLOAT_EQ(s->charsFront[0]->targetAlpha, 1);
  EXPECT_FALSE(s->bkgImageToDraw[0]);
  EXPECT_EQ(held(), (std::vector<int>{9, 12}));

  EXPECT_TRUE(run("setchar", "2"));
  EXPECT_EQ(s->charFacing, 1);
  EXPECT_TRUE(run("FADECHAR", "2"));
  EXPECT_FLOAT_EQ(s->charsBack[1]->targetAlpha, 0);
  s->updateCharacterAlpha();
  EXPECT_FLOAT_EQ(s->charsBack[1]->alpha, 0.99f);
  EXPECT_TRUE(run("REMOVEITEM", "-1"));  // the last winning sentence's item
  EXPECT_EQ(held(), std::vector<int>{12});
  EXPECT_TRUE(run("INVENTORY", "DISABLE"));
  EXPECT_EQ(s->stringBuilder->mode, VERB_NONE);
  EXPECT_FALSE(run("1", "Hello"));
  EXPECT_FALSE(run("SCENE", "START"));
}

// The "?" button skips what is left to say but keeps the commands, so no item is lost.
TEST_F(SceneLogic, TheHelpButtonDropsSpokenLinesButKeepsCommands) {
  auto s = scene("1:a\n2:b\nADDITEM:9\n1:c\nINVENTORY:ENABLE\n");
  tDialog::dropSpokenPhrases();
  ASSERT_EQ(tDialog::phraseQueue.size(), 2u);
  tDialog::Update(*s, false);
  tDialog::Update(*s, false);
  EXPECT_EQ(held(), std::vector<int>{9});
  EXPECT_EQ(tDialog::dialogueFinished, 1);
}

TEST(VerbSentences, AnswerListsFollowTheObjectClasses) {
  struct Row {
    int verb, a, b, list;
  };
  const std::vector<Row> rows = {
      {VERB_LOOKAT, 205, 0, 0},      {VERB_GIVE, 4, 9, 1},         {VERB_GIVE, 1002, 4, 1},
      {VERB_GIVE, 1002, 1003, 1},    {VERB_GIVE, 4, 1001, 2},      {VERB_GIVE, 4, 1002, 3},
      {VERB_ATTACK, 4, 205, 4},      {VERB_ATTACK, 1001, 4, 5},    {VERB_ATTACK, 1002, 4, 6},
      {VERB_ATTACK, 1001, 1002, 7},  {VERB_ATTACK, 1002, 1001, 8}, {VERB_ATTACK, 1002, 1002, 1},
      {VERB_ATTACK, 1002, 1003, -1}, {VERB_ATTACK, 205, 1001, 9},  {VERB_ATTACK, 205, 1002, 10},
      {VERB_USE, 1001, 4, 1},        {VERB_USE, 1002, 4, 11},      {VERB_USE, 4, 1002, 12},
      {VERB_USE, 1000, 4, -1},       {VERB_NONE, 4, 9, -1},
  };
  for (const Row& r : rows) EXPECT_EQ(refusalListFor(r.verb, r.a, r.b), r.list) << r.verb << " " << r.a << " " << r.b;
  EXPECT_EQ(refusalList(8)[1], "No.  He might hit me back.");
  EXPECT_EQ(refusalList(2)[0], "...but its already mine.");
  EXPECT_TRUE(refusalList(13).empty());
}

TEST_F(SceneLogic, SentencesAreBuiltFromClicksAndOnlyTheWinningOrderWins) {
  auto s = scene("");
  s->winAction =
      std::vector<tWinAction>{{VERB_GIVE, 4, 1002}, {VERB_GIVE, 9, 1002}};  // the file cannot name an undrawn warden
  tStringBuilder& b = *s->stringBuilder;
  inventory->addItem(4, 0);
  b.setMode(VERB_GIVE);
  b.Update(*s, -1, false);
  EXPECT_EQ(b.displayText, "Give...");
  b.Update(*s, 1002, true);  // the warden first: the wrong order
  EXPECT_EQ(b.displayText, "Give Warden");
  b.Update(*s, 4, false);
  EXPECT_EQ(b.displayText, "Give Warden to Lantern");
  b.Update(*s, 4, true);
  EXPECT_EQ(b.correctStringFound, 0);
  ASSERT_FALSE(tDialog::phraseQueue.empty());
  EXPECT_EQ(tDialog::phraseQueue.back()->characterID, "1");
  const std::string answer = tDialog::phraseQueue.back()->rawText;
  const auto r1 = refusalList(1);
  EXPECT_NE(std::find(r1.begin(), r1.end(), answer), r1.end()) << answer;
  EXPECT_EQ(b.mode, VERB_LOOKAT);  // back to Look at after every sentence
  b.Update(*s, -1, false);
  EXPECT_EQ(b.displayText, "Look at...");

  b.Update(*s, 205, true);  // Look at a hotspot: its description
  EXPECT_EQ(tDialog::phraseQueue.back()->rawText, "An old gate.");

  b.setMode(VERB_USE);
  b.Update(*s, 4, true);
  EXPECT_EQ(b.param[0], 4);  // Use waits for a second object
  b.setMode(VERB_GIVE);
  b.Update(*s, 4, true);
  b.Update(*s, 1002, true);
  EXPECT_EQ(b.correctStringFound, 1);
  EXPECT_EQ(s->usedItem, 4);
  EXPECT_EQ(s->highlightHelpButtonAt, -1);

  // The win: input is locked and the post-dialogue follows; then a click may end the scene.
  tDialog::phraseQueue.clear();
  s->Update();
  EXPECT_EQ(b.mode, VERB_NONE);
  ASSERT_EQ(tDialog::phraseQueue.size(), 1u);
  EXPECT_EQ(tDialog::sceneCanEnd, 0);
  tDialog::phraseQueue.clear();
  s->Update();
  EXPECT_EQ(tDialog::sceneCanEnd, 1);
}

TEST_F(SceneLogic, AutostartWinsOnlyWhenTheFirstWinActionIsAllZeros) {
  auto zero = scene("AUTOSTART:\n", "[WINACTION]\nACTION:0\n:0\n:0\n[/WINACTION]\n");
  tDialog::Update(*zero, false);
  EXPECT_EQ(zero->stringBuilder->correctStringFound, 1);
  auto none = scene("AUTOSTART:\n", "[WINACTION]\nACTION:2\n:4\n:0\nACTION:0\n:0\n:0\n[/WINACTION]\n");
  tDialog::Update(*none, false);
  EXPECT_EQ(none->stringBuilder->correctStringFound, 0);
}

TEST_F(SceneLogic, InventoryKeepsGainOrderAndRestoresMembership) {
  inventory->addHeldItems("9|4|9|x|150|12");
  EXPECT_EQ(held(), (std::vector<int>{9, 4, 12}));  // duplicates, junk and unknown ids dropped
  inventory->backupInventory();
  EXPECT_FALSE(inventory->addItem(9, 0));
  EXPECT_TRUE(inventory->removeItem(4));
  EXPECT_FALSE(inventory->removeItem(4));
  inventory->restoreInventory();
  EXPECT_EQ(held(), (std::vector<int>{9, 4, 12}));
  inventory->setParameters(1, 2, 3, 4, 0, true, 0.5f);
  EXPECT_EQ(inventory->showBorder, 1);
  inventory->setParameters(1, 2, 3, 4, 0, false, 0.25f);
  EXPECT_EQ(inventory->showBorder, 0);  // the cut-scene's column after the map: no frame
  EXPECT_FLOAT_EQ(inventory->scale, 0.3f);
}

// The camera-facing character stands left, the other right from behind; a slot the scene does not
// use shows nobody in either view, and the hit layer follows the same pairs.
TEST_F(SceneLogic, EachViewShowsOnlyTheSlotsTheSceneUses) {
  auto s = scene("1:x\n");
  for (int slot = 0; slot < 2; ++slot) {
    s->charsFront[slot] = tCharacter::fromParams({1001 + slot, "f", 1, 1, 8, 1, 0});
    s->charsBack[slot] = tCharacter::fromParams({1001 + slot, "b", 1, 1, 8, 1, 0});
  }
  struct Row {
    std::array<std::uint8_t, 2> exists;
    std::uint8_t view;
    std::shared_ptr<tCharacter> left, right;
  };
  const std::vector<Row> rows = {
      {{1, 1}, 0, s->charsFront[0], s->charsBack[1]}, {{1, 1}, 1, s->charsFront[1], s->charsBack[0]},
      {{0, 1}, 0, nullptr, s->charsBack[1]},          {{0, 1}, 1, s->charsFront[1], nullptr},
      {{1, 0}, 1, nullptr, s->charsBack[0]},          {{0, 0}, 0, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    s->charExists = r.exists;
    s->charFacing = r.view;
    const auto standing = s->viewCharacters();
    EXPECT_EQ(standing[0], r.left);
    EXPECT_EQ(standing[1], r.right);
  }
}

TEST_F(SceneLogic, TheEndWaitsForTheScreenFadeButNotForMusicThatDoesNotPlay) {
  auto s = scene("1:x\n");
  const auto keep = audio::musicHandler;
  audio::musicHandler = std::make_shared<audio::tMusicHandler>();
  audio::musicHandler->volume = 1;  // a track that never started: nothing will fade it
  s->FULLSCREENFADER = std::make_shared<ui::tFullScreenFader>();
  s->levelDone(app::LEVEL_COMPLETE);
  int steps = 0;
  while (s->RETURN_TO_MAP < 3 && steps < 200) {
    s->FULLSCREENFADER->update();
    s->endOfSceneChecker();
    ++steps;
  }
  EXPECT_EQ(s->RETURN_TO_MAP, 3);
  EXPECT_GE(steps, 50);  // the fade-out at 0.02 a step
  EXPECT_TRUE(s->loopDone());
  audio::musicHandler = keep;
}

TEST(SceneRefusal, ADamagedSceneFileIsRefusedAndPlaysNothing) {
  const auto s = tcutScene::fromLines({"SCENETITLE:x", "[DIALOG]", "1:unfinished"}, "5.scene");
  EXPECT_NE(s->loadError.find("[/DIALOG]"), std::string::npos);
  s->initialise();
  EXPECT_EQ(s->Play(), SCENE_NOT_LOADED);
}

// A dialogue line of control bytes (an escape sequence that would clear the terminal and retitle
// it) is refused naming the file and the line, and reaches the error stream escaped.
TEST(SceneRefusal, ALineOfControlBytesIsNamedAndShownEscaped) {
  testing::internal::CaptureStderr();
  const auto s = tcutScene::fromLines({"SCENETITLE:x", "[DIALOG]", "1:a", "\x1B[2J\x1B]0;gone\x07"}, "5.scene");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("scenes/5.scene cannot be played: line 4: the dialogue line \"\\x1B[2J\\x1B]0;gone\\x07\" "
                        "has no colon"),
            std::string::npos)
      << errors;
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](char c) { return c != '\n' && c >= 0 && c < 32; }), 0);
}

}  // namespace
}  // namespace adventure
