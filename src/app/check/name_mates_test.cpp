/*
 * Holds NameMates to a second, slower working of its rule and then runs it on lists of nearly full
 * size. The slow working compares name against name through match_names and ranks the results, so
 * it shares nothing of the sort by names. Small random lists go to both, and the answers must
 * agree from the local and from the host side. The generator starts from a fixed seed, so a round
 * that fails comes up again on the next run.
 */
#include "app/check/name_mates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "app/check/listed_conferences.h"
#include "app/check/name_match.h"
#include "text/ascii.h"

namespace zambro {
namespace {

std::vector<ConferenceNumber> taking_part(const ConferenceList& list) {
  std::vector<ConferenceNumber> numbers;
  for (const ConferenceNumber n : list.table.numbers()) {
    // Blanks are trimmed before the test, so a name of "   " drops out just as "" does.
    if (n != ListedConferences(list).first_number() &&
        !trim_blanks(list.table.find(n)->name_line).empty()) {
      numbers.push_back(n);
    }
  }
  return numbers;
}

// The rule as it reads, name against name: 0 the same name, 1 cut short, 2 no match; the host
// conference that alone matches the local one best, if the local one alone matches it as well.
std::optional<ConferenceNumber> straight_mate(const ConferenceList& local,
                                              const ConferenceList& host,
                                              ConferenceNumber of_local) {
  // Both directions of a cut give rank 1, as the rule does not ask which side is the shorter. The
  // results of find are used unchecked, so only numbers that taking_part returned may come in.
  const auto rank = [&](ConferenceNumber l, ConferenceNumber h) {
    const NameMatch match =
        match_names(local.table.find(l)->name_line, host.table.find(h)->name_line);
    return match == NameMatch::kSame ? 0 : match == NameMatch::kDiffer ? 2 : 1;
  };
  const std::vector<ConferenceNumber> locals = taking_part(local);
  const std::vector<ConferenceNumber> hosts = taking_part(host);
  // The test asks for 0 to 11 whether listed or not; this keeps an unlisted number from reaching
  // rank.
  if (std::find(locals.begin(), locals.end(), of_local) == locals.end()) return std::nullopt;
  int best = 2;
  for (const ConferenceNumber h : hosts) best = std::min(best, rank(of_local, h));
  std::vector<ConferenceNumber> best_hosts;
  for (const ConferenceNumber h : hosts) {
    if (rank(of_local, h) == best) best_hosts.push_back(h);
  }
  // With best still 2, best_hosts holds the hosts that do not match, so a lone unrelated host
  // would pass the size test by itself.
  if (best == 2 || best_hosts.size() != 1) return std::nullopt;
  int host_best = 2;
  for (const ConferenceNumber l : locals) host_best = std::min(host_best, rank(l, best_hosts[0]));
  std::vector<ConferenceNumber> best_locals;
  for (const ConferenceNumber l : locals) {
    if (rank(l, best_hosts[0]) == host_best) best_locals.push_back(l);
  }
  // The host must see the same rank from its side. With locals "Programming" and "Programming
  // Talk" and the one host "Programming", the second local has best 1 but host_best is 0, so it
  // has no mate.
  if (host_best != best || best_locals != std::vector<ConferenceNumber>{of_local}) {
    return std::nullopt;
  }
  return best_hosts[0];
}

// Names that are alike, cut at 8 to 14 characters, in any case, with blanks around or empty,
// on numbers that a list may carry twice or as its first conference's.
class RandomList {
 public:
  explicit RandomList(std::mt19937& random) : random_(random) {}

  ConferenceList list(int first_number) {
    ConferenceList list;
    const std::string first = std::to_string(first_number + pick(3));
    list.first = {first, name()};
    const int conferences = pick(14);
    for (int i = 0; i < conferences; ++i) {
      // Up to 13 draws fall on 12 numbers, the first conference's among them, so repeats are
      // common; an empty table comes up too.
      const std::string number = std::to_string(first_number + pick(12));
      const std::string entry_name = name();
      list.table.store(static_cast<ConferenceNumber>(std::stoi(number)), {number, entry_name});
    }
    return list;
  }

 private:
  std::string name() {
    static const std::array<std::string, 3> kBases = {"Programming Talk", "programming tALK",
                                                      "Local Weather Reports"};
    if (pick(10) == 0) return pick(2) == 0 ? "" : "   ";
    // Lengths run from 8 to 15, on both sides of the 10 characters a cut name needs.
    const std::size_t length = 8 + static_cast<std::size_t>(pick(8));
    std::string text = kBases[static_cast<std::size_t>(pick(3))].substr(0, length);
    if (pick(4) == 0) text = " " + text + "  ";
    return text;
  }

  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  std::mt19937& random_;
};

TEST(NameMates, AreWhatTheRuleNameAgainstNameGives) {
  std::mt19937 random(23);
  RandomList lists(random);
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const ConferenceList local = lists.list(0);
    const ConferenceList host = lists.list(0);
    const NameMates mates(local, host);
    for (ConferenceNumber n = 0; n < 12; ++n) {
      const std::optional<ConferenceNumber> expected = straight_mate(local, host, n);
      EXPECT_EQ(mates.host_of(n), expected) << "local " << n;
      if (expected) {
        EXPECT_EQ(mates.local_of(*expected), n);
      }
    }
    // The loop above starts from local numbers. This one catches a host that claims a local which
    // does not claim it back.
    for (ConferenceNumber n = 0; n < 12; ++n) {
      if (const auto l = mates.local_of(n)) {
        EXPECT_EQ(mates.host_of(*l), n);
      }
    }
  }
}

// Full lists, where "Conference 1" is a cut of "Conference 10" and of "Conference 100": the
// same name ranks first, so each conference is the mate of its namesake.
TEST(NameMates, TakeAMomentOnFullLists) {
  ConferenceList local;
  ConferenceList host;
  local.first = host.first = {"0", "Main Board"};
  for (std::uint32_t n = 1; n < 65536; ++n) {
    const std::string number = std::to_string(n);
    local.table.store(static_cast<ConferenceNumber>(n), {number, "Conference " + number});
    // Host numbers run backwards, so local 1 has its namesake at 65535, and an answer that merely
    // repeated the number would fail.
    host.table.store(static_cast<ConferenceNumber>(65536 - n),
                     {std::to_string(65536 - n), "conference " + number});
  }
  const NameMates mates(local, host);
  for (std::uint32_t n = 1; n < 65536; ++n) {
    ASSERT_EQ(mates.host_of(static_cast<ConferenceNumber>(n)), 65536 - n) << n;
  }
  EXPECT_FALSE(mates.host_of(0));
}

}  // namespace
}  // namespace zambro
