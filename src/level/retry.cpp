/*
 * Maps each game type to one field of tLevelStore and builds holders whose matching field carries
 * a retry store. registerLevelStore puts a factory for a type into a static table.
 * tLevelStore::Init later looks the type up, calls that factory and stores the result in the
 * type's field, so a factory must be registered before Init runs for its type. store() hands back
 * whichever field was filled.
 */
#include "level/retry.h"

#include <array>
#include <cstdio>

namespace {

// One row per game type: the holder's field for that kind.
struct StoreSlot {
  int gameType;
  const char* name;
  std::shared_ptr<tStore> tLevelStore::*field;
};

constexpr auto kStoreSlots = std::to_array<StoreSlot>({
    {GAMETYPE_MATCHTHREE, "match-three", &tLevelStore::matchthree},
    {GAMETYPE_TUBES, "tubes", &tLevelStore::tubes},
    {GAMETYPE_JIGSAW, "jigsaw", &tLevelStore::jigsaw},
    {GAMETYPE_GEARS, "gears", &tLevelStore::gears},
    {GAMETYPE_SOLITAIRE, "solitaire", &tLevelStore::pegs},
    {GAMETYPE_PAIRS, "pairs", &tLevelStore::pairs},
    {GAMETYPE_CURSE, "curse", &tLevelStore::curse},
    {GAMETYPE_ZODIAC, "zodiac", &tLevelStore::zodiac},
    {GAMETYPE_MIRROR, "mirror", &tLevelStore::mirror},
});
static_assert(kStoreSlots.size() == 9, "one row per store of tLevelStore");

std::array<StoreMaker, 10>& makers() {
  // Built on first use and shared by every caller; slots start empty and are indexed by game type,
  // which callers bound through slotOf first.
  static std::array<StoreMaker, 10> table;
  return table;
}

const StoreSlot* slotOf(int gameType) {
  for (const StoreSlot& slot : kStoreSlots)
    if (slot.gameType == gameType) return &slot;
  return nullptr;
}

}  // namespace

bool registerLevelStore(int gameType, StoreMaker maker) {
  if (!slotOf(gameType)) return false;
  makers()[static_cast<std::size_t>(gameType)] = std::move(maker);
  return true;
}

std::shared_ptr<tLevelStore> tLevelStore::Init(int gameType) {
  auto holder = std::make_shared<tLevelStore>();
  const StoreSlot* slot = slotOf(gameType);
  if (!slot) return holder;
  const StoreMaker& maker = makers()[static_cast<std::size_t>(gameType)];
  if (!maker) {
    std::fprintf(stderr, "Quillhaven: Glimmerlore: no retry store for %s levels; retry keeps the current state.\n",
                 slot->name);
    return holder;
  }
  (*holder).*(slot->field) = maker();
  return holder;
}

// Scans in table order; Init fills at most one field, so this finds the store it made.
std::shared_ptr<tStore> tLevelStore::store() const {
  for (const StoreSlot& slot : kStoreSlots)
    if (this->*(slot.field)) return this->*(slot.field);
  return nullptr;
}
