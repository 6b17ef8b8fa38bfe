// Judges one line of the mail network's configuration file as a person reads it, beside the
// report's parser (conversion_line.h), which finds its numbers by position and to number and so
// reads "CONVERT=6 106" as local 6106 and "CONVERT=,109" as local 0. The check uses the verdict
// to judge only pairings somebody wrote, and to say what is wrong with the rest.
//
// A well-formed line:
//
//   CONVERT [blanks] = [blanks] local [blanks] , [blanks] host [blanks] [; comment]
//
// with "CONVERT" in capitals from the first column, blanks being spaces or tabs, and each
// number a plain whole number 0 to 65,535 (plain_number.h: digits only, leading zeros allowed).
// The comment starts at the first ";" after the "=" and may hold anything. The report's parser
// reads every well-formed line as the same pair.
//
// Every other line the report takes as a row (every line that begins with "CONVERT") is
// malformed, with one reason: the first of these that applies, in this order.
//   kWordRunsOn        a letter or digit follows the word ("CONVERTX=1,2", "CONVERTED=1,2")
//   kNoEquals          no "=" at all ("CONVERT 5,105", "CONVERT")
//   kTextBeforeEquals  something but blanks between the word and the "=" ("CONVERT 5=105")
// Then the fields: the value part (after the "=", up to the first ";") is split at its ","s.
//   the local field (before the first ","), then the host field (up to the next ","):
//     kEmptyField      only blanks ("CONVERT=,109", "CONVERT=", "CONVERT=5,")
//     kNotPlain        letters, a fraction, an exponent, an "&" form, a type mark, a sign,
//                      digits split by blanks ("abc", "1.5", "1e2", "&H10", "5%", "+5", "6 106")
//     kOutOfRange      digits above 65,535, or a negative number ("65536", "-1")
//   kNoHostField       no "," after a sound local field ("CONVERT=5", "CONVERT=5;1,2"),
//                      judged between the two fields
//   kThirdField        a "," after a sound host field ("CONVERT=5,105,7")
// The report reads some malformed lines as a pair all the same ("CONVERT=5,105,7" and
// "CONVERT=+5,105" as 5 and 105); they stay malformed, so that one rule says what a number is
// wherever the check reads one (the count, the lists' number lines, these fields).
//
// A line the report does not take as a row is either no pairing line at all or a near miss: a
// line that, leading blanks and tabs aside and letter case aside, begins with the word CONVERT
// not followed by a letter or digit ("convert=5,105", "  CONVERT=5,105"); the report skips it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/run/conference_table.h"

namespace zambro {

enum class ConvertLineKind { kOther, kNearMiss, kMalformed, kWellFormed };

enum class ConvertLineFlaw {
  kNone,
  kWordRunsOn,
  kNoEquals,
  kTextBeforeEquals,
  kEmptyField,
  kNotPlain,
  kOutOfRange,
  kNoHostField,
  kThirdField,
};

enum class ConvertField { kNone, kLocal, kHost };

struct ConvertLineVerdict {
  ConvertLineKind kind = ConvertLineKind::kOther;
  ConvertLineFlaw flaw = ConvertLineFlaw::kNone;  // kMalformed only
  ConvertField field = ConvertField::kNone;       // the field the flaw is in, if any
  // Where that field stands in the line, blanks around it left out, so that a message can
  // quote it; 0 and 0 when the flaw is in no field.
  std::size_t field_begin = 0;
  std::size_t field_size = 0;
  ConferenceNumber local = 0;  // kWellFormed only
  ConferenceNumber host = 0;   // kWellFormed only
};

ConvertLineVerdict check_convert_line(std::string_view line);

// What is wrong, in a few words that quote the field: `the local field "1.5" is not a plain
// whole number`, `no "=" after CONVERT`. A field longer than quote_limit is quoted by its first
// quote_limit characters and "...".
// REQUIRES: verdict is check_convert_line(line) and its kind is kMalformed.
std::string flaw_text(const ConvertLineVerdict& verdict, std::string_view line,
                      std::size_t quote_limit = std::string_view::npos);

}  // namespace zambro
