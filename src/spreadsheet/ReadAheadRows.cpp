#include "spreadsheet/ReadAheadRows.h"

#include <utility>

namespace kvd507::spreadsheet {

ReadAheadRows::ReadAheadRows(std::unique_ptr<RowSource> source, std::size_t batchRows)
    : source_(std::move(source)),
      batchRows_(batchRows == 0 ? 1 : batchRows),
      reader_([this] { handoff_.produce([this](Batch& batch) { fill(batch); }); }) {}

ReadAheadRows::~ReadAheadRows() {
  handoff_.stop();
  reader_.join();
}

void ReadAheadRows::fill(Batch& batch) {
  batch.rows.clear();
  batch.last = false;
  batch.failure = nullptr;
  try {
    std::size_t count = 0;
    while (count < batchRows_ && batch.rows.bytes() < kBatchBytes && !handoff_.stopping()) {
      if (!source_->next(read_)) {
        batch.last = true;
        return;
      }
      batch.rows.append(read_);
      ++count;
    }
  } catch (...) {
    batch.failure = std::current_exception();
    batch.last = true;
  }
}

bool ReadAheadRows::next(RawRow& row) {
  while (!current_.rows.read(at_, row)) {
    if (current_.failure) std::rethrow_exception(current_.failure);
    if (current_.last) return false;
    current_ = handoff_.exchange(std::move(current_));
    at_ = 0;
  }
  return true;
}

}  // namespace kvd507::spreadsheet
