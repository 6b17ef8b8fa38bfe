// Which conferences a list holds, as the check sees them. The report looks a number up in the
// list's table only, which leaves out the first conference (lines 12 and 13); the check also
// knows the first conference, so that a line pairing it is judged by its name and never called
// "not listed". Where the table holds the first conference's number too, the table's entry is
// the one the report shows, and the one the check judges by.
#pragma once

#include <optional>
#include <vector>

#include "app/run/conference_list.h"

namespace zambro {

class ListedConferences {
 public:
  // The list outlives this view of it.
  explicit ListedConferences(const ConferenceList& list);

  // The entry under number: the table's, else the first conference's, else nullptr.
  std::optional<ConferenceEntry> find(ConferenceNumber number) const;
  // True when number is the first conference's and the table holds no other under it: the
  // conference the report leaves out.
  bool is_first_only(ConferenceNumber number) const {
    return first_ == number && !list_.table.contains(number);
  }
  // Every number listed, the first conference's included, in increasing order.
  std::vector<ConferenceNumber> numbers() const;
  // The first conference's number, nullopt when its number line names no conference.
  std::optional<ConferenceNumber> first_number() const { return first_; }

 private:
  const ConferenceList& list_;
  // The first conference's number: its number line read as any other's, nullopt when that line
  // names no conference 0 to 65,535.
  std::optional<ConferenceNumber> first_;
};

}  // namespace zambro
