#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "rows/PaymentRow.h"

namespace kvd507::rows {

// The cells of one row, wherever they are kept: a PaymentRow's strings, or a table's packed
// text. Valid while what it views is neither changed nor destroyed.
class RowView {
 public:
  using Cells = std::array<std::string_view, std::tuple_size_v<PaymentRow>>;

  RowView() = default;
  explicit RowView(const Cells& cells) : cells_(cells) {}
  // Implicit, so that what reads a table's rows reads a row of its own the same way.
  RowView(const PaymentRow& row) {
    for (std::size_t c = 0; c < row.size(); ++c) cells_[c] = row[c];
  }

  std::string_view operator[](std::size_t cell) const { return cells_[cell]; }
  static constexpr std::size_t size() { return std::tuple_size_v<PaymentRow>; }
  Cells::const_iterator begin() const { return cells_.begin(); }
  Cells::const_iterator end() const { return cells_.end(); }

  PaymentRow toRow() const {
    PaymentRow row;
    for (std::size_t c = 0; c < row.size(); ++c) row[c] = std::string(cells_[c]);
    return row;
  }

  friend bool operator==(const RowView& a, const RowView& b) { return a.cells_ == b.cells_; }

  // How a test shows a row it did not expect.
  friend void PrintTo(const RowView& row, std::ostream* out) {
    const char* separator = "{";
    for (std::string_view cell : row.cells_) {
      *out << separator << '"' << cell << '"';
      separator = ", ";
    }
    *out << '}';
  }

 private:
  Cells cells_;
};

}  // namespace kvd507::rows
