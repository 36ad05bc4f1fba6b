// The places of the pack: every level background and scene background is a picture of its own
// place. Two places drawn from one recoloured template share their outlines, so the maps of where
// their pictures change brightness correlate strongly whatever their colours (as a place and its
// own alternate do); different places barely correlate.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "services/globals.h"
#include "level_pack_fixture.h"
#include "platform/pixmap.h"

namespace {

// A picture's outlines: the brightness change between neighbouring cells of a 64 x 48 grid,
// centred and scaled to unit length, so the dot product of two is their correlation.
using Pattern = std::vector<double>;

Pattern patternOf(const platform::Pixmap& p) {
  constexpr int kCols = 64, kRows = 48;
  std::vector<double> luma(kCols * kRows, 0.0);
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      const std::uint32_t c = p.pixel(x, y);
      luma[(y * kRows / p.height()) * kCols + x * kCols / p.width()] +=
          0.3 * ((c >> 16) & 255) + 0.59 * ((c >> 8) & 255) + 0.11 * (c & 255);
    }
  }
  Pattern edges(luma.size(), 0.0);
  for (int y = 0; y + 1 < kRows; ++y) {
    for (int x = 0; x + 1 < kCols; ++x) {
      const double here = luma[y * kCols + x];
      edges[y * kCols + x] = std::abs(luma[y * kCols + x + 1] - here) + std::abs(luma[(y + 1) * kCols + x] - here);
    }
  }
  double mean = 0;
  for (double v : edges) mean += v;
  mean /= edges.size();
  double length = 0;
  for (double& v : edges) {
    v -= mean;
    length += v * v;
  }
  length = std::sqrt(length);
  for (double& v : edges) v /= std::max(length, 1e-9);
  return edges;
}

double correlation(const Pattern& a, const Pattern& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

struct Place {
  std::string name;                // the place; its alternates share it
  std::vector<std::string> files;  // entries of the pack
};

std::vector<Place> places() {
  std::vector<Place> all;
  for (const char* level : {"glade", "bramble", "orchard", "harbour", "tides", "frost", "glacier", "town", "cloister",
                            "marsh", "raven", "ember", "castle"}) {
    all.push_back({level, {std::string("graphics/backgrounds/") + level + ".jpg"}});
  }
  const std::array<std::pair<const char*, std::vector<const char*>>, 16> scenes{{
      {"thornkeep_hall", {"", "_night"}},
      {"vellmark_road", {"", "_rain"}},
      {"ostvar_harbour", {"", "_ship"}},
      {"grimsulk_gate", {"", "_open"}},
      {"quillhaven_harbour", {"", "_dusk"}},
      {"lighthouse_lamp", {"", "_lit"}},
      {"frosted_path", {"", "_dawn"}},
      {"frostwater_falls", {"", "_vision"}},
      {"bell_tower", {"", "_ringing"}},
      {"moonlit_cloister", {"", "_glow"}},
      {"thornwood_edge", {"", "_clear"}},
      {"cursed_grove", {"", "_cleared"}},
      {"emberfall_pass", {"", "_open"}},
      {"ashen_shrine", {"", "_flare", "_dawn"}},
      {"castle_moat", {"", "_bridge"}},
      {"hall_of_mirrors", {"", "_lit"}},
  }};
  for (const auto& [base, suffixes] : scenes) {
    Place p{base, {}};
    for (const char* s : suffixes) p.files.push_back("scenes/backgrounds/" + std::string(base) + s + ".jpg");
    // The mirror level is played in the hall its scene shows.
    if (p.name == "hall_of_mirrors") p.files.push_back("graphics/backgrounds/mirrorhall.jpg");
    all.push_back(p);
  }
  return all;
}

class PlaceBackgrounds : public LevelPackTest {};

TEST_F(PlaceBackgrounds, NoTwoPlacesShareOnePicture) {
  struct Loaded {
    std::string place, file;
    Pattern pattern;
  };
  std::vector<Loaded> pictures;
  for (const Place& place : places()) {
    for (const std::string& file : place.files) {
      const auto pixmap = platform::loadPixmap(app::asset(file));
      ASSERT_TRUE(pixmap && !pixmap->empty()) << file;
      EXPECT_EQ(pixmap->width(), 1024) << file;
      EXPECT_EQ(pixmap->height(), 768) << file;
      pictures.push_back({place.name, file, patternOf(*pixmap)});
    }
  }
  ASSERT_EQ(pictures.size(), 14u + 33u);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    for (std::size_t j = i + 1; j < pictures.size(); ++j) {
      if (pictures[i].place == pictures[j].place) continue;
      EXPECT_LT(correlation(pictures[i].pattern, pictures[j].pattern), 0.6)
          << pictures[i].file << " and " << pictures[j].file << " look like one place";
    }
  }
}

}  // namespace
