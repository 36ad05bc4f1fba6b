#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A byte stream read from a file or an archive entry, held whole in memory. Numbers are
// little-endian. Reading past the end never fails hard: the missing bytes read as 0 and failed()
// turns true, so a short save file can be read field by field and checked once at the end.
class ReadStream {
 public:
  explicit ReadStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::size_t size() const { return bytes_.size(); }
  std::size_t position() const { return pos_; }
  // Moves to `position` (at most size()); false when it lies beyond the end.
  bool seek(std::size_t position);
  bool atEnd() const { return pos_ >= bytes_.size(); }
  // True once any read asked for more bytes than were left.
  bool failed() const { return failed_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

  std::uint8_t readByte();
  std::int16_t readShort();
  std::uint16_t readUShort();
  std::int32_t readInt();
  std::uint32_t readUInt();
  std::int64_t readLong();
  float readFloat();
  double readDouble();
  // Up to `count` bytes (fewer at the end, which sets failed()).
  std::vector<std::uint8_t> readBytes(std::size_t count);
  // `count` bytes as text, one character per byte.
  std::string readString(std::size_t count);

  // One text line, one character per byte (bytes above 127 kept as they are): the bytes up to an
  // LF, a NUL byte or the end; the LF or NUL is consumed, every CR is dropped. At the end it gives
  // "". A last line without a line end is returned like any other, after which atEnd() is true.
  std::string readLine();

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  bool take(void* out, std::size_t count);
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

using ReadStreamHandle = std::unique_ptr<ReadStream>;

// Opens a file path or a "zip::archive//entry" URL for reading; empty when it cannot be read.
ReadStreamHandle streamOpenRead(std::string_view url);

// The names the game code uses for the same operations.
inline std::string streamReadLine(ReadStream& stream) { return stream.readLine(); }
inline bool streamAtEnd(const ReadStream& stream) { return stream.atEnd(); }

// Every line of a text file or archive entry as readLine gives them, read until the end (an empty
// file gives no lines; a file ending in a line end gives no empty line after it); nothing when
// it cannot be read.
std::optional<std::vector<std::string>> readTextLines(std::string_view url);
// The same; `loneCarriageReturns` (when given) tells whether a CR not followed by LF ends a line
// there (old Macintosh line ends, which readLine does not take as line ends).
std::optional<std::vector<std::string>> readTextLines(std::string_view url, bool* loneCarriageReturns);

// A file being written. The content is collected in memory and put in place by close(), which
// writes it atomically (writeFileAtomically): a failed or interrupted save keeps the old file.
// Destroying an open stream closes it; abandon() drops what was written instead.
class WriteStream {
 public:
  explicit WriteStream(std::string path) : path_(std::move(path)) {}
  ~WriteStream();
  WriteStream(const WriteStream&) = delete;
  WriteStream& operator=(const WriteStream&) = delete;

  void writeByte(std::uint8_t value);
  void writeShort(std::int16_t value);
  void writeInt(std::int32_t value);
  void writeUInt(std::uint32_t value);
  void writeLong(std::int64_t value);
  void writeFloat(float value);
  void writeDouble(double value);
  void writeBytes(std::span<const std::uint8_t> bytes);
  // The text's bytes as they are, no terminator.
  void writeString(std::string_view text);
  // The text followed by CR LF.
  void writeLine(std::string_view text);

  std::size_t size() const { return buffer_.size(); }
  const std::string& path() const { return path_; }

  // Puts the file in place. True when it was written; later calls return the same result.
  bool close();
  void abandon();

 private:
  std::string path_;
  std::vector<std::uint8_t> buffer_;
  bool closed_ = false;
  bool written_ = false;
};

using WriteStreamHandle = std::unique_ptr<WriteStream>;

// Opens a file for writing (created or replaced when closed); empty when it cannot be written
// because its folder does not exist or the path names a folder. Nothing is written before close.
WriteStreamHandle streamOpenWrite(std::string_view path);

}  // namespace platform
