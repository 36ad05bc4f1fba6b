/*
 * Writes each game effect archive to a temporary directory, loads it back, then runs every
 * required effect alone in its own particle manager. A counting canvas, installed for the whole
 * run, tallies the draws that would show on screen. Effects marked as ending by themselves must
 * empty their manager within the update cap, and spell effects within 120 updates. The others must
 * still be running at the cap and must empty after a soft kill.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "particles/effect_loader.h"
#include "particles/game_effects.h"

namespace particles {
namespace {

// Counts only sprites that are not nearly transparent, not nearly black and have positive scales,
// so an effect whose every draw is invisible fails the test.
struct CountingCanvas final : ParticleCanvas {
  int visible = 0;
  void drawSprite(const SpriteDraw& d) override {
    if (d.alpha > 0.05f && d.red + d.green + d.blue > 60 && d.scaleX > 0 && d.scaleY > 0) ++visible;
  }
};

// Every archive the game loads holds every effect its screens ask for; effects the screens wait on end
// by themselves (the spell build-ups within the spell manager's short idle limit), the others run until
// killed; and all of them draw something.
TEST(GameEffects, EveryArchiveHoldsItsEffectsWithTheRightLifetimes) {
  namespace fs = std::filesystem;
  // The process id keeps concurrent test processes from writing into one directory.
  fs::path dir = fs::temp_directory_path() / ("qh-game-fx-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::map<std::string, std::shared_ptr<tlEffectsLibrary>> libraries;
  for (const GameEffectArchive& archive : gameEffectArchives()) {
    std::string path = (dir / (archive.name + ".fx")).string();
    ASSERT_TRUE(writeEffectArchive(path, archive.content)) << archive.name;
    EffectLoadError error;
    libraries[archive.name] = loadEffectsLibrary(path, 1, &error);
    ASSERT_TRUE(libraries[archive.name]) << error.message;
  }
  // Twelve archives are expected, so two archives with one name, which would overwrite one map
  // entry, show up here.
  EXPECT_EQ(libraries.size(), 12u);

  CountingCanvas canvas;
  setParticleCanvas(&canvas);
  SetUpdateFrequency(60);
  for (const RequiredEffect& r : requiredGameEffects()) {
    auto library = libraries[r.archive];
    ASSERT_TRUE(library) << r.archive;
    auto source = library->GetEffect(r.effect);
    ASSERT_TRUE(source) << r.archive << "/" << r.effect;
    // Spell effects are the matchthree effects with at least one emitter whose name starts with
    // "spellcast " or "dummy", or is "shuffle", "swaptiles" or "electricbuild"; only these get the
    // idle limit and the 120-update bound.
    const bool spell = std::string(r.archive) == "matchthree" && source->emitters.size() > 0 &&
                       (std::string(r.effect).rfind("spellcast ", 0) == 0 || std::string(r.effect) == "shuffle" ||
                        std::string(r.effect).find("dummy") == 0 || std::string(r.effect) == "swaptiles" ||
                        std::string(r.effect) == "electricbuild");
    tlParticleManager pm(spell ? 100 : 200);
    pm.SetScreenSize(800, 600);
    pm.SetOrigin(400, 300, 1);
    if (spell) pm.SetIdleTimeLimit(5);
    auto fx = CopyEffect(source, &pm, 0);
    fx->SetPosition(400, 300);
    pm.addeffect(fx);
    int updates = 0;
    canvas.visible = 0;
    // The 900-update cap lets the test go on past an effect that never ends; drawing every fifth
    // update is enough to catch something visible.
    while (!pm.effects().empty() && updates < 900) {
      pm.Update();
      ++updates;
      if (updates % 5 == 0) pm.DrawParticles(1);
    }
    EXPECT_GT(canvas.visible, 0) << r.effect << " draws nothing visible";
    if (r.endsByItself) {
      EXPECT_TRUE(pm.effects().empty()) << r.effect << " never ends";
      if (spell) {
        EXPECT_LE(updates, 120) << r.effect << " holds the spell up for " << updates << " updates";
      }
    } else {
      EXPECT_FALSE(pm.effects().empty()) << r.effect << " ended by itself";
      // A soft kill must let the effect wind down to an empty manager within 600 more updates.
      fx->softkill();
      for (int i = 0; i < 600 && !pm.effects().empty(); ++i) pm.Update();
      EXPECT_TRUE(pm.effects().empty()) << r.effect << " does not end after a soft kill";
    }
  }
  setParticleCanvas(nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace particles
