/*
 * Feeds HunkWriter small numbered files and compares the hunks with literal text. hunks_of replays
 * a case in file order, giving each old line to keep or change and each insertion to change with
 * no old lines, then calls finish, without which an open hunk would be missing from the output.
 * The last test drives the writer directly, as it needs the showable flag.
 */
#include "app/output/unified_hunks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zambro {
namespace {

// A file of lines "1\n" to "N\n" (the last without its LF when told), some lines replaced by
// their number in words, and lines inserted after others.
struct HunkCase {
  const char* label;
  int lines;
  bool last_line_feed;
  // The key is the old line's number. The text carries its own LF, or none where the new last line
  // has no end.
  std::map<int, std::string> replaced;
  std::map<int, std::string> inserted_after;  // 0: before the first line
  std::string hunks;                          // as diff -u writes them for the two files
};

const std::vector<HunkCase> kCases = {
    {"one change amid the file",
     20,
     true,
     {{10, "ten\n"}},
     {},
     "@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+ten\n 11\n 12\n 13\n"},
    {"six lines between two changes: one hunk",
     20,
     true,
     {{5, "five\n"}, {12, "twelve\n"}},
     {},
     "@@ -2,14 +2,14 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n 9\n 10\n 11\n-12\n+twelve\n 13\n"
     " 14\n 15\n"},
    {"seven lines between two changes: two hunks",
     20,
     true,
     {{5, "five\n"}, {13, "thirteen\n"}},
     {},
     "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"
     "@@ -10,7 +10,7 @@\n 10\n 11\n 12\n-13\n+thirteen\n 14\n 15\n 16\n"},
    {"changes side by side are one",
     10,
     true,
     {{5, "five\n"}, {6, "six\n"}},
     {{6, "new\n"}},
     "@@ -2,8 +2,9 @@\n 2\n 3\n 4\n-5\n-6\n+five\n+six\n+new\n 7\n 8\n 9\n"},
    {"the first line", 5, true, {{1, "one\n"}}, {}, "@@ -1,4 +1,4 @@\n-1\n+one\n 2\n 3\n 4\n"},
    {"the last line, without an end",
     5,
     false,
     {{5, "five"}},
     {},
     "@@ -2,4 +2,4 @@\n 2\n 3\n 4\n-5\n\\ No newline at end of file\n+five\n"
     "\\ No newline at end of file\n"},
    {"a context line without an end",
     4,
     false,
     {{2, "two\n"}},
     {},
     "@@ -1,4 +1,4 @@\n 1\n-2\n+two\n 3\n 4\n\\ No newline at end of file\n"},
    {"lines added at the end", 2, true, {}, {{2, "new\n"}}, "@@ -1,2 +1,3 @@\n 1\n 2\n+new\n"},
    {"lines added before the first",
     5,
     true,
     {},
     {{0, "new\n"}},
     "@@ -1,3 +1,4 @@\n+new\n 1\n 2\n 3\n"},
    {"an empty file", 0, true, {}, {{0, "new\n"}}, "@@ -0,0 +1 @@\n+new\n"},
    {"nothing changed", 5, true, {}, {}, ""},
};

std::string hunks_of(const HunkCase& c) {
  std::string out;
  HunkWriter writer(out);
  const auto insert_after = [&](int line) {
    if (const auto found = c.inserted_after.find(line); found != c.inserted_after.end()) {
      writer.change({}, {found->second});
    }
  };
  insert_after(0);
  for (int line = 1; line <= c.lines; ++line) {
    std::string bytes = std::to_string(line);
    if (line < c.lines || c.last_line_feed) bytes += '\n';
    if (const auto found = c.replaced.find(line); found != c.replaced.end()) {
      writer.change({bytes}, {found->second});
    } else {
      writer.keep(bytes);
    }
    // Comes after the line itself, so an insertion joins the replacement before it: with 5 and 6
    // replaced and "new" after 6, one change has two old lines and three new ones, and the hunk
    // counts 8 and 9.
    insert_after(line);
  }
  writer.finish();
  return out;
}

TEST(HunkWriterTest, WritesHunksAsDiffDoes) {
  for (const HunkCase& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(hunks_of(c), c.hunks);
  }
}

// Only a line that a hunk shows counts, in the later hunk as in the first: the changes at 5 and
// 15 show lines 2 to 8 and 12 to 18.
TEST(HunkWriterTest, TellsTheFirstUnshowableLineAHunkNeeded) {
  const std::vector<std::pair<int, long>> cases = {{2, 2}, {10, 0}, {13, 13}, {20, 0}};
  for (const auto& [unshowable, told] : cases) {
    SCOPED_TRACE(unshowable);
    std::string out;
    HunkWriter writer(out);
    for (int line = 1; line <= 20; ++line) {
      const std::string bytes = std::to_string(line) + "\n";
      if (line == 5 || line == 15) {
        writer.change({bytes}, {"x\n"});
      } else {
        writer.keep(bytes, line != unshowable);
      }
    }
    writer.finish();
    EXPECT_EQ(writer.unshowable_line(), told);
  }
}

}  // namespace
}  // namespace zambro
