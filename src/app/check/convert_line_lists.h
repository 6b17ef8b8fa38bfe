// The CONVERT lines that pair each conference, kept for the check's paired-twice findings, which
// name every such line at the first of them: a finding near the top of a long configuration names
// lines from all over it, so the lines must be known before the reading that writes the
// findings reaches them. Memory stays within a budget whatever the file holds: a list keeps its
// lines as runs of equal steps (a variable-length number for the step, with one for the repeat
// count when there is more than one), so a configuration written by a script, whose conferences
// come round at a fixed period, costs a few bytes a conference, and one in no order about two
// bytes a line.
//
// The lists are gathered during a reading, each conference's from the line that first pairs it
// (the order the findings come in: by first line, local before host). When the budget runs out,
// the list begun last goes and no further list is begun in that reading: what is kept is always
// every line of the first conferences, in that order, so that the conferences left out can be
// gathered by a later reading once the kept ones are written and dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/check/finding.h"
#include "app/run/conference_table.h"

namespace zambro {

// A conference of one side: the local numbers first, then the host numbers.
using SideNumber = std::uint32_t;
inline constexpr std::size_t kSideNumbers = std::size_t{2} * 65536;
inline SideNumber side_number(Side side, ConferenceNumber number) {
  return (side == Side::kLocal ? 0u : 65536u) + number;
}

using LineVisit = std::function<void(long line)>;

class ConvertLineLists {
 public:
  explicit ConvertLineLists(std::size_t budget_bytes);

  // Starts gathering in a new reading; the lists kept so far stay whole, and new ones are begun
  // after them. A list is complete once the reading that began it has ended.
  void begin_gathering();
  // Takes a line that pairs the conference, in file order, when its list is being gathered in
  // this reading or may still be begun.
  void add(SideNumber conference, long line);

  bool holds(SideNumber conference) const { return slot_of_[conference] != kNoSlot; }
  // Hands visit each line of a held list, in order. REQUIRES: holds(conference), and the
  // reading that began it has ended.
  void visit(SideNumber conference, const LineVisit& visit) const;
  // Frees a list once its finding is written.
  void drop(SideNumber conference);

  std::size_t bytes_held() const { return bytes_held_; }

 private:
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;
  static constexpr std::uint32_t kNoChunk = UINT32_MAX;
  // The lists' bytes go in chunks of one pool, each with the index of the chunk that follows,
  // so that the memory they take is what the budget counts, with no allocator's slack.
  static constexpr std::size_t kChunk = 64;
  static constexpr std::size_t kChunkCost = kChunk + sizeof(std::uint32_t);
  struct Slot {
    SideNumber conference = 0;
    std::uint32_t head = kNoChunk;  // the runs, each a step and maybe its repeat count
    std::uint32_t tail = kNoChunk;
    std::size_t tail_used = kChunk;
    long last_line = 0;
    long step = 0;  // the run not yet written: `repeats` steps of `step` lines
    std::uint64_t repeats = 0;
    bool live = false;
  };
  void append(Slot& slot, long line);
  // Makes room for `bytes` more bytes of the slot's list, dropping the lists begun last in this
  // reading as needed; false when the slot's own list went.
  bool make_room(const Slot& slot, std::size_t bytes);
  void put_bytes(Slot& slot, const std::uint8_t* bytes, std::size_t count);
  std::uint32_t take_chunk();
  void free_slot(Slot& slot);
  void drop_last_begun();

  std::size_t budget_;
  std::size_t bytes_held_ = 0;
  std::vector<std::uint32_t> slot_of_;
  std::vector<Slot> slots_;         // in the order the lists were begun
  std::size_t gathering_from_ = 0;  // the first slot begun in this reading
  std::size_t live_slots_ = 0;
  bool closed_ = false;  // a list was dropped for room: no more are begun in this reading
  std::vector<std::uint8_t> pool_;
  std::vector<std::uint32_t> next_chunk_;
  std::vector<std::uint32_t> free_chunks_;
};

}  // namespace zambro
