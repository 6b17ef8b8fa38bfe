// How far a terminal is behind: an estimate of the bytes it has taken but not yet shown, from
// what it took and when. A terminal (a slow line, ssh on a poor link) keeps what it is given in
// buffers that the program cannot see: a Linux pseudo-terminal takes about 20 KB before it
// refuses a byte, and asked how much it still holds (TIOCOUTQ) it answers 0. A frame given to
// such a terminal waits behind all of that, so the display offers a new frame only while the
// estimate says the terminal is nearly empty, and the screen it ends on is not held up by seconds
// of stale frames.
//
// The model is a bucket that drains at the terminal's rate. Until the terminal first refuses
// bytes, the rate is taken to be what a 56k line carries, since nothing shows a faster one
// before its buffer is full; a faster terminal is merely sent fewer frames. Once it refuses, it
// is full: what it takes on each later offer while it stays full is what it has shown in
// between, which measures its real rate. At a refusal the bucket is refilled to what a terminal
// showing bytes at that rate can still hold of the recent offers, since the guess before may
// have let it drain too fast.
//
// It reads no clock: every call is given the time, so that tests set it by hand.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

namespace zambro {

class DrainEstimate {
 public:
  using Clock = std::chrono::steady_clock;

  // A 56k line: 56,000 bits a second at 10 bits a byte (start and stop bits).
  static constexpr double kAssumedBytesPerSecond = 5600;
  // The slowest rate measured is taken as this, so that the estimate always drains.
  static constexpr double kSlowestBytesPerSecond = 30;
  // The time a full terminal must be watched before its rate counts: the clock of the frames
  // moves in steps of a few milliseconds, and a terminal takes bytes in pieces.
  static constexpr std::chrono::milliseconds kMeasuringTime{100};
  // The least a terminal is taken to hold once it is full: a serial line's or a
  // pseudo-terminal's buffer is a page at least.
  static constexpr double kSmallestBuffer = 4096;

  explicit DrainEstimate(double assumed_bytes_per_second = kAssumedBytesPerSecond);

  // The terminal was offered `offered` bytes at `now` and took the first `taken` of them (all of
  // them for a write that waited until it could).
  // REQUIRES: taken <= offered; `now` never goes back.
  void record(Clock::time_point now, std::size_t offered, std::size_t taken);
  // The bytes the terminal is estimated to hold, not yet shown, at `now`.
  double queued(Clock::time_point now) const;
  // The rate at which the terminal is taken to show bytes.
  double bytes_per_second() const { return bytes_per_second_; }

 private:
  void measure_while_full(Clock::time_point now);
  // Whether the terminal may have run empty and stood idle since it was last full: then what
  // it took since no longer tells its rate. (Full at both ends of a time, it has shown all it
  // took in between.)
  bool may_have_stood_idle(Clock::time_point now, double queued_now) const;
  // The most that a terminal showing bytes at the rate can still hold of the recent offers.
  double held_of_recent_offers(Clock::time_point now) const;

  double bytes_per_second_;
  double queued_ = 0;
  Clock::time_point queued_at_{};

  // The recent offers: when each was made, and the bytes taken before it since the start.
  struct Offer {
    Clock::time_point at;
    double taken_before = 0;
  };
  static constexpr std::size_t kOffersKept = 1024;
  std::array<Offer, kOffersKept> offers_{};
  std::size_t offer_count_ = 0;
  double taken_ = 0;

  // The last offer that the terminal refused in part, while it stays full, and what it took
  // over the time it has been full.
  std::optional<Clock::time_point> last_refusal_;
  double taken_since_refusal_ = 0;
  double taken_while_full_ = 0;
  Clock::duration time_full_{};
};

}  // namespace zambro
