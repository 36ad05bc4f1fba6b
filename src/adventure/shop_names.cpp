/*
 * Reads the shop table file into class-level maps and word lists, then makes each shop's caption
 * from seeded draws of prefix and suffix words. Init empties every table before Load, so a second
 * start-up does not append the words twice; readLines fills base names, buying fractions and word
 * lists. Generate names only shops that already have a base name, so it must follow readLines.
 */
#include "adventure/shop_names.h"

#include <cstdio>
#include <string>

#include "services/globals.h"
#include "services/notices.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/fatal.h"

namespace adventure {

std::map<std::string, std::string> tShopNamer::shopNames;
std::map<std::string, std::string> tShopNamer::shopBuyingPercentages;
std::map<std::string, std::string> tShopNamer::shopBaseNames;
std::vector<std::string> tShopNamer::shopNamePrefixes;
std::vector<std::string> tShopNamer::shopNameSuffixes;

void tShopNamer::Init() {
  shopNames.clear();
  shopBuyingPercentages.clear();
  shopBaseNames.clear();
  shopNamePrefixes.clear();
  shopNameSuffixes.clear();
  Load();
}

// When the file cannot be read, the tables stay empty, so every shop has no caption and a buying
// fraction of 0.
void tShopNamer::Load() {
  const auto lines = platform::readTextLines(std::string(app::assetPrefix) + "shop/shopnames.bin");
  if (!lines) {
    platform::printError("Quillhaven: Glimmerlore: shop/shopnames.bin cannot be read; shops have no names.");
    return;
  }
  readLines(*lines);
}

void tShopNamer::readLines(const std::vector<std::string>& lines) {
  // The section lambda shares this cursor and leaves it on the closing tag or at the end; the
  // outer loop's increment then steps past that tag.
  std::size_t i = 0;
  // Data lines up to the exact closing tag; a closing tag in other letters is skipped.
  auto section = [&](std::string_view closing, auto take) {
    for (++i; i < lines.size() && lines[i] != closing; ++i) {
      if (platform::upperText(lines[i]) != closing) take(lines[i]);
    }
  };
  for (; i < lines.size(); ++i) {
    const std::string upper = platform::upperText(lines[i]);
    if (upper == "[NAMES]") {
      section("[/NAMES]", [&](const std::string& line) {
        const auto fields = platform::stringSplit(line, "|");
        // Fields past the third are ignored. A row with fewer than three gets neither a base name
        // nor a rate.
        if (fields.size() < 3) return;
        const float percent = platform::stringToFloat(fields[2]);
        // Above 100 a potion would sell for more than it costs: groats for nothing, without end.
        if (!(percent >= 0 && percent <= 100)) {
          const std::string why = "shop/shopnames.bin line " + std::to_string(i + 1) +
                                  ": the buying percentage of shop " + fields[0] + " is " + fields[2] +
                                  "; it must be 0 to 100";
          platform::printError("Quillhaven: Glimmerlore: %s; that shop buys nothing back.", why.c_str());
          app::tellPlayer("Shop Not Buying", why + ", so that shop buys nothing back.");
          // A refused shop keeps its base name but gets no rate entry, so buyingFraction returns 0
          // for it.
          shopBaseNames[fields[0]] = fields[1];
          return;
        }
        const float fraction = percent / 100.0f;
        char text[64];
        // Nine significant digits with '#' keep trailing zeros, e.g. 33 becomes "0.330000013" and
        // 50 becomes "0.500000000".
        std::snprintf(text, sizeof text, "%#.9g", static_cast<double>(fraction));
        shopBaseNames[fields[0]] = fields[1];
        shopBuyingPercentages[fields[0]] = text;
      });
    } else if (upper == "[PREFIX]") {
      section("[/PREFIX]", [](const std::string& line) { shopNamePrefixes.push_back(line); });
    } else if (upper == "[SUFFIX]") {
      section("[/SUFFIX]", [](const std::string& line) { shopNameSuffixes.push_back(line); });
    }
  }
}

void tShopNamer::Generate(std::int64_t seed) {
  platform::MinStdRandom random(seed);
  auto draw = [&](const std::vector<std::string>& words) -> std::string {
    // The number is drawn before the emptiness check, so an empty list still takes a draw and
    // later picks do not shift.
    const int pick = random.intBetween(0, static_cast<int>(words.size()) - 1);
    return words.empty() ? std::string() : words[static_cast<std::size_t>(pick)];
  };
  // Ids are walked in numeric order, not the map's text order, so shop 2 draws before shop 11. Ids
  // above SHOP_ID_MAX are never named.
  for (int n = 1; n <= SHOP_ID_MAX; ++n) {
    const std::string key = platform::stringFromInt(n);
    const auto base = shopBaseNames.find(key);
    if (base == shopBaseNames.end()) continue;
    const std::string prefix = draw(shopNamePrefixes);
    const std::string suffix = draw(shopNameSuffixes);
    shopNames[key] = base->second + " - " + prefix + " " + suffix;
  }
}

// The key is the id's text, so a row must spell the id exactly as stringFromInt writes it.
std::string tShopNamer::nameOf(int shopId) {
  const auto found = shopNames.find(platform::stringFromInt(shopId));
  return found == shopNames.end() ? std::string() : found->second;
}

float tShopNamer::buyingFraction(int shopId) {
  const auto found = shopBuyingPercentages.find(platform::stringFromInt(shopId));
  return found == shopBuyingPercentages.end() ? 0.0f : platform::stringToFloat(found->second);
}

}  // namespace adventure
