/*
 * Answers from the list's table, falling back on the first conference only for a number the table
 * lacks.
 */
#include "app/check/listed_conferences.h"

#include <algorithm>

#include "app/run/conference_number.h"

namespace zambro {

ListedConferences::ListedConferences(const ConferenceList& list) : list_(list) {
  // Otherwise first_ stays empty and equals no number, so the table alone answers.
  if (has_leading_number(list.first.number_line))
    first_ = conference_number(list.first.number_line);
}

std::optional<ConferenceEntry> ListedConferences::find(ConferenceNumber number) const {
  if (const std::optional<ConferenceEntry> entry = list_.table.find(number)) return entry;
  if (is_first_only(number)) return list_.first.entry();
  return std::nullopt;
}

std::vector<ConferenceNumber> ListedConferences::numbers() const {
  std::vector<ConferenceNumber> numbers = list_.table.numbers();
  // A number the table holds is not repeated; a first conference 2 goes between 1 and 3, keeping
  // the order.
  if (first_ && is_first_only(*first_)) {
    numbers.insert(std::lower_bound(numbers.begin(), numbers.end(), *first_), *first_);
  }
  return numbers;
}

}  // namespace zambro
