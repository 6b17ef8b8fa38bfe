#include "host/terminal/drain_estimate.h"

#include <algorithm>

namespace zambro {
namespace {

double seconds(DrainEstimate::Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

}  // namespace

DrainEstimate::DrainEstimate(double assumed_bytes_per_second)
    : bytes_per_second_(assumed_bytes_per_second) {}

double DrainEstimate::queued(Clock::time_point now) const {
  return std::max(0.0, queued_ - bytes_per_second_ * seconds(now - queued_at_));
}

void DrainEstimate::record(Clock::time_point now, std::size_t offered, std::size_t taken) {
  const double before = queued(now);
  if (may_have_stood_idle(now, before)) last_refusal_.reset();
  offers_[offer_count_++ % kOffersKept] = Offer{now, taken_};
  taken_ += static_cast<double>(taken);
  taken_since_refusal_ += static_cast<double>(taken);
  queued_ = before + static_cast<double>(taken);
  queued_at_ = now;
  if (taken == offered) return;
  measure_while_full(now);
  // It is full: it holds what the recent offers brought beyond what it has shown since.
  queued_ = held_of_recent_offers(now);
}

void DrainEstimate::measure_while_full(Clock::time_point now) {
  if (last_refusal_) {
    // Full then and full now: all it took in between is what it has shown in between.
    taken_while_full_ += taken_since_refusal_;
    time_full_ += now - *last_refusal_;
    // A terminal that took nothing at all is stopped (XOFF, a stalled link), not slow: it
    // keeps the rate it had, or frames would crawl long after it goes on.
    if (time_full_ >= kMeasuringTime && taken_while_full_ > 0) {
      bytes_per_second_ = std::max(kSlowestBytesPerSecond, taken_while_full_ / seconds(time_full_));
    }
  } else {
    // A new spell of being full: the rate is measured afresh, since a line's speed may change.
    taken_while_full_ = 0;
    time_full_ = {};
  }
  last_refusal_ = now;
  taken_since_refusal_ = 0;
}

bool DrainEstimate::may_have_stood_idle(Clock::time_point now, double queued_now) const {
  if (!last_refusal_) return false;
  // Once the rate is measured the estimate tells when the terminal ran empty. Before, the rate
  // assumed may be far too fast: only a terminal that could have shown the smallest buffer
  // since it was full can have run empty.
  if (time_full_ >= kMeasuringTime) return queued_now <= 0;
  return seconds(now - *last_refusal_) * bytes_per_second_ >= kSmallestBuffer;
}

double DrainEstimate::held_of_recent_offers(Clock::time_point now) const {
  // A queue drained at a steady rate holds, at any time, the most that any stretch of the
  // recent past brought beyond what the rate took away during it.
  double held = 0;
  const std::size_t kept = std::min(offer_count_, kOffersKept);
  for (std::size_t i = 0; i < kept; ++i) {
    const Offer& offer = offers_[i];
    held =
        std::max(held, taken_ - offer.taken_before - bytes_per_second_ * seconds(now - offer.at));
  }
  return held;
}

}  // namespace zambro
