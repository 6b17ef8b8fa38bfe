// The pairing lines of a configuration file read the straightforward way, for the tests that
// hold the program's readings to them: the report takes every line that begins with "CONVERT"
// and reads its fields by position, each by the full number rules (to number, then rounding),
// with none of the shortcuts the comparison takes for plain fields. The run keeps none of these
// lines; a test that wants them reads them here, the same lines by the same line reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/check/pairing_check.h"
#include "app/run/conversion_line.h"
#include "files/file_system.h"

namespace zambro {

// The pair the report reads in a pairing line: the value part is what follows the first "="
// (the whole line without one), its local field what stands before the first ",", its host field
// what follows that "," up to the first ";"; without a "," the local field runs to the first ";"
// and there is no host side.
ConversionPair pair_by_full_rules(std::string_view line);

// Every pairing line of the file in order, with its line number and the pair above.
std::vector<PairingLine> pairing_lines_of(FileSystem& files, const std::string& path);

}  // namespace zambro
