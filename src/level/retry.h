#pragma once
#include <functional>
#include <memory>

// The retry snapshot of a level's start. Each level kind has its own store, which takes its
// snapshot when it is made (`backup`) and puts the running level back to its start on `Reset`
// (restarting the level's services as the kind requires). The stores come with their level kinds
// and are made through the one table below.

// Game types of the level kinds, shared with their sound areas.
inline constexpr int GAMETYPE_MATCHTHREE = 1;
inline constexpr int GAMETYPE_TUBES = 2;
inline constexpr int GAMETYPE_JIGSAW = 3;
inline constexpr int GAMETYPE_GEARS = 4;
inline constexpr int GAMETYPE_SOLITAIRE = 5;
inline constexpr int GAMETYPE_PAIRS = 6;
inline constexpr int GAMETYPE_CURSE = 7;
inline constexpr int GAMETYPE_ZODIAC = 8;
inline constexpr int GAMETYPE_MIRROR = 9;

// A level kind's store.
class tStore {
 public:
  virtual ~tStore() = default;
  virtual void backup() = 0;
  virtual void Reset() = 0;
};

// Makes a kind's store (its constructor takes the snapshot of the running level).
using StoreMaker = std::function<std::shared_ptr<tStore>()>;

// The level kinds register their store's maker here (game type 1..9); a second registration for a
// type replaces the first, an empty maker removes it. False for a type outside 1..9.
bool registerLevelStore(int gameType, StoreMaker maker);

// The holder a level screen keeps in `dataStore`: one field per level kind, at most one filled.
class tLevelStore {
 public:
  std::shared_ptr<tStore> matchthree;
  std::shared_ptr<tStore> gears;
  std::shared_ptr<tStore> tubes;
  std::shared_ptr<tStore> pairs;
  std::shared_ptr<tStore> zodiac;
  std::shared_ptr<tStore> jigsaw;
  std::shared_ptr<tStore> pegs;
  std::shared_ptr<tStore> curse;
  std::shared_ptr<tStore> mirror;

  // A holder with a new store of `gameType` (which has just taken its snapshot, so the screen must
  // have built its level and be in its global); any other type, or a kind whose store is not
  // registered, gives an empty holder.
  static std::shared_ptr<tLevelStore> Init(int gameType);

  // The filled store, or none.
  std::shared_ptr<tStore> store() const;
};
