// The one line on standard error that says what went wrong, after "zambro: ", for a fault and
// for a missing input file. The screen keeps its own texts; the note adds what the screen has
// no room for:
//
//   fault         FILE:LINE: WHY (SCREEN TEXT)   HOST.DAT:15: the file ends where a conference
//                                                name is due (Input past end of file)
//                 FILE: WHY (SCREEN TEXT)        compare.rpt: Permission denied (Path/File
//                                                access error)
//                 WHY (SCREEN TEXT)              for a fault that concerns no file
//                 WHY                            for a fault whose words say it all and name
//                                                its files (Fault::explanation_is_whole):
//                                                the report would overwrite the input LOCAL.DAT
//   missing file  PATH: not found                LOCAL.DAT: not found
//                 PATH: is a directory           LISTS: is a directory
//                 PATH: is not a regular file    /dev/zero: is not a regular file (a device,
//                                                a socket)
//                 PATH: not found: standard input is where the keys come from
//                 PATH: not found: a drive letter names nothing on this system
//                 FIELD: no path was given       Host Control DAT: no path was given
//
// FILE is the file as opened and PATH the name as it would be opened (typed names mapped onto
// the host), both shown relative to the current directory when inside it (shown_path.h); a name
// with a drive letter, which maps to nothing where the host has none, is shown as typed. LINE
// is the line being read, when there was one. WHY is the fault's explanation, else its site's plain
// words from the registries; words that only repeat the screen's text ("Out of memory") are said
// once. A name with a control character or a byte outside UTF-8 is shown in the shell's quoted form
// ('a'$'\n''b.DAT', see shell_quoting.h), so that the note stays one line and drives no
// terminal; otherwise a name with a blank at either end stands in double quotes, as typed.
// Screen texts and typed names are code page 437 and become UTF-8 here, as the screen dump does.
#pragma once

#include <string>
#include <string_view>

#include "app/run/run_outcome.h"
#include "files/file_exists.h"
#include "files/file_system.h"
#include "files/path_name.h"
#include "text/fault.h"

namespace zambro {

// A note as standard error gets it: "zambro: ", the note and a line end; with colour
// (colour_choice.h) "zambro:" in bold and the note in red, as a compiler writes an error, each
// piece closed (colour_codes.h).
std::string note_line(std::string_view note, bool colour);

// The plain words that the fault-site registries of the core keep for `location`; "" for a
// location they do not list (the host's sites explain their faults themselves).
std::string_view plain_words_of(FaultLocation location);

std::string fault_note(const Fault& fault, std::string_view current_directory);

// The note for the input whose field `field` held `path` when the probe found no input file of
// that name, standard input being as `standard_input` says (files/file_exists.h).
std::string missing_file_note(FileSystem& fs, std::string_view field, const PathName& path,
                              StandardInput standard_input = StandardInput::kFree);

// The note of a run's end: the fault's, the missing input's, else the run's own message (empty
// after a complete run or a break).
std::string run_note(const RunOutcome& outcome, FileSystem& fs);

}  // namespace zambro
