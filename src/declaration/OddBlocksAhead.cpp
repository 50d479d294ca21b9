#include "declaration/OddBlocksAhead.h"

#include <utility>

namespace kvd507::declaration {

// Keeps each piece a DeclarationText hands over, without copying it.
class OddBlocksAhead::PieceSink : public ByteSink {
 public:
  explicit PieceSink(std::vector<std::string>& pieces) : pieces_(pieces) {}
  void write(std::string_view bytes) override { pieces_.emplace_back(bytes); }
  void writeTaking(std::string& bytes) override {
    pieces_.emplace_back();
    pieces_.back().swap(bytes);
  }

 private:
  std::vector<std::string>& pieces_;
};

OddBlocksAhead::OddBlocksAhead(std::size_t blocks, MakeBlock make)
    : blocks_(blocks), make_(std::move(make)), maker_([this] {
        if (blocks_ < 2) return;
        handoff_.produce([this](Block& block) { fill(block); });
      }) {}

OddBlocksAhead::~OddBlocksAhead() {
  handoff_.stop();
  maker_.join();
}

void OddBlocksAhead::fill(Block& block) {
  block.pieces.clear();
  block.failure = nullptr;
  const std::size_t index = nextToMake_;
  nextToMake_ += 2;
  block.last = nextToMake_ >= blocks_;
  try {
    PieceSink sink(block.pieces);
    make_(index, sink);
  } catch (...) {
    block.failure = std::current_exception();
    block.last = true;
  }
}

std::vector<std::string>& OddBlocksAhead::next() {
  current_ = handoff_.exchange(std::move(current_));
  if (current_.failure) std::rethrow_exception(current_.failure);
  return current_.pieces;
}

}  // namespace kvd507::declaration
