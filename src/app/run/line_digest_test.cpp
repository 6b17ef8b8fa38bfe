#include "app/run/line_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zambro {
namespace {

using Lines = std::vector<std::string>;

// Lines of many lengths, empty ones and long ones among them, each unlike its neighbours.
Lines lines_of(long count) {
  Lines lines;
  for (long i = 0; i < count; ++i) {
    std::string line = "CONVERT=" + std::to_string(i) + "," + std::to_string(i * 13 % 65536);
    if (i % 5 == 1) line = "; comment " + std::string(static_cast<std::size_t>(i % 97), '-');
    if (i % 11 == 4) line.clear();
    lines.push_back(line);
  }
  return lines;
}

LineDigest digest_of(const Lines& lines, bool to_the_end) {
  LineDigest digest;
  for (const std::string& line : lines) digest.add(line);
  if (to_the_end) digest.end();
  return digest;
}

// The line a second reading of `now` is found changed at against the run's digest, or 0.
long changed_line(const LineDigest& run, const Lines& now) {
  DigestFollower follower(run);
  for (const std::string& line : now) {
    if (const long changed = follower.follow(line)) return changed;
  }
  return follower.finish();
}

// The first line of the stretch that holds `line`.
long stretch_begin(const LineDigest& digest, long line) {
  return (line - 1) / digest.stretch() * digest.stretch() + 1;
}

TEST(LineDigest, StaysSmallWhateverTheLineCount) {
  for (const long count : {0L, 1L, 4096L, 4097L, 100000L}) {
    SCOPED_TRACE(count);
    const LineDigest digest = digest_of(lines_of(count), true);
    EXPECT_EQ(digest.lines(), count);
    EXPECT_LE(digest.checkpoints().capacity(), kDigestCheckpoints);
    EXPECT_EQ(static_cast<long>(digest.checkpoints().size()), count / digest.stretch());
    EXPECT_EQ(digest.stretch() == 1, count <= static_cast<long>(kDigestCheckpoints));
  }
}

// A change of any kind is told at its very line while every line is a stretch of its own, and
// at the first line of its stretch beyond: never after the line that changed, never a stretch
// before. Line 1 is line 1.
TEST(LineDigest, NamesTheFirstLineFoundChanged) {
  struct Change {
    const char* what;
    long count;
    long line;  // counting from 1
    void (*change)(Lines& lines, std::size_t at);
  };
  const auto a_byte = [](Lines& lines, std::size_t at) { lines[at] += 'x'; };
  const auto a_blank = [](Lines& lines, std::size_t at) { lines[at].insert(0, " "); };
  const auto emptied = [](Lines& lines, std::size_t at) {
    lines[at] = lines[at].empty() ? "x" : "";
  };
  const auto last_byte = [](Lines& lines, std::size_t at) {
    if (lines[at].empty()) lines[at] = "\x01";
    lines[at].back() = static_cast<char>(lines[at].back() ^ 0x40);
  };
  const Change changes[] = {
      {"line 1", 10, 1, a_byte},
      {"a blank on line 1", 10, 1, a_blank},
      {"a middle line", 10, 5, emptied},
      {"the last line", 10, 10, last_byte},
      {"the last of exactly the checkpoints", 4096, 4096, last_byte},
      {"line 1 of many", 100000, 1, a_blank},
      {"a line among many", 100000, 77777, a_byte},
      {"a line emptied among many", 100000, 4321, emptied},
      {"the last of many", 100000, 100000, last_byte},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Lines run = lines_of(c.count);
    const auto at = static_cast<std::size_t>(c.line - 1);
    Lines now = run;
    c.change(now, at);
    const LineDigest digest = digest_of(run, true);
    const long told = changed_line(digest, now);
    EXPECT_EQ(told, stretch_begin(digest, c.line));
    if (c.count <= static_cast<long>(kDigestCheckpoints)) {
      EXPECT_EQ(told, c.line);
    }
  }
  // "a", "bc" becomes "ab", "c": the same bytes, the line end elsewhere.
  Lines run = lines_of(10);
  run[3] = "a";
  run[4] = "bc";
  Lines now = run;
  now[3] = "ab";
  now[4] = "c";
  EXPECT_EQ(changed_line(digest_of(run, true), now), 4);
}

// Lines added at the end are a change when the run read to the end, and were never compared
// when it stopped before; lines missing are a change either way, told at the first one missing
// (or where its stretch begins).
TEST(LineDigest, TellsLinesAddedOrGoneAtTheEnd) {
  for (const long count : {0L, 1L, 10L, 4096L, 4097L, 100000L}) {
    SCOPED_TRACE(count);
    const Lines run = lines_of(count);
    for (const bool to_the_end : {true, false}) {
      SCOPED_TRACE(to_the_end ? "the run read to the end" : "the run stopped before the end");
      const LineDigest digest = digest_of(run, to_the_end);
      EXPECT_EQ(changed_line(digest, run), 0);
      Lines more = run;
      more.push_back("");
      more.push_back("CONVERT=1,101");
      EXPECT_EQ(changed_line(digest, more), to_the_end ? count + 1 : 0);
      if (count == 0) continue;
      Lines fewer = run;
      fewer.pop_back();
      EXPECT_EQ(changed_line(digest, fewer), stretch_begin(digest, count));
      EXPECT_EQ(changed_line(digest, {}), 1);
    }
  }
}

// A digest of nothing read compares nothing: the reading of a file the run never read.
TEST(LineDigest, OfNothingReadComparesNothing) {
  EXPECT_EQ(changed_line(LineDigest{}, lines_of(5)), 0);
  EXPECT_EQ(changed_line(LineDigest{}, {}), 0);
}

}  // namespace
}  // namespace zambro
