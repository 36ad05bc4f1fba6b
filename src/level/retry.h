#pragma once

// The retry snapshot of a level's start. A level kind with a store names its maker in its row
// (`games::LevelKind::store`); the level frame makes the store when play starts, which takes its
// snapshot then (`backup`), and calls `Reset` on Try Again to put the running level back to its
// start (restarting the level's services as the kind requires).
class tStore {
 public:
  virtual ~tStore() = default;
  virtual void backup() = 0;
  virtual void Reset() = 0;
};
