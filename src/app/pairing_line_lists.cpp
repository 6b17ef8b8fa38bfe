#include "app/pairing_line_lists.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zambro {
namespace {

// A step (at least 1) is coded as step - 1 in a Rice code of k low bits, k the bit width of the
// list's running mean step: the high part in unary (that many one bits and a zero), then the k
// low bits. A high part of kLongStep or more (a first line far down the file, a step far above
// the mean) is kLongStep one bits, six bits of width and the value in that width.
constexpr std::size_t kLongStep = 24;

std::size_t bit_width_of(std::uint64_t value) {
  std::size_t width = 0;
  while (value >> width != 0) ++width;
  return width;
}

std::size_t rice_bits(std::uint64_t mean) {
  return mean == 0 ? 0 : bit_width_of(mean) - 1;
}

std::uint64_t next_mean(std::uint64_t mean, std::uint64_t step) {
  return mean - mean / 8 + step / 8 + (mean == 0 ? step : 0);
}

std::uint64_t low_bits(std::uint64_t value, std::size_t count) {
  return count == 0 ? 0 : value & (~std::uint64_t{0} >> (64 - count));
}

// The code of one run as bit strings to write in order, each at most 64 bits.
struct RunCode {
  std::array<std::uint64_t, 6> bits{};
  std::array<std::size_t, 6> counts{};
  std::size_t parts = 0;
  std::size_t total = 0;

  void add(std::uint64_t value, std::size_t count) {
    bits[parts] = value;
    counts[parts++] = count;
    total += count;
  }
};

// A run: its step, a bit that says whether more steps alike follow, and then how many more in
// an Elias gamma code (the count's width less one in zero bits, then the count from its top bit).
RunCode run_code(std::uint64_t step, std::uint64_t repeats, std::uint64_t mean) {
  RunCode code;
  const std::uint64_t value = step - 1;
  const std::size_t k = rice_bits(mean);
  const std::uint64_t high = value >> k;
  if (high < kLongStep) {
    code.add(((std::uint64_t{1} << high) - 1) << 1, high + 1);  // high ones, then a zero
    code.add(low_bits(value, k), k);
  } else {
    const std::size_t width = bit_width_of(value);
    code.add(low_bits(~std::uint64_t{0}, kLongStep), kLongStep);
    code.add(width, 6);
    code.add(value, width);
  }
  code.add(repeats > 1 ? 1 : 0, 1);
  if (repeats > 1) {
    const std::uint64_t more = repeats - 1;
    const std::size_t width = bit_width_of(more);
    code.add(0, width - 1);
    code.add(more, width);
  }
  return code;
}

}  // namespace

PairingLineLists::PairingLineLists(std::size_t budget_bytes)
    : budget_(budget_bytes), slot_of_(kSideNumbers, kNoSlot) {
  // Taken from the system once and touched a chunk at a time, so that the pool never moves.
  pool_.reserve(budget_ / kChunkCost * kChunk);
  next_chunk_.reserve(budget_ / kChunkCost);
}

void PairingLineLists::begin_gathering() {
  // While a list is live, slot_of_ holds indexes into slots_, so the dead slots can go only once
  // none is left.
  if (live_slots_ == 0) slots_.clear();
  gathering_from_ = slots_.size();
  closed_ = false;
}

void PairingLineLists::add(SideNumber conference, long line) {
  std::uint32_t index = slot_of_[conference];
  if (index == kNoSlot) {
    // A conference first met after the budget ran out would have an incomplete list, so it waits
    // for a later gathering.
    if (closed_) return;
    if (bytes_held_ + sizeof(Slot) > budget_) {
      closed_ = true;
      return;
    }
    index = static_cast<std::uint32_t>(slots_.size());
    slot_of_[conference] = index;
    Slot begun;
    begun.conference = conference;
    begun.live = true;
    slots_.push_back(begun);
    ++live_slots_;
    bytes_held_ += sizeof(Slot);
  } else if (index < gathering_from_) {
    return;  // gathered whole by an earlier reading
  }
  append(slots_[index], line);
}

void PairingLineLists::append(Slot& slot, long line) {
  const long step = line - slot.last_line;
  slot.last_line = line;
  if (slot.repeats > 0 && step == slot.step) {
    ++slot.repeats;
    return;
  }
  if (slot.repeats > 0) {
    const auto written = static_cast<std::uint64_t>(slot.step);
    const RunCode code = run_code(written, slot.repeats, slot.mean_step);
    const bool first = slot.head == kNoChunk;
    const SideNumber conference = slot.conference;
    if (!make_room(slot, code.total)) return;
    for (std::size_t part = 0; part < code.parts; ++part) {
      put_bits(slots_[slot_of_[conference]], code.bits[part], code.counts[part]);
    }
    // The first step is the first line: it says nothing of the steps that follow.
    if (!first) slot.mean_step = next_mean(slot.mean_step, written);
  }
  slot.step = step;
  slot.repeats = 1;
}

bool PairingLineLists::make_room(const Slot& slot, std::size_t bits) {
  const SideNumber conference = slot.conference;
  const std::size_t in_tail = kChunkBits - slot.tail_bits;
  const std::size_t chunks = bits > in_tail ? (bits - in_tail + kChunkBits - 1) / kChunkBits : 0;
  while (bytes_held_ + chunks * kChunkCost > budget_) {
    if (slots_.size() <= gathering_from_) return false;
    drop_last_begun();
    closed_ = true;
    if (slot_of_[conference] == kNoSlot) return false;
  }
  return true;
}

// Writes the count low bits of bits, the top one first.
void PairingLineLists::put_bits(Slot& slot, std::uint64_t bits, std::size_t count) {
  while (count > 0) {
    if (slot.tail_bits == kChunkBits) {
      const std::uint32_t chunk = take_chunk();
      if (slot.tail == kNoChunk) {
        slot.head = chunk;
      } else {
        next_chunk_[slot.tail] = chunk;
      }
      slot.tail = chunk;
      slot.tail_bits = 0;
    }
    const std::size_t room = 8 - slot.tail_bits % 8;
    const std::size_t taken = room < count ? room : count;
    const auto piece = static_cast<std::uint8_t>(low_bits(bits >> (count - taken), taken));
    pool_[slot.tail * kChunk + slot.tail_bits / 8] |=
        static_cast<std::uint8_t>(piece << (room - taken));
    slot.tail_bits += taken;
    count -= taken;
  }
}

std::uint32_t PairingLineLists::take_chunk() {
  bytes_held_ += kChunkCost;
  if (!free_chunks_.empty()) {
    const std::uint32_t chunk = free_chunks_.back();
    free_chunks_.pop_back();
    next_chunk_[chunk] = kNoChunk;
    std::fill_n(pool_.begin() + static_cast<std::ptrdiff_t>(chunk * kChunk), kChunk, 0);
    return chunk;
  }
  const auto chunk = static_cast<std::uint32_t>(next_chunk_.size());
  next_chunk_.push_back(kNoChunk);
  pool_.resize(pool_.size() + kChunk);
  return chunk;
}

void PairingLineLists::visit(SideNumber conference, const LineVisit& visit) const {
  const Slot& slot = slots_[slot_of_[conference]];
  std::uint32_t chunk = slot.head;
  std::size_t at = 0;  // the bit in the chunk
  const auto read = [&](std::size_t count) {
    std::uint64_t value = 0;
    while (count > 0) {
      if (at == kChunkBits) {
        chunk = next_chunk_[chunk];
        at = 0;
      }
      const std::size_t room = 8 - at % 8;
      const std::size_t taken = room < count ? room : count;
      const std::uint8_t byte = pool_[chunk * kChunk + at / 8];
      value = (value << taken) | low_bits(byte >> (room - taken), taken);
      at += taken;
      count -= taken;
    }
    return value;
  };
  const auto at_end = [&] {
    return chunk == kNoChunk || (chunk == slot.tail && at == slot.tail_bits);
  };
  long line = 0;
  std::uint64_t mean = 0;
  bool first = true;
  while (!at_end()) {
    std::uint64_t high = 0;
    while (high < kLongStep && read(1) == 1) ++high;
    std::uint64_t value = 0;
    if (high < kLongStep) {
      const std::size_t k = rice_bits(mean);
      value = (high << k) | read(k);
    } else {
      value = read(static_cast<std::size_t>(read(6)));
    }
    const std::uint64_t step = value + 1;
    std::uint64_t repeats = 1;
    if (read(1) == 1) {
      std::size_t width = 1;
      while (read(1) == 0) ++width;
      repeats = ((std::uint64_t{1} << (width - 1)) | read(width - 1)) + 1;
    }
    for (std::uint64_t n = repeats; n > 0; --n) visit(line += static_cast<long>(step));
    if (!first) mean = next_mean(mean, step);
    first = false;
  }
  for (std::uint64_t n = slot.repeats; n > 0; --n) visit(line += slot.step);
}

void PairingLineLists::free_slot(Slot& slot) {
  for (std::uint32_t chunk = slot.head; chunk != kNoChunk; chunk = next_chunk_[chunk]) {
    free_chunks_.push_back(chunk);
    bytes_held_ -= kChunkCost;
  }
  bytes_held_ -= sizeof(Slot);
  slot_of_[slot.conference] = kNoSlot;
  // The slot keeps its place, so the indexes of later slots stay valid.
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
  // It may already have been freed by drop; freeing it twice would count its bytes twice.
  if (last.live) free_slot(last);
  slots_.pop_back();
}

}  // namespace zambro
