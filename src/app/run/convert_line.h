// A CONVERT line of the mail network's configuration file pairs a local conference with a host
// conference. A line is a CONVERT line when its first 7 characters are exactly "CONVERT"; the
// report makes a row of every one, and the check judges every one. As a sysop writes it:
//
//   CONVERT [blanks] = [blanks] local [blanks] , [blanks] host [blanks] [; comment]
//
// with blanks being spaces or tabs, each number a plain whole number 0 to 65,535 (plain_number.h:
// digits only, leading zeros allowed) and the comment starting at the first ";" after the "="
// and holding anything. Such a line is well-formed.
//
// The report reads every CONVERT line by position all the same, well-formed or not: the value
// part is what follows the first "=" (the whole line without one); the local field is the value
// part before its first ","; the host field is what follows that ",", cut before the first ";".
// Each field becomes a conference number by to number and rounding (conference_number.h), so
// blanks and text after the digits do not matter and a field without a leading number gives 0;
// without a "," the local field runs to the first ";" and the line names no host conference. It
// reads "CONVERT=6 106" as local 6106 and "CONVERT=,109" as local 0, and every well-formed line
// as the pair of its two plain numbers.
//
// A CONVERT line that is not well-formed is malformed, with one flaw: the first of these that
// applies, in this order.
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
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/run/conference_table.h"

namespace zambro {

// The word that begins a CONVERT line, and that the check's messages name such lines by.
inline constexpr std::string_view kConvertWord = "CONVERT";

bool is_convert_line(std::string_view line);

// What a CONVERT line pairs, as the report reads it. A side is empty when its field names no
// conference 0 to 65,535, or when the line has no host field at all (no "," in the value part):
// the row then shows that half empty.
struct Pairing {
  std::optional<ConferenceNumber> local;
  std::optional<ConferenceNumber> host;
  friend bool operator==(const Pairing&, const Pairing&) = default;
};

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

struct ConvertLine {
  Pairing pairing;
  ConvertLineFlaw flaw = ConvertLineFlaw::kNone;
  ConvertField field = ConvertField::kNone;  // the field the flaw is in, if any
  // Where that field stands in the line, blanks around it left out, so that a message can quote
  // it; 0 and 0 when the flaw is in no field.
  std::size_t field_begin = 0;
  std::size_t field_size = 0;

  // Well-formed: both sides plain whole numbers, which the pairing holds.
  bool well_formed() const { return flaw == ConvertLineFlaw::kNone; }
};

// REQUIRES: is_convert_line(line)
ConvertLine parse_convert_line(std::string_view line);

}  // namespace zambro
