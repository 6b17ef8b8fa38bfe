#include "app/pairing_line_lists.h"

#include <utility>

namespace zambro {
namespace {

// What the allocator takes beside a list's bytes, as it is counted against the budget.
constexpr std::size_t kAllocationCost = 16;

void put_number(std::vector<std::uint8_t>& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

std::uint64_t take_number(const std::vector<std::uint8_t>& in, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = in[at++];
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
}

}  // namespace

PairingLineLists::PairingLineLists(std::size_t budget_bytes)
    : budget_(budget_bytes), slot_of_(kSideNumbers, kNoSlot) {}

std::size_t PairingLineLists::cost_of(const Slot& slot) {
  const std::size_t held = slot.runs.capacity();
  return sizeof(Slot) + (held > 0 ? held + kAllocationCost : 0);
}

void PairingLineLists::begin_gathering() {
  if (live_slots_ == 0) slots_.clear();
  gathering_from_ = slots_.size();
  closed_ = false;
}

void PairingLineLists::add(SideNumber conference, long line) {
  std::uint32_t index = slot_of_[conference];
  if (index == kNoSlot) {
    if (closed_) return;
    index = static_cast<std::uint32_t>(slots_.size());
    slot_of_[conference] = index;
    Slot begun;
    begun.conference = conference;
    begun.live = true;
    slots_.push_back(std::move(begun));
    ++live_slots_;
    bytes_held_ += cost_of(slots_.back());
  } else if (index < gathering_from_) {
    return;  // gathered whole by an earlier reading
  }
  append(slots_[index], line);
  while (bytes_held_ > budget_ && slots_.size() > gathering_from_) {
    drop_last_begun();
    closed_ = true;
  }
}

void PairingLineLists::append(Slot& slot, long line) {
  const long step = line - slot.last_line;
  slot.last_line = line;
  if (slot.repeats > 0 && step == slot.step) {
    ++slot.repeats;
    return;
  }
  const std::size_t before = cost_of(slot);
  if (slot.repeats > 0) {
    // The step with a bit that says whether a repeat count follows: a step taken once, as in a
    // file in no order, costs no count.
    const auto step_bits = static_cast<std::uint64_t>(slot.step) << 1;
    if (slot.repeats == 1) {
      put_number(slot.runs, step_bits);
    } else {
      put_number(slot.runs, step_bits | 1);
      put_number(slot.runs, slot.repeats - 2);
    }
  }
  slot.step = step;
  slot.repeats = 1;
  bytes_held_ = bytes_held_ - before + cost_of(slot);
}

void PairingLineLists::visit(SideNumber conference, const LineVisit& visit) const {
  const Slot& slot = slots_[slot_of_[conference]];
  long line = 0;
  std::size_t at = 0;
  while (at < slot.runs.size()) {
    const std::uint64_t step_bits = take_number(slot.runs, at);
    const auto step = static_cast<long>(step_bits >> 1);
    const std::uint64_t repeats = (step_bits & 1) != 0 ? take_number(slot.runs, at) + 2 : 1;
    for (std::uint64_t n = repeats; n > 0; --n) visit(line += step);
  }
  for (std::uint64_t n = slot.repeats; n > 0; --n) visit(line += slot.step);
}

void PairingLineLists::free_slot(Slot& slot) {
  bytes_held_ -= cost_of(slot);
  std::vector<std::uint8_t>().swap(slot.runs);
  slot_of_[slot.conference] = kNoSlot;
  slot.live = false;
  --live_slots_;
}

void PairingLineLists::drop(SideNumber conference) {
  const std::uint32_t index = slot_of_[conference];
  if (index == kNoSlot) return;
  free_slot(slots_[index]);
}

void PairingLineLists::drop_last_begun() {
  Slot& last = slots_.back();
  if (last.live) free_slot(last);
  slots_.pop_back();
}

}  // namespace zambro
