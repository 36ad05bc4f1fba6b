#pragma once
#include <string>

namespace app {

// The operating-system services the game uses outside its drawing and input layer, on Linux.

inline constexpr int CSIDL_LOCAL_APPDATA = 0x1C;
inline constexpr int CSIDL_COMMON_APPDATA = 0x23;

// The data folder for CSIDL_COMMON_APPDATA or CSIDL_LOCAL_APPDATA, ending in "/" (both are the
// per-user XDG data folder); "" for any other id or when no home folder can be found.
std::string getSpecialFolderPath(int csidl);

// Sets the window's icon from the picture "quillhaven.png" in the program folder; kept for every
// later display open. Without the picture the window keeps the system's icon.
void setWindowIcon();

// The window's maximise box is off while a screen loads and on while it plays. A window gets its
// minimise and maximise boxes by being resizable, so these switch that (kept for later opens; a
// full-screen display has no boxes and is left as it is). Maximising the window switches to full
// screen (the mouse pointer's maximise watch).
void disableMaximizeBox();
void enableMinMaxBoxes();

// Euclid's algorithm on the two sizes; 0 when either is 0 or less.
int GreatestCommonDivisor(int a, int b);

// The aspect ratio of a width and height reduced by their greatest common divisor, as "w:h", with
// "8:5" reported as "16:10" (1024 x 768 "4:3", 1280 x 1024 "5:4", 1440 x 900 "16:10",
// 1920 x 1080 "16:9", 1366 x 768 "683:384"). A size of 0 or less (no such monitor) gives "".
std::string DesktopRatio(int width, int height);

}  // namespace app
