#include "spreadsheet/xlsx/DeflateStream.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <zip.h>

#include <algorithm>
#include <string>

namespace kvd507::spreadsheet::xlsx {

DeflateStream::DeflateStream(zip_file* packed, std::uint64_t packedSize, std::uint32_t crc)
    : packed_(packed),
      packedLeft_(packedSize),
      crc_(crc),
      // Neither is cleared first: the state is 85 KiB, which isal_inflate_init sets up, and a
      // part of a few hundred bytes (most of a workbook's) needs no more room than its size.
      state_(std::make_unique_for_overwrite<inflate_state>()),
      input_(std::make_unique_for_overwrite<unsigned char[]>(  // NOLINT(modernize-avoid-c-arrays)
          static_cast<std::size_t>(std::min<std::uint64_t>(packedSize, kPackedBytes)))) {
  isal_inflate_init(state_.get());
  state_->crc_flag = ISAL_DEFLATE;  // the CRC is taken of each piece as it is handed out
}

DeflateStream::~DeflateStream() = default;

void DeflateStream::readPacked() {
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(packedLeft_, kPackedBytes));
  const zip_int64_t got = zip_fread(packed_, input_.get(), wanted);
  if (got <= 0) {
    throw Damage(got < 0 ? std::string(zip_file_strerror(packed_))
                         : "its compressed data ends before its directory says");
  }
  packedLeft_ -= static_cast<std::uint64_t>(got);
  state_->next_in = input_.get();
  state_->avail_in = static_cast<std::uint32_t>(got);
}

std::size_t DeflateStream::read(char* buffer, std::size_t size) {
  if (ended_ || size == 0) return 0;
  auto* out = reinterpret_cast<unsigned char*>(buffer);
  const auto room = static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
  state_->next_out = out;
  state_->avail_out = room;
  while (state_->avail_out > 0 && state_->block_state != ISAL_BLOCK_FINISH) {
    if (state_->avail_in == 0 && packedLeft_ > 0) readPacked();
    const std::uint32_t inBefore = state_->avail_in;
    const std::uint32_t outBefore = state_->avail_out;
    if (isal_inflate(state_.get()) < 0) throw Damage("its compressed data is invalid");
    const bool moved = state_->avail_in != inBefore || state_->avail_out != outBefore;
    if (!moved && state_->block_state != ISAL_BLOCK_FINISH && packedLeft_ == 0) {
      throw Damage("its compressed data ends before the data does");
    }
  }
  const std::size_t got = room - state_->avail_out;
  if (got == 0) {
    ended_ = true;
    if (inflatedCrc_ != crc_) throw Damage("CRC error (its data is not what was stored)");
    return 0;
  }
  inflatedCrc_ = crc32_gzip_refl(inflatedCrc_, out, got);
  return got;
}

}  // namespace kvd507::spreadsheet::xlsx
