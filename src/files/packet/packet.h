// A QWK packet: the ZIP archive a host sends (HUBID.QWK), whose CONTROL.DAT member is the
// host's conference list, beside MESSAGES.DAT and the index files. Whether a file is one is
// judged by its bytes, never by its name; its list is read straight from it, inflated as it is
// read, with no file unpacked anywhere and the messages never read.
//
// A packet that cannot serve is a Fault that says why in the sysop's words (see
// files/packet/fault_sites.h): it holds no CONTROL.DAT (a reply packet holds none, and the
// fault says so; a short archive is named by what it holds), or more than one; CONTROL.DAT is
// encrypted, or compressed by a method other than storing or deflating (named: bzip2, LZMA,
// ...); the archive is cut short or damaged; its bytes do not match their size or CRC-32.
#pragma once

#include <memory>
#include <string>

#include "files/file_system.h"

namespace zambro {

// Whether the stream's bytes are a ZIP archive: a local header's signature at the start, or an
// end record of a ZIP directory at the end (an archive with a program in front of it, as a
// self-extracting one). Leaves the stream at its start, so that a file that is none reads on as
// text. A stream that cannot seek (a pipe, a device) is never taken for one: nothing of it is
// read.
bool is_zip_archive(InputStream& stream);

// The packet's CONTROL.DAT (its name in any case, at the archive's root) as a stream of its
// bytes, which the line reader reads as any list; the stream closes the packet when it closes.
// The directory is read here, so that a packet that cannot serve faults before anything of the
// list is read. When `member` is given it receives the member's name as the archive spells it
// (control.dat, Control.Dat), by which a finding names it.
// REQUIRES: packet->size() has a value
std::unique_ptr<InputStream> open_control_file(std::unique_ptr<InputStream> packet,
                                               std::string* member = nullptr);

}  // namespace zambro
