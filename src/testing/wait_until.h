// Waiting for a state instead of for a time: a test polls what it needs to hold (a process that
// ended, a file that grew, a thread that sleeps in a call) and gives up only at a deadline
// generous enough for a busy two-core machine, so that the test passes however slowly the
// other side runs, and fails, saying so, only when the state never comes.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zambro {

// Long enough for anything a test waits for on a loaded machine; a test that runs out of it
// fails.
inline constexpr std::chrono::milliseconds kStateDeadline{10'000};

// Polls `ready` until it holds or `limit` passes; answers whether it held.
inline bool wait_until(const std::function<bool()>& ready,
                       std::chrono::milliseconds limit = kStateDeadline) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace zambro
