/*
 * Reads and writes the game's little-endian binary and text files through in-memory buffers. A
 * ReadStream holds a whole file or archive entry loaded by loadFileIntoMemory and reads fields
 * from a cursor; a short read gives zeros and a sticky failed flag. readTextLines splits a whole
 * file with readLine. A WriteStream only appends to a buffer until close() hands it to
 * writeFileAtomically once, so streamOpenWrite checks the target folder up front.
 */
#include "platform/stream.h"

#include <unistd.h>

#include <bit>
#include <cstring>

#include "platform/file_system.h"
#include "platform/files.h"

namespace platform {
namespace {

// Builds the value in the unsigned type so shifts never touch a sign bit, then casts back: bytes
// FE FF FF FF give 0xFFFFFFFE, which is -2 as int32_t.
template <typename T>
T fromLittleEndian(const std::uint8_t* bytes) {
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  return static_cast<T>(value);
}

// Low byte first: -300 as int16_t is 0xFED4 and is written as D4 FE.
template <typename T>
void appendLittleEndian(std::vector<std::uint8_t>& out, T value) {
  using U = std::make_unsigned_t<T>;
  U bits = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

}  // namespace

// An out-of-range seek parks the cursor at the end but does not set failed_.
bool ReadStream::seek(std::size_t position) {
  if (position > bytes_.size()) {
    pos_ = bytes_.size();
    return false;
  }
  pos_ = position;
  return true;
}

bool ReadStream::take(void* out, std::size_t count) {
  // Comparing count with remaining() avoids overflowing pos_ + count. On a short read the whole
  // destination is zeroed and the cursor jumps to the end, so later reads also return 0.
  if (count > remaining()) {
    std::memset(out, 0, count);
    pos_ = bytes_.size();
    failed_ = true;
    return false;
  }
  if (count > 0) std::memcpy(out, bytes_.data() + pos_, count);
  pos_ += count;
  return true;
}

std::uint8_t ReadStream::readByte() {
  // Needs no initializer: take zeroes b when the stream is exhausted.
  std::uint8_t b;
  take(&b, 1);
  return b;
}

// One reader per integer type; each takes sizeof(Type) bytes (zeros if short) and assembles them
// little-endian.
#define QH_READ_LE(Type, Name)          \
  Type ReadStream::Name() {             \
    std::uint8_t raw[sizeof(Type)];     \
    take(raw, sizeof raw);              \
    return fromLittleEndian<Type>(raw); \
  }
QH_READ_LE(std::int16_t, readShort)
QH_READ_LE(std::uint16_t, readUShort)
QH_READ_LE(std::int32_t, readInt)
QH_READ_LE(std::uint32_t, readUInt)
QH_READ_LE(std::int64_t, readLong)
#undef QH_READ_LE

float ReadStream::readFloat() { return std::bit_cast<float>(readUInt()); }

// The 64-bit pattern is read as a signed long and reinterpreted bit for bit, mirroring
// writeDouble.
double ReadStream::readDouble() { return std::bit_cast<double>(static_cast<std::uint64_t>(readLong())); }

std::vector<std::uint8_t> ReadStream::readBytes(std::size_t count) {
  // A short read returns only the bytes left, with no zero padding, and sets failed_; an exhausted
  // stream gives an empty vector.
  std::size_t n = std::min(count, remaining());
  std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  if (n < count) failed_ = true;
  return out;
}

std::string ReadStream::readString(std::size_t count) {
  std::vector<std::uint8_t> raw = readBytes(count);
  return std::string(raw.begin(), raw.end());
}

std::string ReadStream::readLine() {
  std::string line;
  while (pos_ < bytes_.size()) {
    // The post-increment consumes the terminator. A CR is skipped rather than ending the line, so
    // "two\rthree" reads as "twothree".
    std::uint8_t b = bytes_[pos_++];
    if (b == '\n' || b == 0) break;
    if (b != '\r') line.push_back(static_cast<char>(b));
  }
  return line;
}

ReadStreamHandle streamOpenRead(std::string_view url) {
  auto bytes = loadFileIntoMemory(url);
  if (!bytes) return nullptr;
  return std::make_unique<ReadStream>(std::move(*bytes));
}

std::optional<std::vector<std::string>> readTextLines(std::string_view url) { return readTextLines(url, nullptr); }

std::optional<std::vector<std::string>> readTextLines(std::string_view url, bool* loneCarriageReturns) {
  std::optional<std::vector<std::uint8_t>> bytes = loadFileIntoMemory(url);
  if (!bytes) return std::nullopt;
  if (loneCarriageReturns) {
    // A CR as the file's last byte is left alone: a file cut between CR and LF is not blamed.
    *loneCarriageReturns = false;
    // The bound stops before the last byte, so a file ending "B:2\r" does not count.
    for (std::size_t i = 0; i + 1 < bytes->size(); ++i) {
      if ((*bytes)[i] == '\r' && (*bytes)[i + 1] != '\n') {
        *loneCarriageReturns = true;
        break;
      }
    }
  }
  // Reading while not at the end gives no line for an empty file and no empty line after a final
  // line end.
  ReadStream stream(std::move(*bytes));
  std::vector<std::string> lines;
  while (!stream.atEnd()) lines.push_back(stream.readLine());
  return lines;
}

// A stream neither closed nor abandoned is written when destroyed.
WriteStream::~WriteStream() { close(); }

void WriteStream::writeByte(std::uint8_t value) { buffer_.push_back(value); }
void WriteStream::writeShort(std::int16_t value) { appendLittleEndian(buffer_, value); }
void WriteStream::writeInt(std::int32_t value) { appendLittleEndian(buffer_, value); }
void WriteStream::writeUInt(std::uint32_t value) { appendLittleEndian(buffer_, value); }
void WriteStream::writeLong(std::int64_t value) { appendLittleEndian(buffer_, value); }
void WriteStream::writeFloat(float value) { writeUInt(std::bit_cast<std::uint32_t>(value)); }
void WriteStream::writeDouble(double value) { appendLittleEndian(buffer_, std::bit_cast<std::uint64_t>(value)); }
void WriteStream::writeBytes(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}
void WriteStream::writeString(std::string_view text) { buffer_.insert(buffer_.end(), text.begin(), text.end()); }
void WriteStream::writeLine(std::string_view text) {
  // CR LF line end; readLine drops the CR when it is read back.
  writeString(text);
  writeString("\r\n");
}

bool WriteStream::close() {
  // Later calls report the first result without writing again.
  if (closed_) return written_;
  closed_ = true;
  written_ = writeFileAtomically(path_, buffer_);
  buffer_.clear();
  return written_;
}

void WriteStream::abandon() {
  // written_ stays false, so the destructor's close() returns without writing.
  closed_ = true;
  buffer_.clear();
}

WriteStreamHandle streamOpenWrite(std::string_view path) {
  std::string target(path);
  // Only the path is checked here; the file is created or replaced at close(). Its folder must
  // exist and be writable by this process (access with W_OK).
  if (target.empty() || fileKind(target) == FileKind::Folder) return nullptr;
  std::string folder = folderOf(target);
  if (fileKind(folder) != FileKind::Folder || ::access(folder.c_str(), W_OK) != 0) return nullptr;
  return std::make_unique<WriteStream>(std::move(target));
}

}  // namespace platform
