#pragma once
#include <functional>
#include <utility>

#include "services/screens.h"

namespace app::testing_support {

// A screen of any kind whose Play calls `onPlay` (when given) and returns `result` at once.
template <typename Base>
class FakeScreen : public Base {
 public:
  FakeScreen(int result, std::function<void()> onPlay) : result_(result), onPlay_(std::move(onPlay)) {}
  int Play() override {
    if (onPlay_) onPlay_();
    return result_;
  }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }

 private:
  int result_;
  std::function<void()> onPlay_;
};

// A level screen that reports its outcome at once.
class FakeLevel : public FakeScreen<tLevelScreen> {
 public:
  using FakeScreen::FakeScreen;
  void abortGame() override {}
  int hudPage() const override { return 0; }
};

}  // namespace app::testing_support
