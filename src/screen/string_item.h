// A string item is the one value a field accepts from a typed line: either a double-quoted text,
// taken as it stands, or a bare text up to the end of the line with its surrounding blanks
// dropped. A line holding anything more than that one item (a comma after a bare text, or text
// after the closing quote) is refused, so that the operator types it again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zambro {

// The value of the single string item in `line`, or nullopt when the line is not exactly one
// item. Characters are kept as typed: no change of case, no conversion.
std::optional<std::string> parse_string_item(std::string_view line);

// Why a line is not one item, so that whoever tells of the refusal can say what to type instead.
enum class ItemRefusal {
  kUnquotedComma,   // a bare text with a comma in it: a,b
  kTextAfterQuote,  // a quoted text with more than blanks after its closing quote: "a"b
};

// REQUIRES: parse_string_item(line) is nullopt
ItemRefusal refusal_of(std::string_view line);

}  // namespace zambro
