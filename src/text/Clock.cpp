#include "text/Clock.h"

#include <atomic>
#include <ctime>

namespace kvd507::text {
namespace {

class SystemClock final : public Clock {
 public:
  CalendarDate today() const override {
    // Every row's identification is checked against today: the date is worked out once a
    // second on each thread, not once a row (localtime_r walks the time zone's rules each call).
    thread_local std::time_t second = -1;
    thread_local CalendarDate day{};
    const std::time_t now = std::time(nullptr);
    if (now != second) {
      std::tm local{};
      localtime_r(&now, &local);
      day = {local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
             static_cast<unsigned>(local.tm_mday)};
      second = now;
    }
    return day;
  }
};

const SystemClock kSystemClock;

// Read by a run's thread while it checks rows, set by a test before it starts one.
std::atomic<const Clock*> current{&kSystemClock};

}  // namespace

CalendarDate today() {
  return current.load()->today();
}

FixedToday::FixedToday(CalendarDate day) : day_(day), replaced_(current.exchange(this)) {}

FixedToday::~FixedToday() {
  current.store(replaced_);
}

}  // namespace kvd507::text
