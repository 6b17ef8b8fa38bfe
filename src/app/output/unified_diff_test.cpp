/*
 * Runs configuration_diff on files held in memory and compares the result with literal diffs and
 * refusals. record_of reads a file through LineReader to make the run's record, and diff_of stores
 * the file, makes that record and asks for the diff from the same file system, so the digest fits
 * the bytes. Tests that alter the file, or count its reads, after the run call record_of
 * themselves, because the record has to be made first.
 */
#include "app/output/unified_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/check/file_changed.h"
#include "files/line_reader.h"
#include "files/raw_line_reader.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

using namespace std::string_literals;

// No action is set, so the default one stays, which the expected diffs show to be a replacement.
// old_text is the line without its end and without anything from a Ctrl-Z on.
Suggestion replace(long line, std::string old_text, std::string new_text, ConferenceNumber local) {
  Suggestion suggestion;
  suggestion.line = line;
  suggestion.old_text = std::move(old_text);
  suggestion.new_text = std::move(new_text);
  suggestion.local = local;
  return suggestion;
}

Suggestion add(long after, std::string new_text, ConferenceNumber local) {
  Suggestion suggestion;
  suggestion.action = SuggestionAction::kAdd;
  suggestion.line = after;
  suggestion.new_text = std::move(new_text);
  suggestion.local = local;
  return suggestion;
}

std::string reason(const Suggestion& suggestion) {
  return "local " + std::to_string(suggestion.local);
}

// The record of a complete run of the configuration at `path`: its digest as the line reader
// reads it.
RunRecord record_of(MemoryFileSystem& files, const std::string& path) {
  RunRecord record;
  record.config_path.opened = path;
  LineReader reader(files.open_for_reading(path));
  while (!reader.at_end()) record.config_digest.add(reader.read_line());
  record.config_digest.end();
  return record;
}

ConfigurationDiff diff_of(const std::string& file, const std::vector<Suggestion>& suggestions) {
  MemoryFileSystem files;
  files.add_file("C.CFG", file);
  // A 7-byte read of "; RNET\r\n" ends between the CR and the LF, so one line end is spread over
  // two reads.
  files.set_read_size(7);  // buffer boundaries amid the lines and their ends
  return configuration_diff(record_of(files, "C.CFG"), files, suggestions, reason);
}

struct DiffCase {
  const char* label;
  // A std::string, as the bytes may include NULs. A literal with NULs needs the s suffix, or its
  // conversion would stop at the first one.
  std::string file;
  std::vector<Suggestion> suggestions;
  std::string diff;
};

// Has to stand above the table: both are built at run time in the order of their definitions, and
// the rows append this string.
const std::string kHeaders = "--- C.CFG\n+++ C.CFG\n";

const std::vector<DiffCase> kDiffCases = {
    {"CR LF: the line ends stay",
     "; RNET\r\nCONVERT=1,101\r\nCONVERT=2,102 ; chat\r\n\r\n",
     {replace(3, "CONVERT=2,102 ; chat", "CONVERT=2,120 ; chat", 2)},
     "./C.CFG:3: local 2\n" + kHeaders +
         "@@ -1,4 +1,4 @@\n ; RNET\r\n CONVERT=1,101\r\n-CONVERT=2,102 ; chat\r\n"
         "+CONVERT=2,120 ; chat\r\n \r\n"},
    {"LF",
     "; RNET\nCONVERT=1,101\nCONVERT=2,102\n",
     {replace(2, "CONVERT=1,101", "CONVERT=1,110", 1), add(3, "CONVERT=3,103", 3)},
     "./C.CFG:2: local 1\n./C.CFG:4: local 3\n" + kHeaders +
         "@@ -1,3 +1,4 @@\n ; RNET\n-CONVERT=1,101\n+CONVERT=1,110\n CONVERT=2,102\n"
         "+CONVERT=3,103\n"},
    {"no line end at the end: the old last line gains the file's first",
     "; RNET\r\nCONVERT=1,101",
     {add(2, "CONVERT=2,102", 2), add(2, "CONVERT=3,103", 3)},
     "./C.CFG:3: local 2\n./C.CFG:4: local 3\n" + kHeaders +
         "@@ -1,2 +1,4 @@\n ; RNET\r\n-CONVERT=1,101\n\\ No newline at end of file\n"
         "+CONVERT=1,101\r\n+CONVERT=2,102\r\n+CONVERT=3,103\n\\ No newline at end of file\n"},
    {"the only line, without an end, gains CR LF",
     "CONVERT=1,101",
     {replace(1, "CONVERT=1,101", "CONVERT=1,110", 1), add(1, "CONVERT=2,102", 2)},
     "./C.CFG:1: local 1\n./C.CFG:2: local 2\n" + kHeaders +
         "@@ -1 +1,2 @@\n-CONVERT=1,101\n\\ No newline at end of file\n+CONVERT=1,110\r\n"
         "+CONVERT=2,102\n\\ No newline at end of file\n"},
    {"a line a Ctrl-Z ends: the Ctrl-Z and its tail stay after the lines added",
     "; RNET\nCONVERT=1,101\x1A junk\r\nmore\n",
     {add(2, "CONVERT=2,102", 2)},
     "./C.CFG:3: local 2\n" + kHeaders +
         "@@ -1,3 +1,4 @@\n ; RNET\n-CONVERT=1,101\x1A junk\r\n+CONVERT=1,101\n"
         "+CONVERT=2,102\x1A junk\r\n more\n"},
    {"a replaced line a Ctrl-Z ends keeps the Ctrl-Z",
     "CONVERT=1,101\x1A",
     {replace(1, "CONVERT=1,101", "CONVERT=1,110", 1)},
     "./C.CFG:1: local 1\n" + kHeaders +
         "@@ -1 +1 @@\n-CONVERT=1,101\x1A\n\\ No newline at end of file\n+CONVERT=1,110\x1A\n"
         "\\ No newline at end of file\n"},
    {"a Ctrl-Z after the last line stays after the lines added",
     "CONVERT=1,101\r\n\x1A",
     {add(1, "CONVERT=2,102", 2)},
     "./C.CFG:2: local 2\n" + kHeaders +
         "@@ -1,2 +1,3 @@\n CONVERT=1,101\r\n+CONVERT=2,102\r\n \x1A\n"
         "\\ No newline at end of file\n"},
    {"the first and the last line, far apart: two hunks",
     "CONVERT=1,101\n2\n3\n4\n5\n6\n7\n8\n9\nCONVERT=10,110\n",
     {replace(1, "CONVERT=1,101", "CONVERT=1,111", 1),
      replace(10, "CONVERT=10,110", "CONVERT=10,100", 10)},
     "./C.CFG:1: local 1\n./C.CFG:10: local 10\n" + kHeaders +
         "@@ -1,4 +1,4 @@\n-CONVERT=1,101\n+CONVERT=1,111\n 2\n 3\n 4\n"
         "@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-CONVERT=10,110\n+CONVERT=10,100\n"},
    {"two changes close together: one hunk",
     "1\nCONVERT=2,102\n3\n4\nCONVERT=5,105\n6\n",
     {replace(5, "CONVERT=5,105", "CONVERT=5,150", 5),
      replace(2, "CONVERT=2,102", "CONVERT=2,120", 2)},
     "./C.CFG:2: local 2\n./C.CFG:5: local 5\n" + kHeaders +
         "@@ -1,6 +1,6 @@\n 1\n-CONVERT=2,102\n+CONVERT=2,120\n 3\n 4\n-CONVERT=5,105\n"
         "+CONVERT=5,150\n 6\n"},
    {"lines added before the first take its end",
     "CONVERT=1,101\r\n",
     {add(0, "CONVERT=2,102", 2)},
     "./C.CFG:1: local 2\n" + kHeaders + "@@ -1 +1,2 @@\n+CONVERT=2,102\r\n CONVERT=1,101\r\n"},
    {"an empty file gets CR LF lines",
     "",
     {add(0, "CONVERT=1,101", 1)},
     "./C.CFG:1: local 1\n" + kHeaders + "@@ -0,0 +1 @@\n+CONVERT=1,101\r\n"},
    {"NULs and lone CRs past the Ctrl-Z, and NULs in a context line, are shown as they are",
     "\0; x\0\r\nCONVERT=1,101\r\n\x1A\r\0\r\n"s,
     {replace(2, "CONVERT=1,101", "CONVERT=1,110", 1)},
     "./C.CFG:2: local 1\n" + kHeaders +
         "@@ -1,3 +1,3 @@\n \0; x\0\r\n-CONVERT=1,101\r\n+CONVERT=1,110\r\n \x1A\r\0\r\n"s},
};

TEST(ConfigurationDiffTest, KeepsTheFilesBytes) {
  for (const DiffCase& c : kDiffCases) {
    SCOPED_TRACE(c.label);
    const ConfigurationDiff diff = diff_of(c.file, c.suggestions);
    // The streamed message is evaluated only when the expectation fails, thus only when there is a
    // refusal to read.
    EXPECT_FALSE(diff.refusal.has_value()) << diff.refusal->why;
    EXPECT_EQ(diff.text, c.diff);
  }
}

struct RefusalCase {
  const char* label;
  std::string file;
  std::vector<Suggestion> suggestions;
  long line;
  std::string why;
};

const std::vector<RefusalCase> kRefusalCases = {
    {"a lone CR before the change",
     "; x\rCONVERT=1,101\r\n",
     {replace(2, "CONVERT=1,101", "CONVERT=1,110", 1)},
     1,
     "the line ends in a lone CR, which patch does not take for a line end"},
    {"a lone CR after the change",
     "CONVERT=1,101\r\n; x\r; y\r\n",
     {replace(1, "CONVERT=1,101", "CONVERT=1,110", 1)},
     2,
     "the line ends in a lone CR, which patch does not take for a line end"},
    {"NULs in the line to change",
     "CONVERT=1,\000101\r\n"s,
     {replace(1, "CONVERT=1,101", "CONVERT=1,110", 1)},
     1,
     "the line to change holds NUL bytes, which the run did not read"},
    {"an old text that is not the line's",
     "CONVERT=1,101\r\n",
     {replace(1, "CONVERT=1,102", "CONVERT=1,110", 1)},
     1,
     "the line is not the one the change was made for"},
    {"a context line too long to show",
     "A" + std::string(RawLineReader::kLineLimit, '\0') + "\r\nCONVERT=1,101\r\n",
     {replace(2, "CONVERT=1,101", "CONVERT=1,110", 1)},
     1,
     "the line holds more than 65536 bytes, too many to show in a diff"},
    {"a line the file does not have",
     "CONVERT=1,101\r\n",
     {add(2, "CONVERT=2,102", 2)},
     2,
     "the file has no such line"},
};

TEST(ConfigurationDiffTest, RefusesWhatPatchWouldNotApplyFaithfully) {
  for (const RefusalCase& c : kRefusalCases) {
    SCOPED_TRACE(c.label);
    const ConfigurationDiff diff = diff_of(c.file, c.suggestions);
    EXPECT_EQ(diff.text, "");
    // An assertion, as it returns from the test on failure and so keeps the lines below from
    // reading an empty optional.
    ASSERT_TRUE(diff.refusal.has_value());
    EXPECT_EQ(diff.refusal->line, c.line);
    EXPECT_EQ(diff.refusal->why, c.why);
  }
}

TEST(ConfigurationDiffTest, TheRefusalsNoteNamesTheFileAndTheLine) {
  MemoryFileSystem files;
  files.add_file("C.CFG", "");
  const RunRecord record = record_of(files, "C.CFG");
  EXPECT_EQ(diff_refusal_note(record, {7, "why"}), "C.CFG:7: no diff: why");
  EXPECT_EQ(diff_refusal_note(record, {0, "why"}), "C.CFG: no diff: why");
}

// The comments name the file so that patch never reads one as a line of a diff: after "./"
// unless the name is absolute. The headers name it as the check does.
TEST(ConfigurationDiffTest, CommentsStartWithAPath) {
  struct NameCase {
    std::string opened;
    std::string current_directory;
    std::string comment;
    std::string header;
  };
  // Seen from /bbs, "/bbs/--- x" shortens to "--- x", which bare would look like a header. A
  // newline in a name would split the comment in two, so that name is quoted as for a shell.
  const std::vector<NameCase> cases = {
      {"/bbs/--- x", "/bbs", "./--- x:1: local 1\n", "--- --- x\n+++ --- x\n"},
      {"/rnet/RNET.CFG", "/bbs", "/rnet/RNET.CFG:1: local 1\n",
       "--- /rnet/RNET.CFG\n+++ /rnet/RNET.CFG\n"},
      {"/bbs/a\nb", "/bbs", "./'a'$'\\n''b':1: local 1\n", "--- 'a'$'\\n''b'\n+++ 'a'$'\\n''b'\n"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.opened);
    MemoryFileSystem files;
    files.add_file(c.opened, "CONVERT=1,101\n");
    RunRecord record = record_of(files, c.opened);
    record.current_directory = c.current_directory;
    const ConfigurationDiff diff = configuration_diff(
        record, files, {replace(1, "CONVERT=1,101", "CONVERT=1,110", 1)}, reason);
    EXPECT_TRUE(diff.text.starts_with(c.comment + c.header)) << diff.text;
  }
}

TEST(ConfigurationDiffTest, NothingProposedReadsNothing) {
  MemoryFileSystem files;
  files.add_file("C.CFG", "CONVERT=1,101\r\n");
  const RunRecord record = record_of(files, "C.CFG");
  // record_of has read the file already, so the later count is compared with this one and not with
  // zero.
  const std::uint64_t read_before = files.bytes_read("C.CFG");
  const ConfigurationDiff diff = configuration_diff(record, files, {}, reason);
  EXPECT_EQ(diff.text, "");
  EXPECT_FALSE(diff.refusal.has_value());
  EXPECT_EQ(files.bytes_read("C.CFG"), read_before);
}

TEST(ConfigurationDiffTest, AFileChangedSinceTheRunIsAFault) {
  MemoryFileSystem files;
  files.add_file("C.CFG", "; x\r\nCONVERT=1,101\r\n");
  const RunRecord record = record_of(files, "C.CFG");
  files.add_file("C.CFG", "; y\r\nCONVERT=1,101\r\n");
  try {
    configuration_diff(record, files, {replace(2, "CONVERT=1,101", "CONVERT=1,110", 1)}, reason);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.message(), kFileChangedText);
    EXPECT_EQ(fault.file(), "C.CFG");
    EXPECT_EQ(fault.line(), 1);
  }
}

}  // namespace
}  // namespace zambro
