// A second reading of an input file after the run, for the readers that judge what the file
// really holds: the file is opened by its native path as the run opened it (RunRecord's
// `opened`), so no lookup by case or separator can lead elsewhere, and read line by line as the
// run read it (line_reader.h: CR LF, CR or LF, a Ctrl-Z ends the file).
//
// A fault (the file cannot be opened or read, a line longer than the string limit) is a
// zambro::Fault that concerns the file as opened and names the line being read.
#pragma once

#include <string>

#include "files/file_system.h"
#include "files/line_reader.h"

namespace zambro {

class SecondReading {
 public:
  SecondReading(FileSystem& files, const std::string& opened);

  bool at_end();
  // The next line into `line`, reusing its storage; returns its number, counting from 1.
  // REQUIRES: !at_end()
  long read_line(std::string& line);

 private:
  std::string opened_;
  LineReader reader_;
  long lines_read_ = 0;
};

}  // namespace zambro
