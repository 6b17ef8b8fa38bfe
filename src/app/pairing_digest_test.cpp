#include "app/pairing_digest.h"

#include <gtest/gtest.h>

#include <vector>

namespace zambro {
namespace {

struct Row {
  long line_number;
  ConversionPair pair;
};

// Pairing lines on every second line, numbers that wrap and a host side missing now and then.
std::vector<Row> rows_of(long count) {
  std::vector<Row> rows;
  for (long i = 0; i < count; ++i) {
    const auto local = static_cast<ConferenceNumber>(i % 65536);
    std::optional<ConferenceNumber> host;
    if (i % 7 != 3) host = static_cast<ConferenceNumber>((i * 13) % 65536);
    rows.push_back({2 * i + 1, {local, host}});
  }
  return rows;
}

PairingDigest digest_of(const std::vector<Row>& rows) {
  PairingDigest digest;
  for (const Row& row : rows) digest.add(row.line_number, row.pair);
  return digest;
}

// The line a second reading of `now` is found changed at against the run's `run`, or 0.
long changed_line(const std::vector<Row>& run, const std::vector<Row>& now) {
  const PairingDigest digest = digest_of(run);
  DigestFollower follower(digest);
  for (const Row& row : now) {
    if (const long changed = follower.follow(row.line_number, row.pair)) return changed;
  }
  return follower.finish(now.empty() ? 0 : now.back().line_number + 1);
}

TEST(PairingDigest, StaysSmallWhateverTheLineCount) {
  for (const long count : {0L, 1L, 4096L, 4097L, 100000L}) {
    SCOPED_TRACE(count);
    const PairingDigest digest = digest_of(rows_of(count));
    EXPECT_EQ(digest.count(), count);
    EXPECT_LT(digest.checkpoints().size(), kDigestCheckpoints);
    EXPECT_EQ(static_cast<long>(digest.checkpoints().size()), count / digest.stretch());
  }
}

// A change is told at its very line while every line is a stretch of its own, and at the
// beginning of its stretch beyond: never after the line that changed, never a stretch before.
TEST(PairingDigest, NamesTheFirstLineFoundChanged) {
  struct Change {
    const char* what;
    long count;
    long row;  // the row changed
    bool move_line;
  };
  const Change changes[] = {
      {"the first pair", 10, 0, false},
      {"a middle pair", 10, 4, false},
      {"the last pair", 10, 9, false},
      {"a line number", 10, 5, true},
      {"a pair among many", 100000, 77777, false},
      {"the last of many", 100000, 99999, false},
      {"a line number among many", 100000, 4321, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::vector<Row> run = rows_of(c.count);
    std::vector<Row> now = run;
    Row& row = now[static_cast<std::size_t>(c.row)];
    if (c.move_line) {
      ++row.line_number;
    } else {
      row.pair.host = row.pair.host ? std::nullopt : std::optional<ConferenceNumber>(0);
    }
    const long stretch = digest_of(run).stretch();
    const long told = changed_line(run, now);
    const long changed_at = row.line_number;  // as the second reading numbers it
    EXPECT_LE(told, changed_at);
    EXPECT_GT(told, changed_at - 2 * stretch);
    if (c.count <= static_cast<long>(kDigestCheckpoints)) {
      EXPECT_EQ(told, changed_at);
    }
  }
}

TEST(PairingDigest, TellsLinesAddedOrGone) {
  const std::vector<Row> run = rows_of(5000);
  EXPECT_EQ(changed_line(run, run), 0);
  std::vector<Row> more = run;
  more.push_back({20000, {1, 2}});
  EXPECT_EQ(changed_line(run, more), 20000);
  std::vector<Row> fewer = run;
  fewer.pop_back();
  EXPECT_EQ(changed_line(run, fewer), fewer.back().line_number + 2);
  EXPECT_EQ(changed_line(run, {}), 1);
}

}  // namespace
}  // namespace zambro
