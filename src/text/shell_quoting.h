// How standard error and standard output show a file name or an option text: a name is data,
// and a control character in it must neither drive the terminal (ESC, an OSC title, BEL, the
// UTF-8 form of CSI) nor split the line it stands in (a newline, CR).
//
// A text without such characters is shown as it is, blanks and quotes included, as every
// message has always shown it. A text with one is shown in the quoted form that GNU ls and rm
// use (their "shell-escape" style), which a POSIX shell with $'...' reads back as the very name:
//
//   a<LF>b.DAT   'a'$'\n''b.DAT'
//   <ESC>c.DAT   ''$'\033''c.DAT'
//   it's<TAB>    'it'\''s'$'\t'
//
// The characters so shown are C0 (00h-1Fh), DEL (7Fh) and C1 (U+0080-U+009F, two bytes in
// UTF-8). A byte that is not part of well-formed UTF-8 is shown the same way, as its octal
// escape: a native name on a POSIX host is any bytes, and a lone 9Bh is CSI to a terminal that
// reads 8-bit controls, while shown as "?" it would no longer name the file.
#pragma once

#include <string>
#include <string_view>

namespace zambro {

// True when `text` holds a character that shell_quoted() escapes.
bool needs_shell_quoting(std::string_view text);

// `text` in the quoted form, whatever it holds.
std::string shell_quoted(std::string_view text);

// `text` as it is when it needs no quoting, otherwise shell_quoted(text).
std::string shown_name(std::string_view text);

}  // namespace zambro
