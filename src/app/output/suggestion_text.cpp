/*
 * Puts a suggestion into words. An added line names both conferences and returns at once; a
 * replaced line tells of its near miss, its renumbering, or both joined by "; ".
 */
#include "app/output/suggestion_text.h"

#include <cstddef>
#include <string_view>

#include "app/check/listed_conferences.h"
#include "app/output/finding_text.h"
#include "app/run/convert_line.h"
#include "text/ascii.h"

namespace zambro {
namespace {

// What kept the report from reading a near miss: the word's case, the blanks before it, or both.
std::string near_miss_words(std::string_view line) {
  // For "  conVert=1,101" this stops at 2, and the word taken is "conVert". A line shorter than
  // the keyword just gives a shorter word.
  std::size_t start = 0;
  while (start < line.size() && is_space_or_tab(line[start])) ++start;
  const std::string_view word = line.substr(start, kConvertWord.size());
  std::string out;
  if (word != kConvertWord) out.append("\"").append(word).append("\" in capitals");
  if (start > 0) {
    // Only the blanks are wrong, so the sentence still lacks its subject.
    if (out.empty()) out.append(kConvertWord);
    out.append(" at the start of the line, so that the report reads it");
  } else {
    out.append(", so that the report reads the line");
  }
  return out;
}

// Needs old_host to be set, since it is read unchecked.
void append_renumbering(std::string& out, const Suggestion& suggestion, const RunRecord& record) {
  const ConferenceNumber old_host = *suggestion.old_host;
  out.append("host ");
  // The old number comes from the configuration line and may be on no list, in which case there is
  // no name to quote.
  if (ListedConferences(record.host).find(old_host)) {
    append_conference_text(out, record, Side::kHost, old_host);
  } else {
    out.append(std::to_string(old_host)).append(" (not listed)");
  }
  out.append(" -> ");
  append_conference_text(out, record, Side::kHost, suggestion.host);
  out.append(", the host conference of the local name");
}

}  // namespace

std::string suggestion_reason(const Suggestion& suggestion, const RunRecord& record) {
  std::string out;
  if (suggestion.action == SuggestionAction::kAdd) {
    out.append("local ");
    append_conference_text(out, record, Side::kLocal, suggestion.local);
    out.append(" and host ");
    append_conference_text(out, record, Side::kHost, suggestion.host);
    out.append(" are paired by no ").append(kConvertWord).append(" line");
    return out;
  }
  if (suggestion.near_miss) out = near_miss_words(suggestion.old_text);
  if (suggestion.old_host) {
    if (!out.empty()) out.append("; ");
    append_renumbering(out, suggestion, record);
  }
  return out;
}

}  // namespace zambro
