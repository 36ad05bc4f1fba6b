#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/screen.h"
#include "ui/background_image.h"

namespace app {

struct tSplashImage {
  std::shared_ptr<ui::tBackgroundImage> IMG;
  float alpha = 0;
  std::uint8_t canFade = 0;  // 1 while the picture may still fade in
};

// The start-up pictures: those of the optional splash archive beside the program, the maker's logo,
// then a black picture that ends the sequence. Each picture fades in over the one before it and
// stays for splashDelay ticks of frameTimer; a click during that wait shows the next at once. The
// window's close request, from the first black frame on, ends the program (ui::ProgramEndRequested).
class tSplash : public tScreen {
 public:
  // The splash archive: a zip without password holding "splash1.jpg", "splash2.jpg", ...
  static constexpr std::string_view defaultArchive = "quillhaven.bin";
  // Pictures of the archive are used only at exactly this size.
  static constexpr int pictureWidth = 1024;
  static constexpr int pictureHeight = 768;

  explicit tSplash(std::string splashArchive = std::string(defaultArchive));

  std::uint8_t levelStatus = 0;
  std::vector<tSplashImage> IMG;
  int imgPtr = 0;
  int splashDelay = 50;
  int nextSplashTime = -1;  // -1 while a picture fades in
  int xPos = 0;
  int yPos = 0;
  std::uint8_t SPLASH_DONE = 0;

  // The archive's pictures (up to the first missing or of another size), the logo, black.
  void loadGraphics();
  // Shows black for two seconds (presenting frames, so the window is drawn and events flow), then
  // runs the sequence until the black picture is fully shown.
  int Play() override;
  void updateLogic() override;
  void drawScreen() override;
  bool loopDone() const override { return SPLASH_DONE == 1; }
  void showNext();

 private:
  std::string archive_;
};

}  // namespace app
