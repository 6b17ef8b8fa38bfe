#include "app/check/name_mates.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "app/check/listed_conferences.h"
#include "app/check/name_match.h"
#include "text/ascii.h"

namespace zambro {
namespace {

constexpr std::size_t kNumbers = 65536;
constexpr std::size_t kLocal = 0;
constexpr std::size_t kHost = 1;

// How many conferences of one side, and one of them: the only one when there is one.
struct Tally {
  std::uint32_t count = 0;
  ConferenceNumber one = 0;

  void add(const Tally& other) {
    if (other.count == 0) return;
    if (count == 0) one = other.one;
    count += other.count;
  }
};
using Tallies = std::array<Tally, 2>;  // by side

void add(Tallies& to, const Tallies& from) {
  to[kLocal].add(from[kLocal]);
  to[kHost].add(from[kHost]);
}

// A conference's name as the check compares it: without the blanks at either end, the ASCII
// letters in one case, so that equal names are equal keys and a cut name is a prefix of the
// other. The keys of both lists are kept end to end in one buffer: two lists of 65,536 names
// cost their bytes, not a string each.
struct Named {
  std::string_view key;
  ConferenceNumber number;
  std::uint8_t side;
};

// Calls take(number, name) for each conference that takes part, its name without its blanks.
template <typename Take>
void for_each_taking_part(const ConferenceList& list, const Take& take) {
  const std::optional<ConferenceNumber> first = ListedConferences(list).first_number();
  for (const ConferenceNumber number : list.table.numbers()) {
    if (number == first) continue;
    const std::string_view name = trim_blanks(list.table.find(number)->name_line);
    if (!name.empty()) take(number, name);
  }
}

// The keys of both lists' conferences, held in `keys`.
std::vector<Named> named_conferences(const ConferenceList& local, const ConferenceList& host,
                                     std::string& keys) {
  const std::array<const ConferenceList*, 2> lists = {&local, &host};
  std::size_t bytes = 0;
  std::size_t count = 0;
  for (const ConferenceList* list : lists) {
    for_each_taking_part(*list, [&](ConferenceNumber, std::string_view name) {
      bytes += name.size();
      ++count;
    });
  }
  // Room for all, so that the views stay where the keys are.
  keys.reserve(bytes);
  std::vector<Named> named;
  named.reserve(count);
  for (std::uint8_t side = 0; side < 2; ++side) {
    for_each_taking_part(*lists[side], [&](ConferenceNumber number, std::string_view name) {
      const std::size_t begin = keys.size();
      for (const char c : name) keys += fold_ascii_case(c);
      named.push_back({std::string_view(keys).substr(begin, name.size()), number, side});
    });
  }
  return named;
}

// One name and the conferences of each side that carry it, and those that match it cut short.
struct NameNode {
  std::string_view key;
  Tallies same;
  Tallies cut;
};

// A name on the chain of names each a prefix of the next: the conferences it and the names
// before it carry, and those that the names after it carry, handed down as the chain shortens.
struct ChainLink {
  std::size_t node;
  Tallies through;
  Tallies after;
};

// Every name's cut matches, in one pass over the sorted names: the names that a name cuts short
// are the ones before it that are its prefixes, which the chain holds, and the names that cut it
// short come after it, before the first name that it is no prefix of.
void tally_cuts(std::vector<NameNode>& nodes) {
  std::vector<ChainLink> chain;
  const auto close = [&] {
    const ChainLink done = chain.back();
    chain.pop_back();
    add(nodes[done.node].cut, done.after);
    if (chain.empty()) return;
    add(chain.back().after, done.after);
    add(chain.back().after, nodes[done.node].same);
  };
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    NameNode& node = nodes[i];
    // A shorter name is no door's cut, and no longer name stands between a name and those it
    // is a prefix of.
    if (node.key.size() < kShortestCut) continue;
    while (!chain.empty() && !node.key.starts_with(nodes[chain.back().node].key)) close();
    Tallies through = node.same;
    if (!chain.empty()) {
      node.cut = chain.back().through;
      add(through, chain.back().through);
    }
    chain.push_back({i, through, {}});
  }
  while (!chain.empty()) close();
}

// The best rank at which a name matches the other side's conferences (0 the same name, 1 cut
// short, 2 none) and who matches there.
std::tuple<int, Tally> best_match(const NameNode& node, std::size_t other) {
  if (node.same[other].count > 0) return {0, node.same[other]};
  if (node.cut[other].count > 0) return {1, node.cut[other]};
  return {2, {}};
}

}  // namespace

NameMates::NameMates(const ConferenceList& local, const ConferenceList& host)
    : host_of_(kNumbers, -1), local_of_(kNumbers, -1) {
  std::string keys;
  std::vector<Named> named = named_conferences(local, host, keys);
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return std::tie(a.key, a.side, a.number) < std::tie(b.key, b.side, b.number);
  });
  std::vector<NameNode> nodes;
  nodes.reserve(named.size());
  std::array<std::vector<std::uint32_t>, 2> node_of{std::vector<std::uint32_t>(kNumbers),
                                                    std::vector<std::uint32_t>(kNumbers)};
  for (const Named& n : named) {
    if (nodes.empty() || nodes.back().key != n.key) nodes.push_back({n.key, {}, {}});
    nodes.back().same[n.side].add({1, n.number});
    node_of[n.side][n.number] = static_cast<std::uint32_t>(nodes.size() - 1);
  }
  tally_cuts(nodes);
  for (const Named& n : named) {
    if (n.side != kLocal) continue;
    const auto [rank, hosts] = best_match(nodes[node_of[kLocal][n.number]], kHost);
    if (rank == 2 || hosts.count != 1) continue;
    // The host conference's best match is this local conference alone, and so at the same rank.
    const Tally locals = std::get<1>(best_match(nodes[node_of[kHost][hosts.one]], kLocal));
    if (locals.count != 1 || locals.one != n.number) continue;
    host_of_[n.number] = hosts.one;
    local_of_[hosts.one] = n.number;
  }
}

}  // namespace zambro
