#pragma once

#include <cstddef>
#include <cstdint>

#include "files/LargeBlock.h"

namespace kvd507::rows {

// Row positions by the hash of their merge key: the latest row added with each hash. Open
// addressing over one array, so that looking a hash up reads one cache line where a
// std::unordered_map reads a bucket and then a node elsewhere; with a hundred thousand rows,
// those misses were most of the time spent merging. The array is a files::LargeBlock: once it
// is a megabyte or more, it lies in huge pages, and a look-up that misses the caches does not
// also miss the address translation (on a virtual machine, a walk through two page tables).
class KeyIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  KeyIndex() = default;
  KeyIndex(const KeyIndex& other);
  KeyIndex(KeyIndex&& other) noexcept;
  KeyIndex& operator=(const KeyIndex& other);
  KeyIndex& operator=(KeyIndex&& other) noexcept;
  ~KeyIndex() = default;

  // The latest row added with this hash, or kNone.
  std::size_t find(std::size_t hash) const;

  // Makes `row` the latest row with this hash and returns the one that was, or kNone.
  std::size_t add(std::size_t hash, std::size_t row);

  void clear();

 private:
  struct Slot {
    std::size_t hash = 0;
    std::size_t row = kNone;  // kNone: the slot is free
  };

  std::size_t firstSlot(std::size_t hash) const;
  std::size_t nextSlot(std::size_t slot) const { return (slot + 1) & (size_ - 1); }
  // Room for `size` slots, each free.
  static Slot* freeSlots(files::LargeBlock& block, std::size_t size);
  void grow();

  static constexpr std::size_t kFirstSize = 64;

  files::LargeBlock block_;  // the slots' memory
  Slot* slots_ = nullptr;
  std::size_t size_ = 0;  // slots: a power of two, at most half of them used
  std::size_t used_ = 0;
  unsigned shift_ = 64;  // 64 less the bits of a slot number
};

}  // namespace kvd507::rows
