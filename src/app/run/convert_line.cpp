#include "app/run/convert_line.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/run/conference_number.h"
#include "app/run/plain_number.h"
#include "text/ascii.h"

namespace zambro {
namespace {

bool is_word_character(char c) {
  return is_ascii_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool only_blanks(std::string_view text) {
  for (const char c : text) {
    if (!is_space_or_tab(c)) return false;
  }
  return true;
}

std::string_view before(std::string_view text, char mark) {
  return text.substr(0, text.find(mark));
}

// A plain number of at most 5 digits with blanks around it, as the usual line's fields are
// written: where the reading stopped (the first byte after the blanks that follow the digits)
// and the value. No value when no digit or more than 5 stand there: the full rules read those.
struct PlainField {
  const char* next;
  std::uint32_t value;  // kNoValue when none
};
constexpr std::uint32_t kNoValue = UINT32_MAX;

constexpr std::ptrdiff_t kUsualDigits = 5;

PlainField read_plain_field(const char* at, const char* end) {
  while (at != end && is_space_or_tab(*at)) ++at;
  const char* const digits = at;
  std::uint32_t value = 0;
  // Wraps harmlessly on a long run of digits, which is not read as usual.
  for (; at != end && is_ascii_digit(*at); ++at)
    value = value * 10 + static_cast<std::uint32_t>(*at - '0');
  if (at == digits || at - digits > kUsualDigits) return {at, kNoValue};
  while (at != end && is_space_or_tab(*at)) ++at;
  return {at, value};
}

// The usual line, well-formed, read in one pass: its two plain numbers, which are also what the
// report reads by position. nullopt for any other line, which the full rules read.
std::optional<Pairing> well_formed_pairing(std::string_view line) {
  const char* at = line.data() + kConvertWord.size();
  const char* const end = line.data() + line.size();
  while (at != end && is_space_or_tab(*at)) ++at;
  if (at == end || *at != '=') return std::nullopt;
  const PlainField local = read_plain_field(at + 1, end);
  if (local.value > 65535 || local.next == end || *local.next != ',') return std::nullopt;
  const PlainField host = read_plain_field(local.next + 1, end);
  if (host.value > 65535 || (host.next != end && *host.next != ';')) return std::nullopt;
  return Pairing{static_cast<ConferenceNumber>(local.value),
                 static_cast<ConferenceNumber>(host.value)};
}

// The pairing by position and to number, as the report reads any CONVERT line.
Pairing pairing_by_position(std::string_view line) {
  const std::size_t equals = line.find('=');
  const std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
  const std::size_t comma = value.find(',');
  // Without a "," the whole value part (up to a comment) is the local field: the line names a
  // local conference and no host conference.
  if (comma == std::string_view::npos) return {conference_number(before(value, ';')), {}};
  return {conference_number(value.substr(0, comma)),
          conference_number(before(value.substr(comma + 1), ';'))};
}

ConvertLine malformed(ConvertLineFlaw flaw) {
  ConvertLine line;
  line.flaw = flaw;
  return line;
}

// A field of the line: where it stands and its text.
struct Field {
  std::size_t begin;
  std::string_view text;
};

// The flaw of one number field, if any, pointing at the field without its blanks.
ConvertLine judge_field(Field field, ConvertField which) {
  ConvertLine judged;
  switch (read_plain_number(field.text).form) {
    case PlainNumberForm::kWhole:
      return judged;
    case PlainNumberForm::kEmpty:
      judged.flaw = ConvertLineFlaw::kEmptyField;
      break;
    case PlainNumberForm::kOutOfRange:
      judged.flaw = ConvertLineFlaw::kOutOfRange;
      break;
    case PlainNumberForm::kNotPlain:
      judged.flaw = ConvertLineFlaw::kNotPlain;
      break;
  }
  std::size_t first = 0;
  std::size_t end = field.text.size();
  while (first < end && is_space_or_tab(field.text[first])) ++first;
  while (end > first && is_space_or_tab(field.text[end - 1])) --end;
  judged.field = which;
  judged.field_begin = field.begin + first;
  judged.field_size = end - first;
  return judged;
}

// The flaw of the value part (what follows the "="), which starts at `begin` in the line.
ConvertLine judge_value(std::size_t begin, std::string_view value) {
  const std::string_view body = before(value, ';');
  const std::size_t comma = body.find(',');
  const ConvertLine local = judge_field({begin, body.substr(0, comma)}, ConvertField::kLocal);
  if (!local.well_formed()) return local;
  if (comma == std::string_view::npos) return malformed(ConvertLineFlaw::kNoHostField);
  const std::string_view rest = body.substr(comma + 1);
  const std::size_t second_comma = rest.find(',');
  const ConvertLine host =
      judge_field({begin + comma + 1, rest.substr(0, second_comma)}, ConvertField::kHost);
  if (!host.well_formed()) return host;
  if (second_comma != std::string_view::npos) return malformed(ConvertLineFlaw::kThirdField);
  return {};
}

// The flaw of a line that is not of the usual form, by the rules above in their order.
ConvertLine judge(std::string_view line) {
  const std::string_view after_word = line.substr(kConvertWord.size());
  if (!after_word.empty() && is_word_character(after_word.front())) {
    return malformed(ConvertLineFlaw::kWordRunsOn);
  }
  const std::size_t equals = after_word.find('=');
  if (equals == std::string_view::npos) return malformed(ConvertLineFlaw::kNoEquals);
  if (!only_blanks(after_word.substr(0, equals))) {
    return malformed(ConvertLineFlaw::kTextBeforeEquals);
  }
  return judge_value(kConvertWord.size() + equals + 1, after_word.substr(equals + 1));
}

// Any other CONVERT line, by the full rules. Kept out of line, so that the usual line's reading
// has no registers to save for it.
[[gnu::noinline]] ConvertLine parse_unusual(std::string_view line) {
  ConvertLine parsed = judge(line);
  parsed.pairing = pairing_by_position(line);
  return parsed;
}

}  // namespace

bool is_convert_line(std::string_view line) {
  return line.starts_with(kConvertWord);
}

ConvertLine parse_convert_line(std::string_view line) {
  if (const std::optional<Pairing> pairing = well_formed_pairing(line)) return {*pairing};
  return parse_unusual(line);
}

}  // namespace zambro
