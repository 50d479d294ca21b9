#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

struct inflate_state;
struct zip_file;

namespace kvd507::spreadsheet::xlsx {

// A zip entry's DEFLATE data inflated as it is read, with ISA-L's igzip: as fast as inflating
// the whole part at once with libdeflate, but into the reader's own small buffers, which stay
// in the caches, so that nothing waits for a whole part and no memory is fresh for each part.
// The inflated bytes are checked against the CRC the zip directory gives; the size it gives is
// not checked, as zlib in libzip does not check it either (the entry counts what is inflated).
class DeflateStream {
 public:
  // Why the data cannot be inflated; the entry names the part.
  class Damage : public std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // `packed` gives the entry's data as stored (ZIP_FL_COMPRESSED), `packedSize` bytes of it.
  DeflateStream(zip_file* packed, std::uint64_t packedSize, std::uint32_t crc);
  ~DeflateStream();
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;

  // Inflates up to `size` bytes into `buffer`; 0 once the data has ended and its CRC was found
  // to be the directory's. Throws Damage.
  std::size_t read(char* buffer, std::size_t size);

 private:
  static constexpr std::size_t kPackedBytes = std::size_t{128} * 1024;

  void readPacked();

  zip_file* packed_;
  std::uint64_t packedLeft_;
  std::uint32_t crc_;
  std::unique_ptr<inflate_state> state_;
  std::unique_ptr<unsigned char[]> input_;  // NOLINT(modernize-avoid-c-arrays)
  std::uint32_t inflatedCrc_ = 0;
  bool ended_ = false;
};

}  // namespace kvd507::spreadsheet::xlsx
