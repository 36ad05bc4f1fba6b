/*
 * Checks the effect loader against archives built from writer descriptions, or written entry by
 * entry with ZipWriter. goodArchive gives a valid library with one shape, a folder effect holding
 * a sub-effect, and a root effect; most tests load it unchanged or break one value of it. The
 * tests cover effect and emitter paths and defaults, case-blind entry names, refused archives and
 * their messages, emitters without a shape, the splatter clamp, name look-ups, and the number
 * readers. Several of them also run a copied effect in a particle manager to show that the loaded
 * data plays.
 */
#include <gtest/gtest.h>

#include <string>

#include "particles/effect_archive_writer.h"
#include "particles/effect_loader.h"
#include "services/user_files_test_support.h"
#include "platform/image_codec.h"
#include "platform/zip_writer.h"

namespace particles {
namespace {

// A path in a folder of the temporary folder that is removed when the tests end.
std::string tempArchive(const std::string& name) {
  // One static folder serves every test in the run, so each test picks its own archive name to
  // avoid overwriting another's file.
  static const app::testing_support::TempFolder folder;
  return folder.str() + name;
}

// The picture is transparent except for an opaque white block covering the middle half in each
// direction; for 16 x 16 that is x and y from 4 to 11.
platform::Pixmap dot(int w, int h) {
  platform::Pixmap p(w, h, 0);
  for (int y = h / 4; y < 3 * h / 4; ++y)
    for (int x = w / 4; x < 3 * w / 4; ++x) p.setPixel(x, y, 0xFFFFFFFF);
  return p;
}

// Sets life, amount, size, a fading alpha and a colour, which is enough for particles to spawn and
// be visible. The other graphs are left empty.
EmitterDescription dotsEmitter(const std::string& name) {
  EmitterDescription e;
  e.name = name;
  e.graph("LIFE", {{0, 500}})
      .graph("AMOUNT", {{0, 60}})
      .graph("BASE_SIZE_X", {{0, 16}})
      .graph("ALPHA_OVERTIME", {{0, 1}, {1, 0}})
      .graph("SCALE_X_OVERTIME", {{0, 1}})
      .graph("RED_OVERTIME", {{0, 255}})
      .graph("GREEN_OVERTIME", {{0, 200}})
      .graph("BLUE_OVERTIME", {{0, 100}});
  return e;
}

EffectDescription glowEffect(const std::string& name) {
  EffectDescription fx;
  fx.name = name;
  for (const char* g : {"AMOUNT", "LIFE", "SIZEX", "VELOCITY", "ALPHA"}) fx.graph(g, {{0, 1}});
  fx.emitters.push_back(dotsEmitter("Dot"));
  return fx;
}

// The shape's INDEX 0 matches the default shapeIndex 0 of every emitter, so all emitters get the
// dot image.
EffectArchiveDescription goodArchive() {
  EffectArchiveDescription a;
  a.shapes.push_back({"art/dot.png", 1, 16, 16, 0, dot(16, 16)});
  EffectDescription glow = glowEffect("Glow");
  EffectDescription pop = glowEffect("Pop");
  // Pop is copied into Glow's emitter, so its paths become "Sparks/Glow/Dot/Pop" and
  // "Sparks/Glow/Dot/Pop/Dot".
  glow.emitters[0].subEffects.push_back(pop);
  glow.emitters[0].set("ANGLE_TYPE", 1);
  glow.emitters[0].valueElements["ANGLE_TYPE"] = 2;  // read after the attribute, so it wins
  glow.emitters[0].set("ONE_SHOT", 1);               // an attribute with no element stays
  a.folders["Sparks"].push_back(glow);
  a.effects.push_back(glowEffect("wandglow"));
  return a;
}

// Loads goodArchive with compile set and checks shape names, paths, attribute defaults and
// STRETCH, then plays a copy of wandglow.
TEST(EffectLoader, LoadsPathsShapesAndDefaults) {
  std::string path = tempArchive("good.fx");
  EffectArchiveDescription a = goodArchive();
  ASSERT_TRUE(writeEffectArchive(path, a));
  EffectLoadError error;
  auto lib = loadEffectsLibrary(path, 1, &error);
  ASSERT_TRUE(lib) << error.message;
  EXPECT_EQ(lib->shapelist.size(), 1u);
  EXPECT_EQ(lib->shapelist[0]->name, "dot.png");
  EXPECT_GT(lib->shapelist[0]->Max_Radius, 0);

  // Look-ups ignore case, while the stored path keeps the case from the archive.
  auto glow = lib->GetEffect("sparks/GLOW");
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->path, "Sparks/Glow");
  // "Sparks/Glow/Dot" names an emitter, so GetEffect finds nothing there.
  EXPECT_EQ(lib->GetEffect("Sparks/Glow/Dot"), nullptr);
  auto dotEmitter = lib->GetEmitter("SPARKS/glow/dot");
  ASSERT_TRUE(dotEmitter);
  EXPECT_EQ(dotEmitter->angletype, 2) << "the ANGLE_TYPE element wins over the attribute";
  EXPECT_EQ(dotEmitter->oneshot, 1);
  EXPECT_EQ(dotEmitter->animationdirection, 1);
  EXPECT_TRUE(lib->GetEffect("Sparks/Glow/Dot/Pop"));
  EXPECT_TRUE(glow->GetEmitter("sparks/glow/dot/pop/dot"));
  // Absent STRETCH gets the node (0, 1); other absent graphs stay empty.
  ASSERT_EQ(glow->graph(EffectGraph::Stretch).nodes.size(), 1u);
  EXPECT_FLOAT_EQ(glow->graph(EffectGraph::Stretch).nodes[0].value, 1);
  EXPECT_TRUE(glow->graph(EffectGraph::Weight).nodes.empty());

  // A copy runs in a manager and ends by itself once killed softly.
  SetUpdateFrequency(60);
  // Twenty updates at 60 per second leave more than five particles alive. Two hundred more after
  // softkill leave no effect and no particle in the manager.
  tlParticleManager pm(100);
  auto copy = CopyEffect(lib->GetEffect("WANDGLOW"), &pm, 0);
  ASSERT_TRUE(copy);
  copy->SetPosition(400, 300);
  pm.addeffect(copy);
  for (int i = 0; i < 20; ++i) pm.Update();
  EXPECT_GT(pm.GetParticlesInUse(), 5);
  copy->softkill();
  for (int i = 0; i < 200; ++i) pm.Update();
  EXPECT_TRUE(pm.effects().empty());
  EXPECT_EQ(pm.GetParticlesInUse(), 0);
}

// The zip is written by hand with a lowercase "data.xml" and an uppercase "FLARE.PNG", while the
// URL holds backslash folders. The load still finds both entries and matches the shape by INDEX 3.
TEST(EffectLoader, EntryNamesIgnoreCaseAndUrlFolders) {
  std::string path = tempArchive("case.fx");
  EffectArchiveDescription a;
  a.shapes.push_back({"art\\shapes\\flare.png", 1, 0, 0, 3, {}});
  EmitterDescription e = dotsEmitter("d");
  e.shapeIndex = 3;
  EffectDescription fx = glowEffect("x");
  fx.emitters = {e};
  a.effects.push_back(fx);
  {
    platform::ZipWriter zip(path);
    ASSERT_TRUE(zip.addEntry("data.xml", writeEffectXml(a)));
    auto png = platform::encodePng(dot(24, 12));
    ASSERT_TRUE(zip.addEntry("FLARE.PNG", std::span<const std::uint8_t>(png)));
    ASSERT_TRUE(zip.finish());
  }
  EffectLoadError error;
  auto lib = loadEffectsLibrary(path, 1, &error);
  ASSERT_TRUE(lib) << error.message;
  // With width and height 0, the 24 x 12 picture gives one frame of its full size.
  EXPECT_EQ(lib->shapelist[0]->width, 24);  // width 0: the whole picture is one frame
  EXPECT_EQ(lib->shapelist[0]->height, 12);
  EXPECT_EQ(lib->GetEmitter("x/d")->image, lib->shapelist[0]);
}

// Each case starts from goodArchive and breaks one thing, or replaces DATA.XML outright. Every
// case must fail as Invalid, with a message naming the archive path and the expected reason.
TEST(EffectLoader, DamagedArchivesAreRefusedWithTheirName) {
  struct Case {
    const char* name;
    std::function<void(EffectArchiveDescription&)> damage;
    std::string rawXml;  // replaces DATA.XML when set
    const char* expect;
  };
  const Case cases[] = {
      {"notxml", {}, "<EFFECTS><SHAPES>", "Not a valid effects library"},
      {"root", {}, "<LIBRARY/>", "Not a valid effects file"},
      {"layer", [](auto& a) { a.effects[0].emitters[0].set("LAYER", 12); }, "", "layer 12"},
      {"frames0", [](auto& a) { a.shapes[0].frames = 0; }, "", "no frames"},
      {"size0",
       [](auto& a) {
         a.shapes[0].width = 16;
         a.shapes[0].height = 0.5f;
       },
       "", "frame size"},
      {"toolarge", [](auto& a) { a.shapes[0].frames = 2; }, "", "do not fit"},
      // Enough pixels for two 16 x 10 frames, but the second row runs past the bottom of a 20 x 16 picture.
      {"rows", [](auto& a) { a.shapes[0] = {"tall.png", 2, 16, 10, 0, dot(20, 16)}; }, "", "do not fit"},
      {"manyframes", [](auto& a) { a.shapes[0].frames = 1 << 24; }, "", "too many frames"},
      {"missingpng", [](auto& a) { a.shapes[0].picture = {}; }, "", "missing"},
  };
  for (const auto& c : cases) {
    std::string path = tempArchive(std::string(c.name) + ".fx");
    EffectArchiveDescription a = goodArchive();
    if (c.damage) c.damage(a);
    // Cases with rawXml bypass the writer, so DATA.XML holds exactly that text and there are no
    // pictures.
    if (c.rawXml.empty()) {
      ASSERT_TRUE(writeEffectArchive(path, a));
    } else {
      platform::ZipWriter zip(path);
      ASSERT_TRUE(zip.addEntry("DATA.XML", c.rawXml));
      ASSERT_TRUE(zip.finish());
    }
    EffectLoadError error;
    EXPECT_FALSE(loadEffectsLibrary(path, 1, &error)) << c.name;
    EXPECT_EQ(error.failure, EffectLoadFailure::Invalid) << c.name;
    EXPECT_NE(error.message.find(path), std::string::npos) << c.name << ": " << error.message;
    EXPECT_NE(error.message.find(c.expect), std::string::npos) << c.name << ": " << error.message;
  }
  EffectLoadError error;
  // A file that does not exist is Unreadable rather than Invalid, and its message begins with
  // "Error loading effects file!".
  EXPECT_FALSE(loadEffectsLibrary(tempArchive("absent.fx"), 1, &error));
  EXPECT_EQ(error.failure, EffectLoadFailure::Unreadable);
  EXPECT_EQ(error.message.rfind("Error loading effects file!", 0), 0u);
}

// An emitter whose SHAPE_INDEX is absent or matches no shape has no image: the library loads, and
// the emitter's particles live (carrying their sub-effects); drawing skips them.
TEST(EffectLoader, AnEmitterWithoutAShapeLoadsAndItsParticlesLive) {
  // The same archive is loaded twice: once with no SHAPE_INDEX element and once with SHAPE_INDEX
  // 9, which no shape has. Both must load with an imageless emitter whose particles still spawn.
  for (const bool written : {false, true}) {
    SCOPED_TRACE(written ? "SHAPE_INDEX 9, no such shape" : "no SHAPE_INDEX");
    std::string path = tempArchive(written ? "badindex.fx" : "noshape.fx");
    EffectArchiveDescription a = goodArchive();
    a.effects[0].emitters[0].writeShapeIndex = written;
    a.effects[0].emitters[0].shapeIndex = 9;
    ASSERT_TRUE(writeEffectArchive(path, a));
    EffectLoadError error;
    auto lib = loadEffectsLibrary(path, 1, &error);
    ASSERT_TRUE(lib) << error.message;
    EXPECT_FALSE(lib->GetEmitter("wandglow/dot")->image);
    SetUpdateFrequency(60);
    tlParticleManager pm(50);
    pm.addeffect(CopyEffect(lib->GetEffect("wandglow"), &pm, 0));
    for (int i = 0; i < 5; ++i) pm.Update();
    EXPECT_GT(pm.GetParticlesInUse(), 0);
  }
}

// Node values 1e30, -4 and 12 are expected to read back as 2000, 0 and 12, the bounds of the
// splatter family, and the effect must still spawn.
TEST(EffectLoader, SplatterBeyondItsRangeIsHeldAtTheBound) {
  std::string path = tempArchive("splatter.fx");
  EffectArchiveDescription a = goodArchive();
  a.effects[0].emitters[0].graph("SPLATTER", {{0, 1e30f}, {500, -4}, {1000, 12}});
  ASSERT_TRUE(writeEffectArchive(path, a));
  EffectLoadError error;
  auto lib = loadEffectsLibrary(path, 1, &error);
  ASSERT_TRUE(lib) << error.message;
  const auto& nodes = lib->GetEmitter("wandglow/dot")->graph(EmitterGraph::Splatter).nodes;
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_FLOAT_EQ(nodes[0].value, 2000);
  EXPECT_FLOAT_EQ(nodes[1].value, 0);
  EXPECT_FLOAT_EQ(nodes[2].value, 12);
  // The effect spawns (before the clamp, the first spawn never found an offset).
  SetUpdateFrequency(60);
  tlParticleManager pm(50);
  auto copy = CopyEffect(lib->GetEffect("wandglow"), &pm, 0);
  pm.addeffect(copy);
  for (int i = 0; i < 5; ++i) pm.Update();
  EXPECT_GT(pm.GetParticlesInUse(), 0);
}

// NextPowerOfTwo leaves powers of two unchanged, maps 0 to 0, and keeps 0x80000000 without
// wrapping. The name checks return 1 or 0 and ignore case, but not a partial name such as "spark".
TEST(EffectLoader, LookUpsByNameAndPowersOfTwo) {
  struct Case {
    unsigned n, expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {255, 256}, {256, 256}, {257, 512}, {0x80000000u, 0x80000000u}};
  for (const auto& c : cases) EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
  auto shape = std::make_shared<TAnimImage>();
  shape->name = "Flare.png";
  EXPECT_EQ(ShapeExists({shape}, "FLARE.PNG"), 1);
  EXPECT_EQ(ShapeExists({}, "flare.png"), 0);
  auto fx = std::make_shared<tlEffect>();
  fx->name = "Sparks";
  EXPECT_EQ(EffectNameExists({fx}, "sparks"), 1);
  EXPECT_EQ(EffectNameExists({fx}, "spark"), 0);
  auto e = std::make_shared<tlEmitter>();
  e->name = "Dot";
  EXPECT_EQ(EmitterNameExists({e}, "DOT"), 1);
}

// Each text goes through both readers. For example, "$1F" and "%101" are ints only, so they read
// as 0 for floats. "1e999" gives int 1 because the int reader stops at 'e', and float 0 because
// the value is infinite. "2.5e1" gives 2 and 25.
TEST(EffectLoader, NumberReadersTakeTheFormatsPrefixes) {
  struct Case {
    const char* text;
    int i;
    float f;
  } cases[] = {{"  42", 42, 42}, {"-7x", -7, -7}, {"$1F", 31, 0},  {"%101", 5, 0},
               {"abc", 0, 0},    {"1e999", 1, 0}, {"2.5e1", 2, 25}};
  for (const auto& c : cases) {
    std::string s = c.text;
    EXPECT_EQ(effectInt(&s), c.i) << c.text;
    EXPECT_FLOAT_EQ(effectFloat(&s), c.f) << c.text;
  }
  EXPECT_EQ(effectInt(nullptr), 0);
}

}  // namespace
}  // namespace particles
