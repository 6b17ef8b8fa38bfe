// A plain whole number, as a sysop writes a conference number or a count and as every reader
// takes it alike: one or more ASCII digits 0-9, with blanks (spaces or tabs) allowed before and
// after and nothing else: no sign, no ".", no exponent, no "&" form, no type mark, no blank
// between digits. Leading zeros are allowed ("007" is 7). A plain number from 0 to 65,535 is
// whole; larger digit strings of any length are told as outside the range, not as an overflow.
//
// The other readers of a number (to number, conference_number.h) accept far more, and read
// some of it differently from what a person reads ("6 106" is 6106, "1.5" is 2): a text that is
// plain here means the same to all of them.
#pragma once

#include <string_view>

#include "app/run/conference_table.h"

namespace zambro {

enum class PlainNumberForm {
  kWhole,       // digits from 0 to 65,535
  kEmpty,       // nothing but blanks
  kOutOfRange,  // digits above 65,535, or a "-" before digits that are not all zeros
  kNotPlain,    // anything else
};

struct PlainNumber {
  PlainNumberForm form;
  ConferenceNumber value;  // kWhole only; 0 otherwise
};

PlainNumber read_plain_number(std::string_view text);

inline bool is_plain_whole_number(std::string_view text) {
  return read_plain_number(text).form == PlainNumberForm::kWhole;
}

}  // namespace zambro
