// What a complete run read, as one value: the three paths (and where the report went), both
// conference lists and what the configuration file held. The main sequence fills it as it runs;
// the report rows, the screen rows and the check are all computed from it, and consumers that
// come after the run (the check, a writer of another format) read it instead of hooking into the
// run.
//
// Of every file the record keeps a digest of the lines the run read (line_digest.h: the lists'
// in ConferenceList, the configuration's here), which lets a second reading tell a file changed
// since the run; a run that nothing reads again leaves them out. The CONVERT lines themselves are
// not kept, only counted, so that a run's memory does not grow with the configuration file: a
// consumer that needs them reads the configuration again, held to the digest.
//
// An input that is a pipe is kept whole, as the run read it (files/pipe_copies.h): the readings
// after the run are served from that copy, never from the pipe, which has nothing left to give.
#pragma once

#include <string>
#include <string_view>

#include "app/run/conference_list.h"
#include "app/run/line_digest.h"
#include "files/path_name.h"
#include "files/pipe_copies.h"

namespace zambro {

// A path as the operator typed it or the command line gave it, and as the file system opened it
// (its native path; empty while the file has not been opened). A list that came in a QWK packet
// is read from the packet's member `member` (CONTROL.DAT as the archive spells it), empty for
// a file read itself.
struct InputPath {
  PathName name;
  std::string opened;
  std::string member;
};

// Where the report goes unless the command line says otherwise: in the current directory, by
// the program's own name for it, looked up as a typed name is.
inline constexpr std::string_view kReportName = "compare.rpt";

struct RunRecord {
  InputPath local_path;
  InputPath host_path;
  InputPath config_path;
  PathName report_path = PathName::typed(kReportName);
  std::string report_opened;  // the report's native path once it is open, else empty
  // The absolute current directory as the file system told it when the run began ("" when
  // unknown), so that consumers can name the files as opened relative to it.
  std::string current_directory;
  ConferenceList local;
  ConferenceList host;
  long convert_line_count = 0;  // how many lines of the configuration are CONVERT lines
  LineDigest config_digest;     // of every line the run read of the configuration
  PipeCopies pipe_copies;       // of the inputs that are pipes, for every reading of them

  // For a run that nothing reads again after it (no check, no JSON).
  void leave_out_digests() {
    local.digest.leave_out();
    host.digest.leave_out();
    config_digest.leave_out();
  }
};

}  // namespace zambro
