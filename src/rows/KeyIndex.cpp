#include "rows/KeyIndex.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

namespace kvd507::rows {

std::size_t KeyIndex::firstSlot(std::size_t hash) const {
  // Fibonacci hashing: the product's top bits depend on every bit of the hash, so hashes that
  // differ only in a few bits, high or low, still land apart.
  const std::uint64_t mixed = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(mixed >> shift_);
}

KeyIndex::Slot* KeyIndex::freeSlots(files::LargeBlock& block, std::size_t size) {
  block = files::LargeBlock(size * sizeof(Slot));
  // The block's bytes are raw: every slot is made, free, before any is looked at.
  auto* slots = reinterpret_cast<Slot*>(block.data());
  std::uninitialized_value_construct_n(slots, size);
  return slots;
}

KeyIndex::KeyIndex(const KeyIndex& other)
    : size_(other.size_), used_(other.used_), shift_(other.shift_) {
  if (size_ == 0) return;
  slots_ = freeSlots(block_, size_);
  std::copy_n(other.slots_, size_, slots_);
}

KeyIndex& KeyIndex::operator=(const KeyIndex& other) {
  if (this != &other) *this = KeyIndex(other);
  return *this;
}

KeyIndex::KeyIndex(KeyIndex&& other) noexcept
    : block_(std::move(other.block_)),
      slots_(std::exchange(other.slots_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      used_(std::exchange(other.used_, 0)),
      shift_(std::exchange(other.shift_, 64)) {}

KeyIndex& KeyIndex::operator=(KeyIndex&& other) noexcept {
  if (this != &other) {
    block_ = std::move(other.block_);
    slots_ = std::exchange(other.slots_, nullptr);
    size_ = std::exchange(other.size_, 0);
    used_ = std::exchange(other.used_, 0);
    shift_ = std::exchange(other.shift_, 64);
  }
  return *this;
}

std::size_t KeyIndex::find(std::size_t hash) const {
  if (size_ == 0) return kNone;
  for (std::size_t i = firstSlot(hash);; i = nextSlot(i)) {
    const Slot& slot = slots_[i];
    if (slot.row == kNone) return kNone;
    if (slot.hash == hash) return slot.row;
  }
}

std::size_t KeyIndex::add(std::size_t hash, std::size_t row) {
  if (2 * (used_ + 1) > size_) grow();
  for (std::size_t i = firstSlot(hash);; i = nextSlot(i)) {
    Slot& slot = slots_[i];
    if (slot.row == kNone) {
      slot = {hash, row};
      ++used_;
      return kNone;
    }
    if (slot.hash == hash) return std::exchange(slot.row, row);
  }
}

void KeyIndex::clear() {
  block_ = files::LargeBlock();
  slots_ = nullptr;
  size_ = 0;
  used_ = 0;
  shift_ = 64;
}

void KeyIndex::grow() {
  const std::size_t size = size_ == 0 ? kFirstSize : 2 * size_;
  files::LargeBlock block;
  Slot* slots = freeSlots(block, size);
  // The old slots stay until they are moved over.
  const files::LargeBlock oldBlock = std::exchange(block_, std::move(block));
  const Slot* old = std::exchange(slots_, slots);
  const std::size_t oldSize = std::exchange(size_, size);
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(size_));
  for (std::size_t s = 0; s < oldSize; ++s) {
    if (old[s].row == kNone) continue;
    std::size_t i = firstSlot(old[s].hash);
    while (slots_[i].row != kNone) i = nextSlot(i);
    slots_[i] = old[s];
  }
}

}  // namespace kvd507::rows
