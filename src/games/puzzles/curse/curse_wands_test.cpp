/*
 * Drives tWands::Update directly with step flags and checks the pointer it asks for and its cast
 * flag, step by step. The fixture puts a fresh mouse pointer in place for each test that is not
 * skipped, and removes it before the base teardown.
 */
#include "games/puzzles/curse/curse_wands.h"

#include <gtest/gtest.h>

#include "ui/mouse_pointer.h"
#include "ui/mouse_pointer_test_support.h"

namespace games {
namespace {

using Step = tWands::tStep;

// The wands set the run's pointer as they go.
class CurseWands : public ui::testing_support::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    if (!IsSkipped()) pointer_.own(std::make_unique<ui::tMousePointer>());
  }
  void TearDown() override {
    pointer_.reset();
    PackFolderTest::TearDown();
  }
  app::RunObjectOwner<ui::tMousePointer> pointer_{ui::mousePointer};
};

// The pointer over consecutive steps: (step) -> (pointer kind, glow effects, cast possible).
TEST_F(CurseWands, PointerAndCastFollowThePlayAreaAndTheReaction) {
  struct Row {
    const char* what;
    Step step;
    int pointer, effects;
    bool canCast;
  };
  // Each row follows the last one: leaving the area or going onto a button gives the arrow, and a
  // reaction drops the cast flag, so the wand loses its glow (effects 0).
  const Row rows[] = {
      {"outside", {true, false, false, false}, ui::POINTER_ARROW, 1, false},
      {"enters, nothing burning", {true, false, true, false}, ui::POINTER_WAND, 1, true},
      {"onto a HUD button", {true, true, true, false}, ui::POINTER_ARROW, 1, false},
      {"back in", {true, false, true, false}, ui::POINTER_WAND, 1, true},
      {"a reaction starts", {true, false, true, true}, ui::POINTER_WAND, 0, false},
      {"reaction over", {true, false, true, false}, ui::POINTER_WAND, 1, true},
  };
  // Built without Init, so there is no particle manager, library or text box: glow stays null and
  // only the pointer fields and the cast flag change.
  tWands w;
  w.numWands = 2;
  for (const Row& r : rows) {
    w.Update(r.step);
    EXPECT_EQ(w.pointerStatus, r.pointer) << r.what;
    EXPECT_EQ(w.pointerEffects, r.effects) << r.what;
    EXPECT_EQ(w.canCastSpell != 0, r.canCast) << r.what;
  }
}

TEST_F(CurseWands, NoChargesMeansThePlainWand) {
  tWands w;
  // With zero charges the flag stays 0, as before, but lastBorderCheck 0 still forces the
  // plain-wand branch.
  w.Update({true, false, true, false});
  EXPECT_EQ(w.pointerStatus, ui::POINTER_WAND);
  EXPECT_EQ(w.pointerEffects, 0);
  EXPECT_FALSE(w.canCastSpell);
  EXPECT_FALSE(w.glow);
}

TEST_F(CurseWands, RetrySetsTheWandAndGlowAgainWithThePointerStillInside) {
  tWands w;
  w.numWands = 1;
  w.Update({true, false, true, false});
  w.useCharge();
  w.Update({true, false, true, true});
  // The level is lost (the screen shows the arrow); the display stands still while not playing.
  w.pointerStatus = ui::POINTER_ARROW;
  w.Update({false, false, true, false});
  w.reset(1);
  // The flag is 1 both before and after this step, so only reset clearing lastBorderCheck makes
  // Update set the wand and glow again.
  w.Update({true, false, true, false});
  EXPECT_EQ(w.pointerStatus, ui::POINTER_WAND);
  EXPECT_EQ(w.pointerEffects, 1);
  EXPECT_EQ(w.numWands, 1);
}

}  // namespace
}  // namespace games
