/*
 * Maps the two folder ids, the window icon and window resizing onto the platform layer, and
 * reduces a width and height to an aspect ratio.
 */
#include "services/os_services.h"

#include <memory>

#include "platform/display.h"
#include "platform/folders.h"
#include "platform/pixmap.h"

namespace app {

std::string getSpecialFolderPath(int csidl) {
  if (csidl == CSIDL_COMMON_APPDATA) return platform::commonAppDataFolder();
  if (csidl == CSIDL_LOCAL_APPDATA) return platform::localAppDataFolder();
  return "";
}

void setWindowIcon() {
  // When loadPixmap gives an empty pointer the icon call is skipped and nothing else changes.
  if (std::shared_ptr<platform::Pixmap> icon = platform::loadPixmap("quillhaven.png")) platform::setWindowIcon(*icon);
}

void disableMaximizeBox() { platform::setWindowResizable(false); }
void enableMinMaxBoxes() { platform::setWindowResizable(true); }

int GreatestCommonDivisor(int a, int b) {
  if (a <= 0 || b <= 0) return 0;
  // Worked: (1024, 768) becomes (768, 256), then (256, 0), where 0 % 256 ends the loop and 256 is
  // returned.
  while (b % a > 0) {
    const int next = a % b;  // the recursion GreatestCommonDivisor(b, a mod b), unrolled
    a = b;
    b = next;
  }
  return a;
}

std::string DesktopRatio(int width, int height) {
  const int g = GreatestCommonDivisor(width, height);
  if (g <= 0) return "";
  std::string ratio = std::to_string(width / g) + ":" + std::to_string(height / g);
  return ratio == "8:5" ? "16:10" : ratio;
}

}  // namespace app
