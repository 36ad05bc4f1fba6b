#include "adventure/story_show.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/pixmap.h"
#include "services/user_files_test_support.h"
#include "ui/background_image.h"

namespace adventure {
namespace {

// Pictures whose files do not exist: the show still runs them (they draw nothing).
tImageHandler threePictures() {
  tImageHandler h(0.65f);
  h.add("missing/1.png", "one", 0, 0.1f);
  h.add("missing/2.png", "two", 75, -0.05f);
  h.add("missing/3.png", "", 0, 0);
  return h;
}

TEST(StoryPictures, EachSwitchWaitsForItsTimeAndForThePictureBeforeIt) {
  const std::vector<int> switches{7799, 13799};
  tImageHandler h = threePictures();
  h.flockAtPicture = 2;
  h.showNext();
  struct Step {
    int clockMs;
    int shown;  // imagePtr after the step
  };
  // A clock that jumps past both times still shows one picture per step, in order; the last
  // picture stays the last.
  for (const Step& s : {Step{0, 0}, Step{7799, 0}, Step{7800, 1}, Step{13799, 1}, Step{60000, 2}, Step{60000, 2}}) {
    h.Update(s.clockMs, switches);
    EXPECT_EQ(h.imagePtr, s.shown) << "at " << s.clockMs << " ms";
  }
  EXPECT_EQ(h.visible.size(), 3u);
  ASSERT_TRUE(h.flock) << "the flock comes with the title picture";
  EXPECT_EQ(h.flock->List.size(), 6u);
  for (const tBird& b : h.flock->List) {
    EXPECT_GE(b.x, 310);
    EXPECT_LE(b.x, 390);
  }
  // Birds leave past the right edge and are gone.
  for (int n = 0; n < 1200; ++n) h.flock->Update();
  EXPECT_TRUE(h.flock->List.empty());
}

TEST(StoryPictures, FadeZoomAndCaption) {
  tImageHandler h = threePictures();
  h.showNext();
  for (int n = 0; n < 50; ++n) h.Update(0, {});
  h.showNext();
  const auto& first = h.visible[0];
  const auto& second = h.visible[1];
  // 100 steps of 0.01 fall just short of 1 in single precision: the next step lands on 1.
  for (int n = 0; n < 50; ++n) h.Update(0, {});
  EXPECT_EQ(first->fadeDir, 1);
  h.Update(0, {});
  EXPECT_EQ(first->fadeDir, 0);
  EXPECT_FLOAT_EQ(first->alpha, 1);
  // The step in which a picture ends its fade, the pictures after it wait.
  const float secondBefore = second->alpha;
  const float captionBefore = second->captionY;
  h.Update(0, {});
  EXPECT_FLOAT_EQ(second->captionY, captionBefore - 0.05f);
  EXPECT_GT(second->alpha, secondBefore);
  for (int n = 0; n < 3000; ++n) h.Update(0, {});
  EXPECT_FLOAT_EQ(second->alpha, 1);
  // The first zooms in for ever; the second settles on the whole picture and stays there.
  EXPECT_NEAR(first->cornerxOffset, 310, 1);
  EXPECT_NEAR(first->corneryOffset, first->cornerxOffset * 0.75f, 1);
  EXPECT_FLOAT_EQ(second->cornerxOffset, 0);
  EXPECT_FLOAT_EQ(second->corneryOffset, 0);
  EXPECT_FLOAT_EQ(first->captionScale, 0.8f);
  EXPECT_LT(first->captionY, 500 - 150);
}

// A caption that trails off ("...") is a sentence the next picture's caption goes on with, in
// lower case; any other caption starts a sentence of its own, with a capital.
TEST(StoryPictures, ACaptionAfterOneThatTrailsOffContinuesItsSentence) {
  tIntro intro;
  intro.loadGraphics();
  tEnding ending;
  ending.loadGraphics();
  for (const tImageHandler* show : {&intro.cache, &ending.cache}) {
    std::string before = ".";
    for (const auto& picture : show->cache) {
      if (picture->caption.empty()) continue;
      const bool continues = before.ends_with("...");
      EXPECT_EQ(std::islower(static_cast<unsigned char>(picture->caption[0])) != 0, continues) << picture->caption;
      before = picture->caption;
    }
  }
}

// A 128 x 128 picture of one colour, with `odd` at its centre, saved in a folder of the temporary
// folder that is removed when the tests end.
std::string savedPicture(const std::string& name, std::uint32_t fill, std::uint32_t odd) {
  static const app::testing_support::TempFolder folder;
  platform::Pixmap p(128, 128, fill);
  p.setPixel(64, 64, odd);
  const std::string path = folder.str() + "qh_story_" + name + ".png";
  EXPECT_TRUE(platform::savePixmapPng(p, path));
  return path;
}

// Runs steps until the newest shown picture has faded in.
void fadeIn(tImageHandler& h) {
  for (int n = 0; n < 200 && h.visible.back()->fadeDir == 1; ++n) h.Update(0, {});
}

TEST(StoryPictures, PicturesLoadOneAheadAndGoOnceAnOpaquePictureCoversThem) {
  struct Case {
    const char* name;
    std::uint32_t odd;  // one pixel of the second picture
    bool firstGoes;
  };
  // A black pixel of an opaque picture is masked to transparent: the first picture shows through it.
  platform::setMaskColor(0, 0, 0);
  for (const Case& c : {Case{"opaque", 0xFF806040u, true}, Case{"transparent pixel", 0x00000000u, false},
                        Case{"masked black", 0xFF000000u, false}}) {
    SCOPED_TRACE(c.name);
    tImageHandler h(0.65f);
    h.add(savedPicture("a", 0xFF204080u, 0xFF204080u), "one", 0, 0.1f);
    h.add(savedPicture("b", 0xFF806040u, c.odd), "two", 0, 0);
    h.add(savedPicture("c", 0xFF408020u, 0xFF408020u), "", 0, 0);
    const auto first = h.cache[0], second = h.cache[1], third = h.cache[2];
    EXPECT_TRUE(first->image && first->image->img);
    EXPECT_FALSE(second->image);
    h.showNext();
    fadeIn(h);
    EXPECT_TRUE(second->image && second->image->img) << "loaded once the picture before it is in";
    EXPECT_FALSE(third->image);
    h.showNext();
    fadeIn(h);
    EXPECT_TRUE(third->image);
    EXPECT_EQ(first->image == nullptr, c.firstGoes);
    EXPECT_EQ(h.visible.size(), c.firstGoes ? 1u : 2u);
    EXPECT_EQ(h.visible.back(), second);
  }
}

}  // namespace
}  // namespace adventure
