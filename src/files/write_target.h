// Where a write may go: never over a file the run reads, never into the program's standard
// streams, never into a terminal, never through a link that another user planted in a shared
// directory; and only by one run at a time.
//
// The refusals come in two steps around the opening. Before it, a name that follows another
// user's link in a sticky, world-writable directory is refused (FileSystem::follows_foreign_link):
// opening through such a link could already create a file where its planter chose; and since
// the file is not cut before its first write-out, the links are judged again after it. Then
// the opened file is compared by identity with each file the run reads, so that neither a
// symbolic or hard link nor another spelling of the name can lead a write over an input; and
// with the standard streams (FileSystem::standard_streams): standard output and error, whose
// bytes the written ones would mix with (`zambro > compare.rpt`, or a report named /dev/stdout
// when that is a pipe), and standard input, which the run reads (`< compare.rpt`). A terminal is
// refused, because the bytes written would reach it raw, escape sequences included. A pipe or a
// device such as /dev/null is written as before. Each refusal is a fault that names the file
// written and, for an input, the input as the operator typed it; the note for an input names
// that input once ("the report would overwrite the input LOCAL.DAT", or "compare.rpt would
// overwrite the input LOCAL.DAT" when the report was named otherwise).
//
// Last, before anything is cut, the file is locked (OutputStream::try_lock): a second run that
// finds it locked leaves it to the first, which would otherwise see its rows mixed with the
// second's, and ends with a fault that says so.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace zambro {

// A file that no write may replace.
struct KeptFile {
  std::string shown_name;   // as a refusal names it: the name as typed
  std::string native_path;  // the path it was opened by
};

// Throws when opening `native_path` (the name `name` as mapped) for writing would follow a
// foreign link.
void check_links_to_write_through(FileSystem& fs, std::string_view name,
                                  const std::string& native_path);

// Throws when `native_path` already leads to one of the kept files: refused before the opening,
// since opening an input that is a named pipe, which the run has read and closed, would fail
// for want of a reader and hide why the write is refused.
void check_not_kept(FileSystem& fs, std::string_view name, const std::string& native_path,
                    std::span<const KeptFile> kept);

// Throws when the stream opened for `name` leads to a terminal, to one of the kept files or to
// one of the program's own outputs.
void check_opened_for_writing(FileSystem& fs, std::string_view name, const OutputStream& stream,
                              std::span<const KeptFile> kept);

// Locks the stream opened for `name`; throws when another run holds its lock.
void lock_for_writing(std::string_view name, OutputStream& stream);

}  // namespace zambro
