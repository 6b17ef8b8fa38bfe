// The CONVERT lines of a configuration file read the straightforward way, for the tests that
// hold the program's readings to them: every line that begins with "CONVERT", its fields found
// by position and each read by the full number rules (to number, then rounding), with none of
// the shortcuts the one parser (convert_line.h) takes for the usual lines. The run keeps none of
// these lines; a test that wants them reads them here, by the same line reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/run/convert_line.h"
#include "files/file_system.h"

namespace zambro {

// The pairing the report reads in a CONVERT line: the value part is what follows the first "="
// (the whole line without one), its local field what stands before the first ",", its host field
// what follows that "," up to the first ";"; without a "," the local field runs to the first ";"
// and there is no host side.
Pairing pairing_by_full_rules(std::string_view line);

// A CONVERT line as a test keeps it: where it stands (counting from 1) and what it pairs.
struct NumberedPairing {
  long line_number;
  Pairing pairing;
};

// Every CONVERT line of the file in order, with its pairing by the full rules.
std::vector<NumberedPairing> convert_lines_of(FileSystem& files, const std::string& path);

}  // namespace zambro
