#include "rows/TextArena.h"

#include <algorithm>
#include <utility>

namespace kvd507::rows {

TextArena::TextArena(TextArena&& other) noexcept
    : blocks_(std::move(other.blocks_)),
      next_(std::exchange(other.next_, nullptr)),
      left_(std::exchange(other.left_, 0)) {
  other.blocks_.clear();
}

TextArena& TextArena::operator=(TextArena&& other) noexcept {
  if (this != &other) {
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    next_ = std::exchange(other.next_, nullptr);
    left_ = std::exchange(other.left_, 0);
  }
  return *this;
}

char* TextArena::allocate(std::size_t size) {
  if (size <= left_) {
    char* room = next_;
    next_ += size;
    left_ -= size;
    return room;
  }
  // A text of half a block or more gets a block of its own, and the free end of the latest
  // block stays for the texts after it.
  if (size >= kBlock / 2) return blocks_.emplace_back(size).data();
  const std::size_t blockSize = std::max(size, blocks_.empty() ? kFirstBlock : kBlock);
  files::LargeBlock& block = blocks_.emplace_back(blockSize);
  next_ = block.data() + size;
  left_ = block.size() - size;
  return block.data();
}

void TextArena::clear() {
  blocks_.clear();
  next_ = nullptr;
  left_ = 0;
}

}  // namespace kvd507::rows
