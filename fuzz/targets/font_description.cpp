// A bitmap font's description (.ini), cut from a small font picture.
#include <string_view>

#include "platform/pixmap.h"
#include "ui/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ui::BitmapFont font;
  font.loadFromMemory(platform::Pixmap(256, 128, 0xffffffffu),
                      std::string_view(reinterpret_cast<const char*>(data), size));
  font.StringWidth("The quick brown fox, 0123456789!");
  font.layoutText("Quillhaven \xe9\xff", 0, 1, 1);
  return 0;
}
