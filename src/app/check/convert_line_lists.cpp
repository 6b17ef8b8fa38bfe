/*
 * Stores each conference's line numbers as steps from the line before, encoded into linked chunks
 * of one shared pool. add finds or begins a slot, append extends that slot's unwritten run or
 * encodes it through make_room and put_bytes, and visit decodes the chunks and then the unwritten
 * run. bytes_held_ counts the slots and chunks in use and is checked against budget_ before more
 * are taken. begin_gathering marks where a reading's slots start; slots before that mark neither
 * grow nor are dropped for room.
 */
#include "app/check/convert_line_lists.h"

#include <array>

namespace zambro {
namespace {

// A variable-length number: seven bits a byte, the low ones first, the top bit set on every
// byte but the last. Returns how many bytes it took.
std::size_t encode_number(std::uint64_t value, std::uint8_t* out) {
  std::size_t size = 0;
  while (value >= 0x80) {
    // The cast keeps the low seven bits under the set top bit: 300 becomes 0xAC, then 0x02.
    out[size++] = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  out[size++] = static_cast<std::uint8_t>(value);
  return size;
}

}  // namespace

ConvertLineLists::ConvertLineLists(std::size_t budget_bytes)
    : budget_(budget_bytes), slot_of_(kSideNumbers, kNoSlot) {
  // Taken from the system once and touched a chunk at a time, so that the pool never moves.
  pool_.reserve(budget_ / kChunkCost * kChunk);
  next_chunk_.reserve(budget_ / kChunkCost);
}

void ConvertLineLists::begin_gathering() {
  // slot_of_ holds indexes into slots_, so dropped entries can be cleared out only when no list is
  // live.
  if (live_slots_ == 0) slots_.clear();
  gathering_from_ = slots_.size();
  closed_ = false;
}

void ConvertLineLists::add(SideNumber conference, long line) {
  std::uint32_t index = slot_of_[conference];
  if (index == kNoSlot) {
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

void ConvertLineLists::append(Slot& slot, long line) {
  const long step = line - slot.last_line;
  slot.last_line = line;
  if (slot.repeats > 0 && step == slot.step) {
    ++slot.repeats;
    return;
  }
  if (slot.repeats > 0) {
    // The step with a bit that says whether a repeat count follows: a step taken once, as in a
    // file in no order, costs no count.
    std::array<std::uint8_t, 20> run{};
    const auto step_bits = static_cast<std::uint64_t>(slot.step) << 1;
    std::size_t size = 0;
    if (slot.repeats == 1) {
      size = encode_number(step_bits, run.data());
    } else {
      size = encode_number(step_bits | 1, run.data());
      size += encode_number(slot.repeats - 2, run.data() + size);
    }
    const SideNumber conference = slot.conference;
    // On false the slot itself has been popped, so nothing below may touch it.
    if (!make_room(slot, size)) return;
    put_bytes(slots_[slot_of_[conference]], run.data(), size);
  }
  slot.step = step;
  slot.repeats = 1;
}

bool ConvertLineLists::make_room(const Slot& slot, std::size_t bytes) {
  const SideNumber conference = slot.conference;
  // A new slot has tail_used equal to kChunk, so its missing tail counts as full and the first
  // byte takes a chunk.
  const std::size_t in_tail = kChunk - slot.tail_used;
  const std::size_t chunks = bytes > in_tail ? (bytes - in_tail + kChunk - 1) / kChunk : 0;
  while (bytes_held_ + chunks * kChunkCost > budget_) {
    if (slots_.size() <= gathering_from_) return false;
    drop_last_begun();
    // Otherwise a dropped conference would be begun again at its next line, without its earlier
    // ones.
    closed_ = true;
    if (slot_of_[conference] == kNoSlot) return false;
  }
  return true;
}

void ConvertLineLists::put_bytes(Slot& slot, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (slot.tail_used == kChunk) {
      const std::uint32_t chunk = take_chunk();
      if (slot.tail == kNoChunk) {
        slot.head = chunk;
      } else {
        next_chunk_[slot.tail] = chunk;
      }
      slot.tail = chunk;
      slot.tail_used = 0;
    }
    pool_[slot.tail * kChunk + slot.tail_used++] = bytes[i];
  }
}

std::uint32_t ConvertLineLists::take_chunk() {
  bytes_held_ += kChunkCost;
  if (!free_chunks_.empty()) {
    const std::uint32_t chunk = free_chunks_.back();
    free_chunks_.pop_back();
    // A reused chunk still carries the link of its former list.
    next_chunk_[chunk] = kNoChunk;
    return chunk;
  }
  const auto chunk = static_cast<std::uint32_t>(next_chunk_.size());
  next_chunk_.push_back(kNoChunk);
  pool_.resize(pool_.size() + kChunk);
  return chunk;
}

void ConvertLineLists::visit(SideNumber conference, const LineVisit& visit) const {
  const Slot& slot = slots_[slot_of_[conference]];
  std::uint32_t chunk = slot.head;
  std::size_t at = 0;
  const auto next_byte = [&] {
    if (at == kChunk) {
      chunk = next_chunk_[chunk];
      at = 0;
    }
    return pool_[chunk * kChunk + at++];
  };
  const auto next_number = [&] {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t byte = next_byte();
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if (byte < 0x80) return value;
    }
  };
  long line = 0;
  // next_byte moves to the next chunk only when another byte is wanted, so a full last chunk ends
  // here with at equal to kChunk.
  while (chunk != kNoChunk && !(chunk == slot.tail && at == slot.tail_used)) {
    const std::uint64_t step_bits = next_number();
    const auto step = static_cast<long>(step_bits >> 1);
    const std::uint64_t repeats = (step_bits & 1) != 0 ? next_number() + 2 : 1;
    for (std::uint64_t n = repeats; n > 0; --n) visit(line += step);
  }
  for (std::uint64_t n = slot.repeats; n > 0; --n) visit(line += slot.step);
}

void ConvertLineLists::free_slot(Slot& slot) {
  // Freed chunks keep their links until take_chunk reuses them, so the walk can go on. The slot
  // stays in slots_, which keeps the later indexes valid.
  for (std::uint32_t chunk = slot.head; chunk != kNoChunk; chunk = next_chunk_[chunk]) {
    free_chunks_.push_back(chunk);
    bytes_held_ -= kChunkCost;
  }
  bytes_held_ -= sizeof(Slot);
  slot_of_[slot.conference] = kNoSlot;
  slot.live = false;
  --live_slots_;
}

void ConvertLineLists::drop(SideNumber conference) {
  const std::uint32_t index = slot_of_[conference];
  if (index == kNoSlot) return;
  free_slot(slots_[index]);
}

void ConvertLineLists::drop_last_begun() {
  Slot& last = slots_.back();
  // A list already dropped is only popped; freeing it twice would list its chunks as free twice
  // and lower bytes_held_ again.
  if (last.live) free_slot(last);
  slots_.pop_back();
}

}  // namespace zambro
