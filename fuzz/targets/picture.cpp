// PNG and JPEG pictures through the game's decoder.
#include "platform/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::decodePicture({data, size});
  return 0;
}
