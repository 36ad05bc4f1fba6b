// Who is seen speaking in a scene: the side of the screen the speech bubble opens on.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/scene_files.h"

namespace adventure {
namespace {

TEST(SceneSpeakers, TheBubbleOpensOnTheSideTheSpeakerStands) {
  struct Row {
    std::array<std::uint8_t, 2> exists;
    std::array<int, 2> xpos;
    std::uint8_t view;
    int speaker;
    bool right;
  };
  const Row rows[] = {
      // The facing character on the left: its bubble opens left, the other's right, in both views.
      {{1, 1}, {140, 520}, 0, 0, false},
      {{1, 1}, {140, 520}, 0, 1, true},
      {{1, 1}, {140, 520}, 1, 1, false},
      {{1, 1}, {140, 520}, 1, 0, true},
      // The facing character on the right.
      {{1, 1}, {520, 140}, 0, 0, true},
      {{1, 1}, {520, 140}, 0, 1, false},
      {{1, 1}, {520, 140}, 1, 1, true},
      // One character, or both at one x: the facing character's bubble left, anyone else's right.
      {{1, 0}, {300, 0}, 0, 0, false},
      {{1, 0}, {300, 0}, 0, -1, true},
      {{1, 1}, {0, 0}, 0, 0, false},
      {{1, 1}, {0, 0}, 0, 1, true},
  };
  tcutScene scene;
  for (const Row& r : rows) {
    scene.charExists = r.exists;
    scene.characterXPos = r.xpos;
    scene.charFacing = r.view;
    EXPECT_EQ(tDialog::bubbleOnRight(scene, r.speaker), r.right)
        << "x " << r.xpos[0] << "/" << r.xpos[1] << ", view " << int(r.view) + 1 << ", speaker " << r.speaker + 1;
  }
}

}  // namespace
}  // namespace adventure
