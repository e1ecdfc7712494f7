#include "platform/LocalTime.h"

namespace kx {

LocalDateTime LocalTimeOf(std::time_t moment) {
  std::tm tm{};
  LocalDateTime t;
  if (!localtime_r(&moment, &tm)) return t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}

LocalDateTime LocalNow() { return LocalTimeOf(std::time(nullptr)); }

}  // namespace kx
