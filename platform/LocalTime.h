// The local date and time, as log lines show it.
#pragma once

#include <ctime>

namespace kx {

struct LocalDateTime {
  int year = 0;    // e.g. 2024
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60 (a leap second)
};

// Now, and a given moment, in the process time zone.
LocalDateTime LocalNow();
LocalDateTime LocalTimeOf(std::time_t moment);

}  // namespace kx
