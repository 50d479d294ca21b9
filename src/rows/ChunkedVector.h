#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "files/LargeBlock.h"
#include "rows/IndexIterator.h"

namespace kvd507::rows {

// A sequence that grows by whole chunks and never moves what it holds. A vector of large
// elements that doubles its storage moves every element it has at each step and, for a moment,
// holds both storages; with 85,000 rows of a few hundred bytes that is tens of megabytes copied
// and a third more memory touched than the rows need.
//
// The first chunk holds `FirstChunk` elements, for the many sequences that stay small; every
// later one `LaterChunk`, by default as many as fill one huge page (files::LargeBlock), so that
// a growing table costs one page fault per 2 MiB rather than one per 4 KiB.
template <typename T, std::size_t FirstChunk,
          std::size_t LaterChunk = std::max(FirstChunk, files::LargeBlock::kHugePage / sizeof(T))>
class ChunkedVector {
  static_assert(FirstChunk > 0 && LaterChunk > 0);
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                "blocks are aligned as new[] aligns");

 public:
  using const_iterator = IndexIterator<ChunkedVector>;

  ChunkedVector() = default;
  ChunkedVector(const ChunkedVector& other) {
    for (std::size_t i = 0; i < other.size_; ++i) push_back(T(other[i]));
  }
  ChunkedVector(ChunkedVector&& other) noexcept
      : chunks_(std::move(other.chunks_)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {
    other.chunks_.clear();
  }
  ChunkedVector& operator=(const ChunkedVector& other) {
    if (this != &other) *this = ChunkedVector(other);
    return *this;
  }
  ChunkedVector& operator=(ChunkedVector&& other) noexcept {
    if (this != &other) {
      clear();
      chunks_ = std::move(other.chunks_);
      other.chunks_.clear();
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~ChunkedVector() { destroyAll(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](std::size_t index) { return at(index); }
  const T& operator[](std::size_t index) const { return at(index); }

  void push_back(T&& value) {
    if (size_ == capacity_) {
      const std::size_t count = chunks_.empty() ? FirstChunk : LaterChunk;
      chunks_.emplace_back(count);
      capacity_ += count;
    }
    // Made in place as it comes: a chunk's room is not filled with empty elements first, which
    // for a table's rows wrote each 2 MiB chunk twice on the thread that reads the sheet.
    ::new (room(size_)) T(std::move(value));
    ++size_;
  }

  void clear() {
    destroyAll();
    chunks_.clear();
    size_ = 0;
    capacity_ = 0;
  }

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  // Room for elements in a block of their own; the vector makes and destroys them.
  class Chunk {
   public:
    explicit Chunk(std::size_t count) : block_(count * sizeof(T)) {}
    Chunk(Chunk&&) noexcept = default;
    Chunk& operator=(Chunk&&) = delete;
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk() = default;

    T* items() const {
      return std::launder(reinterpret_cast<T*>(block_.data()));  // NOLINT: made there by the vector
    }
    void* room(std::size_t index) const { return block_.data() + index * sizeof(T); }

   private:
    files::LargeBlock block_;
  };

  void destroyAll() noexcept {
    for (std::size_t i = 0; i < size_; ++i) std::destroy_at(&at(i));
    size_ = 0;
  }

  T& at(std::size_t index) const {
    if (index < FirstChunk) return chunks_[0].items()[index];
    index -= FirstChunk;
    return chunks_[1 + index / LaterChunk].items()[index % LaterChunk];
  }
  // Where element `index` is made, before it is.
  void* room(std::size_t index) const {
    if (index < FirstChunk) return chunks_[0].room(index);
    index -= FirstChunk;
    return chunks_[1 + index / LaterChunk].room(index % LaterChunk);
  }

  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace kvd507::rows
