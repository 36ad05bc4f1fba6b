#pragma once

// The retry snapshot of a level's start. A level kind with a store makes it from its controller
// (`games::tLevelFrame::makeStore`); the level frame asks for it when play starts, once the kind has
// set its level up (set-up, then its `startPlay`), and the store takes its snapshot then, in its
// constructor. Try Again calls `Reset`, which puts the running level back to that start (restarting
// the level's services as the kind requires).
class tStore {
 public:
  virtual ~tStore() = default;
  virtual void Reset() = 0;
};
