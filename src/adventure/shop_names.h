#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace adventure {

inline constexpr int SHOP_ID_MAX = 50;

// The shop names and buying rates of "shop/shopnames.bin", and the names made up from them for the
// signed-in player. Class-level tables, filled once at start-up and regenerated per player.
class tShopNamer {
 public:
  static std::map<std::string, std::string> shopNames;              // shop id -> caption
  static std::map<std::string, std::string> shopBuyingPercentages;  // shop id -> fraction as "%#.9g" text
  static std::map<std::string, std::string> shopBaseNames;          // shop id -> base name
  static std::vector<std::string> shopNamePrefixes;
  static std::vector<std::string> shopNameSuffixes;

  // Empties the tables and reads the file from the data archive.
  static void Init();
  static void Load();
  // Reads the file's lines: "[NAMES]" rows "id|base name|percent", "[PREFIX]" and "[SUFFIX]" word
  // lines. A section that never closes ends with the file; short names rows are skipped.
  static void readLines(const std::vector<std::string>& lines);
  // Names every listed shop 1..50 as "base - prefix suffix", drawing prefix then suffix from a
  // generator of its own seeded with `seed` (0 counts as 1); the game's generator is not touched.
  static void Generate(std::int64_t seed);

  // The caption of a shop ("" when it has none) and its buying fraction (0 when it has none).
  static std::string nameOf(int shopId);
  static float buyingFraction(int shopId);
};

}  // namespace adventure
