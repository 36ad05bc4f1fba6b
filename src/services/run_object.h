#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/fatal.h"

namespace app {

// Where one of the objects that live for the whole run (the GUI, the pointer, the loading screen, the
// pause screen, the help system, the player profiles, the level table, the best-time tables) is
// reached: `gui()` is the run's GUI. Start-up owns the object and installs it here (RunObjectOwner)
// before any screen runs, and takes it out only when the run ends, so callers use it without
// checking. Reaching one that is not installed is a fault of the program: it ends naming the object
// instead of touching memory that is not there.
template <class T>
class RunObject {
 public:
  explicit constexpr RunObject(const char* name) : name_(name) {}
  RunObject(const RunObject&) = delete;
  RunObject& operator=(const RunObject&) = delete;

  T& operator()() const {
    if (object_ == nullptr) platform::fatalError(std::string(name_) + " is used while no run has made it");
    return *object_;
  }
  bool installed() const { return object_ != nullptr; }
  // Installs `object` (or none) and returns the one installed before.
  T* install(T* object) { return std::exchange(object_, object); }

 private:
  T* object_ = nullptr;
  const char* name_;
};

// Owns the object installed in one RunObject: start-up's session holds one for each, and so do
// the tests' fixtures. Releasing it (reset, or the owner's end) first puts back what was installed
// before, then destroys the object, so nothing reaches an object being destroyed.
template <class T>
class RunObjectOwner {
 public:
  explicit RunObjectOwner(RunObject<T>& slot) : slot_(slot) {}
  RunObjectOwner(RunObject<T>& slot, std::unique_ptr<T> object) : slot_(slot) { own(std::move(object)); }
  ~RunObjectOwner() { reset(); }
  RunObjectOwner(const RunObjectOwner&) = delete;
  RunObjectOwner& operator=(const RunObjectOwner&) = delete;

  // Takes `object` (releasing the one held before) and installs it.
  T& own(std::unique_ptr<T> object) {
    reset();
    previous_ = slot_.install(object.get());
    object_ = std::move(object);
    return *object_;
  }
  void reset() {
    if (!object_) return;
    slot_.install(previous_);
    previous_ = nullptr;
    object_.reset();
  }
  T* get() const { return object_.get(); }

 private:
  RunObject<T>& slot_;
  T* previous_ = nullptr;
  std::unique_ptr<T> object_;
};

// Holds, for a session, run state reached by name that is not one object made once: a pointer that
// stays empty while the run goes on without its object (nobody signed in, no level running) or a
// record (the settings). Made, it gives the slot `start` and keeps what the slot held; when it ends
// the slot gets that back. Declared in start-up order beside the RunObjectOwners, these release the
// run's state in the reverse of that order.
template <class T>
class RunStateOwner {
 public:
  explicit RunStateOwner(T& slot, T start = T{}) : slot_(slot), previous_(std::exchange(slot, std::move(start))) {}
  ~RunStateOwner() { slot_ = std::move(previous_); }
  RunStateOwner(const RunStateOwner&) = delete;
  RunStateOwner& operator=(const RunStateOwner&) = delete;

 private:
  T& slot_;
  T previous_;
};

// Runs `release` when it ends: run state a module keeps to itself (a queue, a list of hooks),
// emptied at its place in the order.
class RunCleanup {
 public:
  explicit RunCleanup(void (*release)()) : release_(release) {}
  ~RunCleanup() { release_(); }
  RunCleanup(const RunCleanup&) = delete;
  RunCleanup& operator=(const RunCleanup&) = delete;

 private:
  void (*release_)();
};

}  // namespace app
