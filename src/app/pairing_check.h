// The check of the pairings: told of every conversion line of a run, it finds after a complete
// run what an operator would otherwise look for in the report, from the same conference tables
// and conversion lines the report was built from.
//
// Problems: a conversion line whose local or host conference is not listed (or that names no
// host conference), a line whose two names differ, a conference paired by more than one line.
// Notes, which are no problems: a name that is the other cut short, a listed conference that no
// line pairs.
//
// Each finding is one line as compilers write theirs, so that an editor can jump to it:
//
//   RNET.CFG:13: local 6 "For Sale" paired with host 106 "Buy & Sell": names differ
//   LOCAL.DAT: note: local 10 "Local News" is paired by no CONVERT line
//
// and a summary line ends the output. The lines are the files' code page 437 bytes, without a
// line end; showing them is the caller's business.
//
// Only the numbers and the line number of each conversion line are kept (16 bytes a line), so a
// configuration file of a million lines costs some 16 MB; names are looked up at the end.
#pragma once

#include <functional>
#include <string_view>
#include <deque>
#include <vector>

#include "app/compare_report.h"
#include "app/conference_lists.h"

namespace zambro {

struct CheckSources {
  std::string_view config_path;  // the paths as typed
  std::string_view local_path;
  std::string_view host_path;
};

struct CheckTally {
  long lines_checked = 0;
  long not_listed = 0;
  long names_differ = 0;
  long paired_twice = 0;  // conferences, each counted once however many lines pair it
  long notes = 0;
  long problems() const { return not_listed + names_differ + paired_twice; }
};

using CheckLineSink = std::function<void(std::string_view line)>;

class PairingCheck final : public ConversionObserver {
 public:
  void conversion(long line_number, const ConversionPair& pair) override;

  // Hands the findings to sink in the order of their lines, then the notes on unpaired
  // conferences (local, then host, by number), then the summary line.
  // REQUIRES: lists are the tables the told conversion lines were compared against.
  CheckTally report(const ConferenceLists& lists, const CheckSources& sources,
                    const CheckLineSink& sink) const;

  struct Conversion {
    long line_number;
    ConversionPair pair;
  };

 private:
  // A deque grows without copying what it holds, so the peak stays near 16 bytes a line.
  std::deque<Conversion> conversions_;
};

}  // namespace zambro
