/*
 * Formats times as UTC text with milliseconds.
 */
#include "util/clock.h"

#include <cstdio>
#include <ctime>

namespace tovani {

// 1500 ms after the epoch splits into 1 second and 500 ms and gives "1970-01-01T00:00:01.500Z".
// The fixed width makes such texts sort by time.
std::string toIso8601(SystemTime time) {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis % 1000));
  return text;
}

std::string nowIso8601() { return toIso8601(std::chrono::system_clock::now()); }

}  // namespace tovani
