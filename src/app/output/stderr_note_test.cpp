/*
 * Checks each note character for character: faults go through fault_note, paths without an input
 * file through missing_file_note, and a finished note through note_line. Two tables hold inputs
 * beside the expected text, and the longer tests build their faults by hand, because there the
 * order of the calls on the fault is what matters. File questions go to a MemoryFileSystem, mostly
 * behind a wrapper that puts relative paths under /bbs, so no result depends on the host's disk.
 * One test walks the fault-site registries instead, since their words end up inside the notes.
 */
#include "app/output/stderr_note.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "app/run/fault_sites.h"
#include "files/fault_sites.h"
#include "files/packet/fault_sites.h"
#include "host/fault_sites.h"
#include "screen/fault_sites.h"
#include "testing/memory_file_system.h"
#include "text/fault_sites.h"

namespace zambro {
namespace {

// One fault and the note it must give. An empty file, a line of 0 and an empty explanation stand
// for a layer that said nothing, so the loop below leaves out the matching call.
struct NoteCase {
  const char* label;
  // Screen text in code page 437, as is the explanation; the file is a host name, already UTF-8.
  std::string message;
  FaultLocation site;
  std::string file;
  long line;
  std::string explanation;
  std::string note;
};

// The rows walk through the shapes of the note. In the code page row the byte 82 of the message
// and the explanation must become C3 A9, while the file's own C3 A9 must pass through unchanged;
// converting the file too would garble it. The two rows with a blank at the end differ in one
// byte: the line feed in the second turns the double quotes into the shell's form.
const NoteCase kNoteCases[] = {
    {"file, line and why", "Input past end of file", files_fault_site::kReadLine, "HOST.DAT", 15,
     "the file ends where a conference name is due",
     "HOST.DAT:15: the file ends where a conference name is due (Input past end of file)"},
    {"the system's reason", "Path/File access error", host_fault_site::kOpenForWriting,
     "compare.rpt", 0, "Permission denied",
     "compare.rpt: Permission denied (Path/File access error)"},
    {"inside the current directory", "Disk full", host_fault_site::kWrite, "/bbs/out/compare.rpt",
     0, "No space left on device", "out/compare.rpt: No space left on device (Disk full)"},
    {"outside it", "Disk full", host_fault_site::kWrite, "/tmp/compare.rpt", 0,
     "No space left on device", "/tmp/compare.rpt: No space left on device (Disk full)"},
    {"unexplained: the site's words", "Disk full", files_fault_site::kWriteOut, "compare.rpt", 0,
     "", "compare.rpt: the medium took fewer bytes than were written (Disk full)"},
    {"no file", "Illegal function call", screen_fault_site::kLocate, "", 0, "",
     "a position outside the screen (Illegal function call)"},
    {"words that repeat the text are said once", "Out of memory", app_fault_site::kOutOfMemory, "",
     0, "", "Out of memory"},
    {"a site no registry knows", "Device fault", {0x7000, 1}, "x", 0, "", "x: Device fault"},
    {"code page 437 becomes UTF-8", "caf\x82 is a terminal", files_fault_site::kWriteTarget,
     "caf\xC3\xA9", 0, "a terminal, not caf\x82",
     "caf\xC3\xA9: a terminal, not caf\xC3\xA9 (caf\xC3\xA9 is a terminal)"},
    {"a blank at the end is quoted", "Input past end of file", files_fault_site::kReadLine,
     "RNET.CFG ", 2, "",
     "\"RNET.CFG \":2: the file ends where another line is due (Input past "
     "end of file)"},
    {"a control character: the shell's form, which shows the blank too", "Input past end of file",
     files_fault_site::kReadLine, "RNET\n.CFG ", 2, "",
     "'RNET'$'\\n''.CFG ':2: the file ends where another line is due (Input past end of file)"},
};

TEST(FaultNote, NamesFileLineAndWhyBeforeTheScreensText) {
  for (const NoteCase& c : kNoteCases) {
    Fault fault(c.message, c.site);
    // Calling a setter with an empty value would test something else than a fault on which that
    // setter was never called, so each call is made only when the row has something to say.
    if (!c.file.empty()) fault.concern(c.file);
    if (c.line > 0) fault.at_line(c.line);
    if (!c.explanation.empty()) fault.explain(c.explanation);
    // With /bbs as current directory, /bbs/out/compare.rpt shortens to out/compare.rpt, and
    // /tmp/compare.rpt stays absolute.
    EXPECT_EQ(fault_note(fault, "/bbs"), c.note) << c.label;
  }
}

// The first file, line and explanation stick. A fault gathers details on its way up, and the layer
// nearest the failure knows them best, so outer layers may offer theirs without checking what is
// already set.
TEST(FaultNote, KeepsWhatTheNearestLayerSaid) {
  Fault fault("Device I/O error", host_fault_site::kRead);
  fault.concern("LOCAL.DAT");
  fault.at_line(12);
  fault.explain("Input/output error");
  // From here on the calls play an outer layer; none of the three values may show in the note.
  fault.concern("other");
  fault.at_line(99);
  fault.explain("the file ends where a conference name is due");
  EXPECT_EQ(fault_note(fault, "/"), "LOCAL.DAT:12: Input/output error (Device I/O error)");
}

// Words that say it all are the whole note: the file and the screen's text would only name
// again what they name.
TEST(FaultNote, IsTheWholeExplanationAloneWhenItSaysItAll) {
  Fault fault("caf\x82 would overwrite LOCAL.DAT", files_fault_site::kWriteTarget);
  fault.explain_whole("the report would overwrite the input LOCAL.DAT");
  fault.concern("/bbs/LOCAL.DAT");
  // Comes after explain_whole and must change nothing, just as the file given before it must not
  // appear in front of the note.
  fault.explain("words of a farther layer");
  EXPECT_EQ(fault_note(fault, "/bbs"), "the report would overwrite the input LOCAL.DAT");

  Fault named_otherwise("caf\x82 would overwrite LOCAL.DAT", files_fault_site::kWriteTarget);
  // The whole explanation is still code page 437 and needs the conversion, even though nothing is
  // put around it.
  named_otherwise.explain_whole("caf\x82 would overwrite the input LOCAL.DAT");
  named_otherwise.concern("/bbs/caf\xC3\xA9");
  EXPECT_EQ(fault_note(named_otherwise, "/bbs"), "caf\xC3\xA9 would overwrite the input LOCAL.DAT");
}

// A list read from a packet names the packet and its member as `ar` does; a fault of the packet
// itself names the packet alone, with no line, even when a later layer offers one.
TEST(FaultNote, NamesAPacketsMemberAndThePacketAloneForItsOwnFault) {
  // The packet is shortened against the current directory, the member is printed in the case it
  // was given, and the line counts within the member.
  Fault in_member("Input past end of file", files_fault_site::kReadLine);
  in_member.concern("/bbs/HUB.QWK", "control.dat");
  in_member.at_line(14);
  in_member.explain("the file ends where a conference name is due");
  EXPECT_EQ(fault_note(in_member, "/bbs"),
            "HUB.QWK(control.dat):14: the file ends where a conference name is due (Input past "
            "end of file)");

  Fault damaged("Device I/O error", packet_fault_site::kCrc);
  damaged.concern_whole("/bbs/in/HUB.QWK");
  damaged.concern("/bbs/in/HUB.QWK", "CONTROL.DAT");
  damaged.at_line(1);
  EXPECT_EQ(fault_note(damaged, "/bbs"),
            "in/HUB.QWK: the packet is damaged: CONTROL.DAT does not match its CRC-32 (Device I/O "
            "error)");
}

// The note reads "FILE: WHY (TEXT)", so the words of every site start in lower case (or with
// the name of the member they are about) and end without a full stop; the core's lookup finds
// the very words of its registries.
TEST(FaultSiteRegistries, GiveEverySitePlainWords) {
  struct Registry {
    const char* layer;
    std::span<const FaultLocation> sites;
    std::span<const SitePlainWords> words;
    // False for the host alone, whose sites plain_words_of must answer with an empty view.
    bool in_core;
  };
  const Registry registries[] = {
      {"text", text_fault_site::kAll, text_fault_site::kPlainWords, true},
      {"screen", screen_fault_site::kAll, screen_fault_site::kPlainWords, true},
      {"files", files_fault_site::kAll, files_fault_site::kPlainWords, true},
      {"packet", packet_fault_site::kAll, packet_fault_site::kPlainWords, true},
      {"app", app_fault_site::kAll, app_fault_site::kPlainWords, true},
      {"host", host_fault_site::kAll, host_fault_site::kPlainWords, false},
  };
  for (const Registry& registry : registries) {
    for (const FaultLocation site : registry.sites) {
      SCOPED_TRACE(std::string(registry.layer) + " site " + std::to_string(site.offset));
      const std::string_view words = plain_words_in(registry.words, site);
      // An assertion that stops the test, because front() and back() below are undefined on an
      // empty view.
      ASSERT_FALSE(words.empty());
      EXPECT_TRUE((words.front() >= 'a' && words.front() <= 'z') ||
                  words.starts_with("CONTROL.DAT"))
          << words;
      EXPECT_NE(words.back(), '.') << words;
      // Holds both directions: a core site gives exactly its registry's words, a host site gives
      // none although its own registry has some.
      EXPECT_EQ(plain_words_of(site), registry.in_core ? words : std::string_view()) << words;
    }
  }
}

// A path as typed, in DOS or host form, and the note for it when /bbs is the current directory.
struct MissingNoteCase {
  const char* label;
  std::string typed;
  std::string note;
};

// Directories that exist take the host's spelling, so LISTS becomes lists, but a last part that is
// not found keeps the typed case, as in Nope.dat. The path ..\bbs\.\Nope.dat climbs out of /bbs
// and back in, and so shows as a bare name.
const MissingNoteCase kMissingNoteCases[] = {
    {"a missing file", "nope.dat", "nope.dat: not found"},
    {"as it would be opened", "..\\bbs\\.\\Nope.dat", "Nope.dat: not found"},
    {"its directory found in any case", "LISTS\\nope.dat", "lists/nope.dat: not found"},
    {"a missing directory on the way", "nodir/x.cfg", "nodir/x.cfg: not found"},
    {"outside the current directory", "/etc/x.cfg", "/etc/x.cfg: not found"},
    {"a directory", "LISTS", "lists: is a directory"},
    {"a device", "\\dev\\null", "/dev/null: is not a regular file"},
    {"a wildcard that matches nothing", "lists/*.dat", "lists/*.dat: not found"},
    {"a drive letter maps to nothing", "C:\\caf\x82.dat",
     "C:\\caf\xC3\xA9.dat: not found: a drive letter names nothing on this system"},
    {"a drive's current directory", "c:LOCAL.DAT",
     "c:LOCAL.DAT: not found: a drive letter names nothing on this system"},
    {"a code page 437 name", "caf\x82.dat", "caf\xC3\xA9.dat: not found"},
    {"a blank at the end", "nope.dat ", "\"nope.dat \": not found"},
};

// A file system whose current directory is /bbs, as a sysop's would be.
class InBbsDirectory final : public FileSystem {
 public:
  // Keeps a reference, so the memory file system must outlive this object.
  explicit InBbsDirectory(MemoryFileSystem& files) : files_(files) {}
  FileKind kind(const std::string& path) override { return files_.kind(in_bbs(path)); }
  std::optional<FileIdentity> identity(const std::string& path) override {
    return files_.identity(in_bbs(path));
  }
  std::vector<std::string> list_directory(const std::string& path) override {
    return files_.list_directory(in_bbs(path));
  }
  bool follows_foreign_link(const std::string& path) override {
    return files_.follows_foreign_link(in_bbs(path));
  }
  // Takes the bytes of a name and not a path to look up, so nothing is put in front.
  std::string native_name(std::string_view cp437_bytes) override {
    return files_.native_name(cp437_bytes);
  }
  std::string current_directory() override { return "/bbs"; }
  std::vector<StandardStream> standard_streams() override { return files_.standard_streams(); }
  std::optional<std::string> home_directory(const std::string& user_name) override {
    return files_.home_directory(user_name);
  }
  std::unique_ptr<InputStream> open_for_reading(const std::string& path) override {
    return files_.open_for_reading(in_bbs(path));
  }
  std::unique_ptr<OutputStream> open_for_writing(const std::string& path) override {
    return files_.open_for_writing(in_bbs(path));
  }

 private:
  // Turns lists into /bbs/lists and leaves /dev/null alone. Dots are not resolved here.
  static std::string in_bbs(const std::string& path) {
    return path.starts_with('/') ? path : "/bbs/" + path;
  }
  MemoryFileSystem& files_;
};

TEST(MissingFileNote, NamesThePathAsItWouldBeOpened) {
  MemoryFileSystem memory;
  // Created in lower case, so that the rows typed as LISTS prove the search ignores case.
  memory.add_directory("/bbs/lists");
  memory.add_device("/dev/null");
  memory.translate('\x82', "\xC3\xA9");
  InBbsDirectory files(memory);
  for (const MissingNoteCase& c : kMissingNoteCases) {
    EXPECT_EQ(missing_file_note(files, "Local Control DAT", PathName::typed(c.typed)), c.note)
        << c.label;
  }
}

// Standard input is a pipe like any other, but no input while the keys come from it.
TEST(MissingFileNote, SaysWhenStandardInputIsWhereTheKeysComeFrom) {
  MemoryFileSystem memory;
  memory.add_pipe("/dev/fd/0", "list");
  // The link's target is relative to its own directory: /dev/stdin leads to /dev/fd/0, the pipe
  // registered below as standard input.
  memory.add_symlink("fd/0", "/dev/stdin");
  memory.make_standard_stream("standard input", "/dev/fd/0");
  InBbsDirectory files(memory);
  // The pipe exists, so only kKeys makes it count as not found. The note names /dev/stdin as typed
  // and not the pipe it leads to.
  EXPECT_EQ(missing_file_note(files, "Host Control DAT", PathName::typed("/dev/stdin"),
                              StandardInput::kKeys),
            "/dev/stdin: not found: standard input is where the keys come from");
}

// With no path to name, the field's label takes its place at the front.
TEST(MissingFileNote, NamesTheFieldLeftEmpty) {
  MemoryFileSystem files;
  EXPECT_EQ(missing_file_note(files, "RNET Config File", PathName()),
            "RNET Config File: no path was given");
}

// Bold and red are each reset before the blank or the line end that follows, so no colour runs
// into the next output.
TEST(NoteLine, ColoursTheNoteAsAnError) {
  EXPECT_EQ(note_line("LOCAL.DAT: not found", false), "zambro: LOCAL.DAT: not found\n");
  EXPECT_EQ(note_line("LOCAL.DAT: not found", true),
            "\x1b[1mzambro:\x1b[m \x1b[31mLOCAL.DAT: not found\x1b[m\n");
}

}  // namespace
}  // namespace zambro
