#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace kvd507::rows {

// A forward iterator over a container read by index: each element is what the container's
// const operator[] gives, a reference or a value made on the spot.
template <typename Container>
class IndexIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using reference = decltype(std::declval<const Container&>()[std::size_t{0}]);
  using value_type = std::remove_cvref_t<reference>;
  using difference_type = std::ptrdiff_t;
  using pointer = void;

  IndexIterator() = default;
  IndexIterator(const Container* owner, std::size_t index) : owner_(owner), index_(index) {}

  reference operator*() const { return (*owner_)[index_]; }
  IndexIterator& operator++() {
    ++index_;
    return *this;
  }
  IndexIterator operator++(int) {
    IndexIterator before = *this;
    ++index_;
    return before;
  }
  bool operator==(const IndexIterator& other) const { return index_ == other.index_; }

 private:
  const Container* owner_ = nullptr;
  std::size_t index_ = 0;
};

}  // namespace kvd507::rows
