// The story's seven characters as the pack draws them: each stands whole in its picture with its
// feet near the bottom, and each has a shape of its own, so two of them never share one outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "services/globals.h"
#include "level_pack_fixture.h"
#include "platform/pixmap.h"

namespace {

constexpr std::array<const char*, 7> kCast{"torvane", "ostvar", "grimsulk", "wisp", "maren", "tamsin", "firespirit"};

// Where the picture is more than half opaque: the figure, without soft shadows and glows.
std::vector<bool> solidOf(const platform::Pixmap& p) {
  std::vector<bool> solid(static_cast<std::size_t>(p.width()) * p.height());
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      solid[static_cast<std::size_t>(y) * p.width() + x] = (p.pixel(x, y) >> 24) >= 128;
  return solid;
}

class SceneCharacters : public LevelPackTest {};

TEST_F(SceneCharacters, EveryPoseStandsWholeInItsPicture) {
  for (const char* who : kCast) {
    for (const char* pose : {"_front", "_back"}) {
      const std::string file = std::string("scenes/characters/images/") + who + pose + ".png";
      const auto pixmap = platform::loadPixmap(app::asset(file));
      ASSERT_TRUE(pixmap && pixmap->width() == 256 && pixmap->height() == 512) << file;
      const std::vector<bool> solid = solidOf(*pixmap);
      int lowest = -1;
      for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 256; ++x) {
          if (!solid[static_cast<std::size_t>(y) * 256 + x]) continue;
          lowest = y;
          EXPECT_TRUE(x > 0 && x < 255 && y > 0) << file << " is cut by the picture's edge at " << x << "," << y;
          if (x == 0 || x == 255 || y == 0) return;
        }
      }
      EXPECT_GE(lowest, 470) << file << " does not reach down to its feet";
    }
  }
}

TEST_F(SceneCharacters, NoTwoShareOneSilhouette) {
  std::vector<std::vector<bool>> shapes;
  for (const char* who : kCast) {
    const auto pixmap = platform::loadPixmap(app::asset(std::string("scenes/characters/images/") + who + "_front.png"));
    ASSERT_TRUE(pixmap && !pixmap->empty()) << who;
    shapes.push_back(solidOf(*pixmap));
  }
  // The share of the two shapes' union that only one of them covers.
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      std::size_t either = 0, one = 0;
      for (std::size_t k = 0; k < shapes[i].size(); ++k) {
        either += shapes[i][k] || shapes[j][k];
        one += shapes[i][k] != shapes[j][k];
      }
      const double share = static_cast<double>(one) / static_cast<double>(std::max<std::size_t>(either, 1));
      EXPECT_GT(share, 0.22) << kCast[i] << " and " << kCast[j] << " share one outline";
    }
  }
}

}  // namespace
