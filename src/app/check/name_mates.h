// Which host conference a local conference's name points to, for the changes the check proposes
// (suggestions.h), where only an unambiguous match may lead to a change.
//
// Two names match as the check compares them (name_match.h): the same name ranks first, one
// that is the other cut short second. A local and a host conference are mates when each is the
// other's only match of the best rank that either has: the host conference is the one host
// conference of the local name at that rank, and the local conference the one local conference
// of the host name at that same rank. A host conference whose name a second local conference
// carries has no mate, and neither has one whose name another local conference carries
// exactly while this one carries it cut short: so no two local conferences share a mate.
//
// Only the conferences of the lists' tables take part, and of those neither a list's first
// conference (usually the board's own main area, which a sysop pairs by hand if at all: its
// number is left out even when the table lists it again) nor a conference without a name, which
// says nothing about the other side. The others are rivals whether or not a line pairs them.
//
// The lists are matched in one sort of their names, not name against name, so that two lists of
// 65,536 conferences cost a moment.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/run/conference_list.h"

namespace zambro {

class NameMates {
 public:
  NameMates(const ConferenceList& local, const ConferenceList& host);

  std::optional<ConferenceNumber> host_of(ConferenceNumber local) const {
    return mate(host_of_, local);
  }
  std::optional<ConferenceNumber> local_of(ConferenceNumber host) const {
    return mate(local_of_, host);
  }

 private:
  static std::optional<ConferenceNumber> mate(const std::vector<std::int32_t>& mates,
                                              ConferenceNumber number) {
    const std::int32_t found = mates[number];
    if (found < 0) return std::nullopt;
    return static_cast<ConferenceNumber>(found);
  }

  std::vector<std::int32_t> host_of_;   // by local number, -1 for none
  std::vector<std::int32_t> local_of_;  // by host number, -1 for none
};

}  // namespace zambro
