// A cheap monotonic clock for deciding when to look again at something that is asked about
// thousands of times a second (whether a frame is due, whether a key was typed): Linux's coarse
// clock has a resolution of a few milliseconds and costs a fraction of the precise one. Other
// POSIX systems fall back on the precise clock.
#pragma once

#include <time.h>

#include <chrono>

namespace zambro {

#ifdef CLOCK_MONOTONIC_COARSE
inline constexpr clockid_t kCoarseClockId = CLOCK_MONOTONIC_COARSE;
#else
inline constexpr clockid_t kCoarseClockId = CLOCK_MONOTONIC;
#endif

inline std::chrono::steady_clock::time_point coarse_now() {
  timespec now{};
  ::clock_gettime(kCoarseClockId, &now);
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace zambro
