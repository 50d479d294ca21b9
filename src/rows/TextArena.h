#pragma once

#include <cstddef>
#include <vector>

#include "files/LargeBlock.h"

namespace kvd507::rows {

// Text laid end to end in blocks that never move: the cells of a table's rows, one allocation
// per block instead of one per long cell, with nothing kept beside each cell but where it ends.
// The first block is small, for the many tables that stay small; later ones fill a huge page.
class TextArena {
 public:
  TextArena() = default;
  // Moving keeps every text where it is; the arena moved from is left empty.
  TextArena(TextArena&& other) noexcept;
  TextArena& operator=(TextArena&& other) noexcept;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena() = default;

  // Room for `size` bytes in a row, kept until clear(). Throws std::bad_alloc.
  char* allocate(std::size_t size);
  void clear();

 private:
  static constexpr std::size_t kFirstBlock = std::size_t{16} << 10;
  static constexpr std::size_t kBlock = files::LargeBlock::kHugePage;

  std::vector<files::LargeBlock> blocks_;
  char* next_ = nullptr;  // the free end of the latest block
  std::size_t left_ = 0;  // bytes free there
};

}  // namespace kvd507::rows
