#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "threads/Handoff.h"

namespace kvd507::threads {
namespace {

struct Batch {
  std::vector<int> values;
  bool last = false;
};

// Every value reaches the consumer once and in order, whichever side is the faster: the one
// that waits sleeps until about half the batches are free or filled, and must still be woken.
TEST(Handoff, EveryBatchArrivesInOrderWhicheverSideWaits) {
  struct Case {
    const char* name;
    std::size_t ahead;
    std::size_t batches;
    bool slowProducer;
  };
  const Case cases[] = {
      {"one ahead, slow consumer", 1, 200, false},  {"one ahead, slow producer", 1, 200, true},
      {"four ahead, slow consumer", 4, 500, false}, {"four ahead, slow producer", 4, 500, true},
      {"five ahead, odd halves", 5, 333, false},    {"a single batch", 4, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handoff<Batch> handoff(c.ahead);
    int next = 0;
    std::thread producer([&] {
      std::size_t made = 0;
      handoff.produce([&](Batch& batch) {
        if (c.slowProducer) std::this_thread::yield();
        batch.values.assign({next, next + 1});
        next += 2;
        batch.last = ++made == c.batches;
      });
    });
    std::vector<int> seen;
    Batch batch;
    do {
      batch = handoff.exchange(std::move(batch));
      if (!c.slowProducer) std::this_thread::yield();
      seen.insert(seen.end(), batch.values.begin(), batch.values.end());
    } while (!batch.last);
    producer.join();
    ASSERT_EQ(seen.size(), 2 * c.batches);
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<int>(i));
  }
}

// A last batch wakes a consumer that waits for more batches than were ever filled.
TEST(Handoff, ALastBatchWakesTheConsumerAtOnce) {
  Handoff<Batch> handoff(8);
  std::thread producer([&] {
    Batch batch;
    batch.values = {7};
    batch.last = true;
    handoff.deliver(std::move(batch));
  });
  const Batch got = handoff.exchange(Batch{});
  producer.join();
  EXPECT_TRUE(got.last);
  EXPECT_EQ(got.values, std::vector<int>{7});
}

// A producer waiting for room wakes when the handoff is stopped, and fills nothing more.
TEST(Handoff, StoppingWakesAProducerWaitingForRoom) {
  Handoff<Batch> handoff(2);
  std::atomic<std::size_t> filled = 0;
  std::thread producer([&] { handoff.produce([&](Batch&) { ++filled; }); });
  // Both places filled, it waits for room; nobody takes a batch.
  while (filled < 2) std::this_thread::yield();
  handoff.stop();
  producer.join();
  EXPECT_EQ(filled, 2U);
}

}  // namespace
}  // namespace kvd507::threads
