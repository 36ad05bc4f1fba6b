#include "services/os_services.h"

#include <gtest/gtest.h>

#include "platform/display.h"

namespace app {
namespace {

// The maximise box is switched off while a screen loads and on while it plays; a window has it
// by being resizable, and full screen has no boxes at all.
TEST(WindowBoxes, FollowTheLoadingAndPlayingSwitches) {
  platform::setHeadless(true);
  disableMaximizeBox();
  ASSERT_TRUE(platform::openDisplay(800, 600));
  EXPECT_FALSE(platform::isWindowResizable());
  enableMinMaxBoxes();
  ASSERT_TRUE(platform::openDisplay(800, 600));
  EXPECT_TRUE(platform::isWindowResizable());
  ASSERT_TRUE(platform::openDisplay(800, 600, 32));
  EXPECT_FALSE(platform::isWindowResizable());
  disableMaximizeBox();
  ASSERT_TRUE(platform::openDisplay(800, 600));
  EXPECT_FALSE(platform::isWindowResizable());
  platform::closeDisplay();
}

}  // namespace
}  // namespace app
