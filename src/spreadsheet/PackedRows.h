#pragma once

#include <cstddef>
#include <string>

#include "spreadsheet/RawCell.h"

namespace kvd507::spreadsheet {

// Rows laid end to end in one buffer: each row's number, its width and its filled cells with
// their text, nothing of its empty cells. Rows cross from the thread that reads a sheet to the
// one that uses them this way: a template row of 17 cells, 7 of them filled, then takes four or
// five cache lines instead of the twenty its cells and their strings take, and the one that uses
// it reads them front to back.
class PackedRows {
 public:
  // Forgets the rows; the buffer is kept for the next ones unless it has grown large.
  void clear();
  void append(const RawRow& row);

  std::size_t bytes() const { return buffer_.size(); }

  // Fills `row` with the row that starts at `at`, as it was appended, and moves `at` to the
  // next; false when no row starts there. The texts of the row are viewed, not copied: those
  // viewed when it was appended where they were viewed, the others here, valid until these
  // rows are cleared. An error value's text is copied into the cell.
  bool read(std::size_t& at, RawRow& row) const;

 private:
  std::string buffer_;
};

}  // namespace kvd507::spreadsheet
