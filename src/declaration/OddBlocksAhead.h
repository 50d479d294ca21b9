#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "declaration/DeclarationWriter.h"
#include "threads/Handoff.h"

namespace kvd507::declaration {

// Makes the text of blocks 1, 3, 5, ... of a run of `blocks` on a thread of its own, a block
// or two ahead of the caller, who makes blocks 0, 2, 4, ... meanwhile: the pages of a large
// declaration are made on both cores while a third thread writes them. `make(block, sink)`
// writes one block's text into `sink`; it runs on that thread and must touch only what stays
// unchanged meanwhile.
class OddBlocksAhead {
 public:
  using MakeBlock = std::function<void(std::size_t block, ByteSink& sink)>;

  OddBlocksAhead(std::size_t blocks, MakeBlock make);
  OddBlocksAhead(const OddBlocksAhead&) = delete;
  OddBlocksAhead& operator=(const OddBlocksAhead&) = delete;
  // Stops making blocks after the one in hand and waits for the thread.
  ~OddBlocksAhead();

  // The text of the next odd block, in pieces in their order, each left empty as it is taken.
  // Throws what making it threw. Not to be called more often than there are odd blocks.
  std::vector<std::string>& next();

 private:
  struct Block {
    std::vector<std::string> pieces;
    bool last = false;
    std::exception_ptr failure;
  };
  class PieceSink;

  void fill(Block& block);

  static constexpr std::size_t kBlocksAhead = 2;

  std::size_t blocks_;
  MakeBlock make_;
  std::size_t nextToMake_ = 1;  // read and written by the making thread only
  threads::Handoff<Block> handoff_{kBlocksAhead};
  Block current_;
  std::thread maker_;  // last: it starts at once
};

}  // namespace kvd507::declaration
