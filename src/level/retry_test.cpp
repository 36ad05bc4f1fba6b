/*
 * Checks that registering a factory for each game type makes tLevelStore::Init fill exactly that
 * type's field, with store() returning it. It also checks that unknown or unregistered types give
 * an empty holder.
 */
#include "level/retry.h"

#include <gtest/gtest.h>

namespace {

class CountingStore : public tStore {
 public:
  explicit CountingStore(int* backups) : backups_(backups) { backup(); }
  void backup() override { ++*backups_; }
  void Reset() override {}

 private:
  int* backups_;
};

TEST(LevelStore, EachGameTypeFillsExactlyItsOwnField) {
  int backups = 0;
  for (int type = 1; type <= 9; ++type) {
    // The lambda captures backups by reference, so every store made by any Init adds to the one
    // counter.
    ASSERT_TRUE(registerLevelStore(type, [&backups] { return std::make_shared<CountingStore>(&backups); }));
  }
  // 0 and 10 have no row in the slot table, so registration refuses them whatever the maker.
  EXPECT_FALSE(registerLevelStore(0, nullptr));
  EXPECT_FALSE(registerLevelStore(10, nullptr));

  using Field = std::shared_ptr<tStore> tLevelStore::*;
  const std::pair<int, Field> expected[] = {
      {1, &tLevelStore::matchthree}, {2, &tLevelStore::tubes},  {3, &tLevelStore::jigsaw},
      {4, &tLevelStore::gears},      {5, &tLevelStore::pegs},   {6, &tLevelStore::pairs},
      {7, &tLevelStore::curse},      {8, &tLevelStore::zodiac}, {9, &tLevelStore::mirror},
  };
  for (const auto& [type, field] : expected) {
    auto holder = tLevelStore::Init(type);
    int filled = 0;
    for (const auto& [other, otherField] : expected) filled += ((*holder).*otherField) ? 1 : 0;
    EXPECT_EQ(filled, 1) << type;
    EXPECT_TRUE((*holder).*field) << type;
    EXPECT_EQ(holder->store(), (*holder).*field);
  }
  EXPECT_EQ(backups, 9);  // each store took its snapshot when it was made

  for (int type : {0, 10, -1}) EXPECT_FALSE(tLevelStore::Init(type)->store()) << type;

  // A kind whose store is not registered gives an empty holder.
  registerLevelStore(4, nullptr);
  // Init prints a notice for a type with no factory; capturing stderr keeps it out of the test
  // output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(tLevelStore::Init(4)->store());
  testing::internal::GetCapturedStderr();
  // The factory table is static and outlives this test, so every type is put back to having no
  // factory.
  for (int type = 1; type <= 9; ++type) registerLevelStore(type, nullptr);
}

}  // namespace
