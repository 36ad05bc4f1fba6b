// Ogg Vorbis sounds: decoded whole, and streamed as music is (read to the end, rewound, read again).
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::decodeVorbis({data, size});
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(fuzz::bytesOf(data, size));
  auto stream = platform::VorbisStream::open(shared);
  if (!stream) return 0;
  std::vector<float> buffer(4096 * static_cast<std::size_t>(stream->channels()));
  for (int pass = 0; pass < 2; ++pass) {
    while (stream->read(buffer.data(), 4096) > 0) {
    }
    if (!stream->rewind()) break;
  }
  return 0;
}
