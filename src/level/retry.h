#pragma once

// The retry snapshot of a level's start. A level kind with a store names it in its row
// (`games::LevelOf`); the level frame makes the store from itself when play starts, which takes its
// snapshot then, in its constructor, and calls `Reset` on Try Again to put the running level back
// to its start (restarting the level's services as the kind requires).
class tStore {
 public:
  virtual ~tStore() = default;
  virtual void Reset() = 0;
};
