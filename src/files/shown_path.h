// How a note on standard error names a file: relative to the current directory when the file
// lies inside it, as a shell user would type it there, and absolute otherwise, so that the name
// always leads to the file from where the program was started.
//
// The rule works on the names alone; it never asks the host. "." components are dropped and a
// leading ".." climbs out of the current directory, which is exact since the current directory
// comes from the host without symbolic links. A ".." after a component of the path itself is
// not resolved (that component may be a link, and the kernel goes to the link target's parent):
// such a path is shown as it was opened. Likewise a current directory reached through a link
// is not recognised in an absolute path that spells the link: such a file is shown absolute,
// which still names it.
#pragma once

#include <string>
#include <string_view>

namespace zambro {

// `opened` as the note shows it, given the absolute `current_directory`; `opened` unchanged
// when the current directory is unknown ("") or the path is empty.
std::string shown_path(std::string_view opened, std::string_view current_directory);

// A file's shown name followed by the member of it that was read, in the form that `ar` and
// the linkers use, HUB.QWK(CONTROL.DAT); the name alone for a file read itself (member "").
std::string with_member(std::string shown, std::string_view member);

}  // namespace zambro
