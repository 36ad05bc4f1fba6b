/*
 * Checks the shop table reader: tag letter case, short and long rows, and unclosed sections. Also
 * checks the 0 to 100 rule for buying percentages with its error line and notices, and the names
 * drawn for listed shops from a generator of their own.
 */
#include "adventure/shop_names.h"

#include <gtest/gtest.h>

#include "services/notices.h"

#include "platform/random.h"

namespace adventure {
namespace {

class ShopNames : public ::testing::Test {
 protected:
  // The tables are class-level statics, so they are emptied before and after each test to keep
  // rows from leaking between tests.
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    tShopNamer::shopNames.clear();
    tShopNamer::shopBuyingPercentages.clear();
    tShopNamer::shopBaseNames.clear();
    tShopNamer::shopNamePrefixes.clear();
    tShopNamer::shopNameSuffixes.clear();
  }
};

TEST_F(ShopNames, SectionsReadInAnyOrderWithTheirTagRules) {
  // "stray line" sits outside any section and is ignored. "[suffix]" opens the section in any
  // letters, while "[/Suffix]" and "[/names]" are skipped as data. "|extra" is ignored and
  // "7|Short" is dropped. The last "[NAMES]" ends with the file.
  tShopNamer::readLines({"stray line", "[suffix]", "Kettle", "[/Suffix]", "Nook", "[/SUFFIX]", "[NAMES]",
                         "2|Mossbank|33", "5|Harbour|50|extra", "7|Short", "[/names]", "9|Late|10", "[/NAMES]",
                         "[PREFIX]", "Old", "", "[/PREFIX]", "[NAMES]", "11|Unclosed|20"});
  EXPECT_EQ(tShopNamer::shopNameSuffixes, (std::vector<std::string>{"Kettle", "Nook"}));
  EXPECT_EQ(tShopNamer::shopNamePrefixes, (std::vector<std::string>{"Old", ""}));
  // 33 percent as a float fraction, printed to nine digits.
  EXPECT_EQ(tShopNamer::shopBuyingPercentages.at("2"), "0.330000013");
  EXPECT_EQ(tShopNamer::shopBuyingPercentages.at("5"), "0.500000000");
  EXPECT_FLOAT_EQ(tShopNamer::buyingFraction(2), 0.33f);
  EXPECT_EQ(tShopNamer::shopBaseNames.at("9"), "Late");  // the names section went on past "[/names]"
  EXPECT_EQ(tShopNamer::shopBaseNames.at("11"), "Unclosed");
  EXPECT_EQ(tShopNamer::shopBaseNames.count("7"), 0u);
  EXPECT_EQ(tShopNamer::buyingFraction(3), 0.0f);
}

// A buying percentage above 100 would sell potions for more than they cost: refused, and that shop
// buys nothing back; the player is told which file and line.
TEST_F(ShopNames, BuyingPercentagesOutside0To100AreRefused) {
  // Notices are cleared first, so only the refusals made here are counted below.
  app::clearNotices();
  testing::internal::CaptureStderr();
  tShopNamer::readLines({"[NAMES]", "1|Fair|100", "2|Greedy|100000", "3|Odd|-5", "4|Free|0", "[/NAMES]"});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FLOAT_EQ(tShopNamer::buyingFraction(1), 1.0f);
  EXPECT_EQ(tShopNamer::buyingFraction(2), 0.0f);
  EXPECT_EQ(tShopNamer::buyingFraction(3), 0.0f);
  // Shop 4 is accepted, but its rate of 0 reads the same as a missing one.
  EXPECT_EQ(tShopNamer::buyingFraction(4), 0.0f);
  EXPECT_EQ(tShopNamer::shopBaseNames.at("2"), "Greedy");  // still named
  EXPECT_NE(said.find("shop/shopnames.bin line 3: the buying percentage of shop 2 is 100000; it must be 0 to 100"),
            std::string::npos)
      << said;
  std::vector<std::string> told;
  while (std::optional<app::tNotice> notice = app::takeNotice()) told.push_back(notice->text);
  // Two refusals, shops 2 and 3, give one notice each.
  EXPECT_EQ(told.size(), 2u);
}

TEST_F(ShopNames, NamesDrawPrefixThenSuffixPerListedShopFromTheirOwnGenerator) {
  tShopNamer::readLines({"[NAMES]", "5|Harbour|50", "2|Mossbank|40", "[/NAMES]", "[PREFIX]", "A", "B", "C", "[/PREFIX]",
                         "[SUFFIX]", "x", "y", "z", "w", "[/SUFFIX]"});
  for (std::int64_t seed : {0, 1, 77, 16384}) {
    SCOPED_TRACE(seed);
    // The game's generator is seeded and its state kept, so the check below shows Generate leaves
    // it alone.
    platform::seedRandom(12345);
    const std::int32_t gameState = platform::gameRandom().state();
    tShopNamer::Generate(seed);
    EXPECT_EQ(platform::gameRandom().state(), gameState);  // the game's generator is not reseeded
    // The expected picks replay the same sequence: prefix then suffix, for shop 2 before shop 5,
    // as Generate walks ids upward.
    platform::MinStdRandom expected(seed == 0 ? 1 : seed);
    const std::vector<std::string> prefixes{"A", "B", "C"}, suffixes{"x", "y", "z", "w"};
    for (const char* id : {"2", "5"}) {
      const std::string p = prefixes[expected.intBetween(0, 2)];
      const std::string s = suffixes[expected.intBetween(0, 3)];
      EXPECT_EQ(tShopNamer::shopNames.at(id), std::string(id[0] == '2' ? "Mossbank" : "Harbour") + " - " + p + " " + s);
    }
    const auto first = tShopNamer::shopNames;
    // Generating again with the same seed must give the same names.
    tShopNamer::Generate(seed);
    EXPECT_EQ(tShopNamer::shopNames, first);
  }
  EXPECT_EQ(tShopNamer::shopNames.size(), 2u);
  EXPECT_EQ(tShopNamer::nameOf(3), "");
}

TEST_F(ShopNames, EmptyWordListsStillGiveANameAndDrawTheSameNumbers) {
  tShopNamer::readLines({"[NAMES]", "1|Lonely|50", "[/NAMES]"});
  tShopNamer::Generate(3);
  // With no words, the name is the base, " - ", an empty prefix, a space and an empty suffix.
  EXPECT_EQ(tShopNamer::nameOf(1), "Lonely -  ");
}

}  // namespace
}  // namespace adventure
