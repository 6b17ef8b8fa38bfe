// A second reading of an input file after the run, for the readers that judge what the file
// really holds: the file is opened by its native path as the run opened it (RunRecord's
// `opened`), so no lookup by case or separator can lead elsewhere, and read line by line as the
// run read it (line_reader.h: CR LF, CR or LF, a Ctrl-Z ends the file).
//
// Every line is held to the digest of the lines the run read of the file (line_digest.h), so
// that whatever is judged is the file the run read: a line that differs, one missing, or one
// more than a run that read to the end saw, is "the file changed since the run read it" at the
// first line found changed (file_changed.h), raised as the reading reaches it. Lines after those
// of a run that stopped before the end (a list read as far as its count) are read unchecked.
//
// A conference list is opened as the run opened it (files/packet/list_source.h): a QWK packet
// through its CONTROL.DAT, whose lines are held to the digest as a file's are; a packet that
// now reads another member than the run read, or none, is changed at its first line.
//
// A fault (the file cannot be opened or read, a line longer than the string limit) is a
// zambro::Fault that concerns the file as opened (and the member read) and names the line being
// read.
#pragma once

#include <string>

#include "app/run/line_digest.h"
#include "app/run/run_record.h"
#include "files/file_system.h"
#include "files/input_opener.h"
#include "files/line_reader.h"

namespace zambro {

class SecondReading {
 public:
  // The configuration, the file itself at its native path `opened`.
  // REQUIRES: run_read outlives the reading.
  SecondReading(FileSystem& files, const std::string& opened, const LineDigest& run_read);
  // A conference list where the run read it.
  // REQUIRES: run_read outlives the reading.
  SecondReading(FileSystem& files, const InputPath& list, const LineDigest& run_read);

  bool at_end();
  // The next line into `line`, reusing its storage; returns its number, counting from 1.
  // REQUIRES: !at_end()
  long read_line(std::string& line);

 private:
  SecondReading(OpenedInput input, const std::string& opened, std::string_view member_read,
                const LineDigest& run_read);

  std::string opened_;
  std::string member_;
  LineReader reader_;
  DigestFollower run_read_;
  long lines_read_ = 0;
};

}  // namespace zambro
