// A finding of the pairing check, as a value: what a consumer (the text lines, a JSON writer)
// needs to say it, and nothing kept per configuration line that has none.
//
// A finding names the file it is about by its role in the run (the configuration, the local or
// the host list), a line of that file or none, its kind, whether it is a problem, and the
// conferences it names, each by side and number (nullopt when the line names no conference of
// that side). A paired-twice finding also names every line that pairs its conference, a
// listed-twice finding both lines that list its number, a no-conversion-lines finding the lines
// that come close to being CONVERT lines. The names of the files (as opened), the numbers as
// read, the conference names and most message texts come from the run record, which outlives
// the findings: a finding costs 32 bytes, so that a configuration of millions of lines with a
// finding on each stays affordable. The findings on what only a second reading of the files
// shows (a malformed line, a near miss, a list's count or repeats, swapped lists, no CONVERT
// lines) keep their message text beside them, cut to a few dozen characters of quoted input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/run/conference_table.h"

namespace zambro {

enum class Side : std::uint8_t { kLocal, kHost };

// Every kind the check can report; the names are those of kind_name, for scripts.
enum class FindingKind : std::uint8_t {
  kNotListed,
  kNamesDiffer,
  kPairedTwice,
  kMalformed,
  kNoConvertLines,
  kCutShort,
  kFirstConference,
  kUnpaired,
  kCountMismatch,
  kListedTwice,
  kListsSwapped,
  kBadCount,
  kNearMiss,
};
inline constexpr std::size_t kFindingKinds = 13;

// "not-listed", "names-differ", ...: the kind as scripts read it.
std::string_view kind_name(FindingKind kind);
// Whether a finding of the kind is a problem (the run's status says so) or a note.
bool is_problem(FindingKind kind);

// The file a finding is about, in the order findings are listed.
enum class FindingFile : std::uint8_t { kConfiguration, kLocal, kHost };

// Which side a finding concerns when its kind says no more: the side (or both) whose conference
// is not listed, the side whose name is the other cut short.
enum class FindingSides : std::uint8_t { kNone, kLocal, kHost, kBoth };

struct FindingConference {
  Side side = Side::kLocal;
  std::optional<ConferenceNumber> number;
};

struct Finding {
  long line = 0;  // counting the file's lines from 1; 0 for a finding on no line
  FindingFile file = FindingFile::kConfiguration;
  FindingKind kind = FindingKind::kNotListed;
  FindingSides sides = FindingSides::kNone;
  std::uint8_t conference_count = 0;
  std::array<FindingConference, 2> conferences{};
  // How many lines the finding names, and where they begin among the lines that a holder of
  // findings keeps; the check hands the lines over with the finding instead (streamed_check.h).
  std::uint32_t lines_begin = 0;
  std::uint32_t lines_count = 0;

  bool problem() const { return is_problem(kind); }
  bool has_line() const { return line > 0; }
  std::span<const FindingConference> named() const {
    return {conferences.data(), conference_count};
  }
};

// How many findings there are of each kind and how many CONVERT lines were checked: what the
// summary says and the exit status follows.
struct FindingCounts {
  std::array<long, kFindingKinds> of_kind{};
  long lines_checked = 0;

  void add(FindingKind kind) { ++of_kind[static_cast<std::size_t>(kind)]; }
  long count(FindingKind kind) const { return of_kind[static_cast<std::size_t>(kind)]; }
  long problems() const;
  long notes() const;
};

static_assert(sizeof(Finding) <= 32);

}  // namespace zambro
