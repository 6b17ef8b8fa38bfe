#include "app/output/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "text/cp437.h"
#include "text/utf8_lead.h"

namespace zambro {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A byte that goes into a string as it is (printable ASCII but the two that JSON escapes).
constexpr bool plain_ascii(std::uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

// U+0080 to U+009F, the C1 controls, as UTF-8: C2 80 to C2 9F. A terminal that takes them (CSI
// is U+009B) would obey them when the document is shown, so they are escaped as C0 ones are.
bool c1_control_at(std::string_view utf8, std::size_t at) {
  return static_cast<std::uint8_t>(utf8[at]) == 0xC2 && at + 1 < utf8.size() &&
         static_cast<std::uint8_t>(utf8[at + 1]) < 0xA0;
}

constexpr std::string_view kHex = "0123456789abcdef";

// The character that starts at `at`: its length, and whether it is well-formed. An ill-formed
// one is the longest start of a well-formed character there (at least its first byte), which
// becomes one U+FFFD.
struct Utf8Character {
  std::size_t length = 1;
  bool well_formed = false;
};

Utf8Character utf8_character(std::string_view text, std::size_t at) {
  const std::optional<Utf8Lead> lead = utf8_lead(static_cast<std::uint8_t>(text[at]));
  if (!lead) return {};
  const auto continuation = static_cast<std::size_t>(lead->continuation_bytes);
  std::size_t length = 1;
  for (; length <= continuation && at + length < text.size(); ++length) {
    const auto byte = static_cast<std::uint8_t>(text[at + length]);
    const std::uint8_t low = length == 1 ? lead->second_low : 0x80;
    const std::uint8_t high = length == 1 ? lead->second_high : 0xBF;
    if (byte < low || byte > high) break;
  }
  return {length, length == continuation + 1};
}

}  // namespace

JsonWriter::JsonWriter(const JsonSink& sink) : sink_(sink) {
  piece_.reserve(kPiece + kPiece / 4);
  levels_.reserve(8);
}

void JsonWriter::begin_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) piece_ += ',';
  if (level.layout == JsonLayout::kLines) piece_ += '\n';
  level.empty = false;
}

void JsonWriter::begin(char bracket, bool object, JsonLayout layout) {
  begin_value();
  piece_ += bracket;
  levels_.push_back({layout, object});
}

void JsonWriter::end(char bracket) {
  const Level level = levels_.back();
  levels_.pop_back();
  if (!level.object && level.layout == JsonLayout::kLines && !level.empty) piece_ += '\n';
  piece_ += bracket;
  piece_done();
}

void JsonWriter::begin_object(JsonLayout layout) {
  begin('{', true, layout);
}

void JsonWriter::end_object() {
  end('}');
}

void JsonWriter::begin_array(JsonLayout layout) {
  begin('[', false, layout);
}

void JsonWriter::end_array() {
  end(']');
}

void JsonWriter::key(std::string_view name) {
  Level& level = levels_.back();
  if (!level.empty) {
    piece_ += ',';
    if (level.layout == JsonLayout::kLines) piece_ += '\n';
  }
  level.empty = false;
  piece_ += '"';
  piece_ += name;
  piece_ += "\":";
  after_key_ = true;
}

void JsonWriter::append_escaped_ascii(char c) {
  switch (c) {
    case '"':
      piece_ += "\\\"";
      return;
    case '\\':
      piece_ += "\\\\";
      return;
    case '\b':
      piece_ += "\\b";
      return;
    case '\f':
      piece_ += "\\f";
      return;
    case '\n':
      piece_ += "\\n";
      return;
    case '\r':
      piece_ += "\\r";
      return;
    case '\t':
      piece_ += "\\t";
      return;
    default:
      break;
  }
  const auto byte = static_cast<std::uint8_t>(c);
  if (byte >= 0x20 && byte != 0x7F) {
    piece_ += c;
    return;
  }
  append_control_escape(byte);
}

void JsonWriter::append_control_escape(std::uint8_t code_point) {
  piece_ += "\\u00";
  piece_ += kHex[code_point >> 4];
  piece_ += kHex[code_point & 0xF];
}

// Both string forms go through the text in stretches of about a piece, so that a string of
// any length is handed on piece by piece; within a stretch, bytes that need nothing are copied
// in runs.
void JsonWriter::string(std::string_view utf8) {
  begin_value();
  piece_ += '"';
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t stretch_end = std::min(utf8.size(), at + kPiece);
    std::size_t run = at;
    while (at < stretch_end) {
      const auto byte = static_cast<std::uint8_t>(utf8[at]);
      if (plain_ascii(byte)) {
        ++at;
        continue;
      }
      const Utf8Character character =
          byte < 0x80 ? Utf8Character{1, false} : utf8_character(utf8, at);
      if (character.well_formed && !c1_control_at(utf8, at)) {
        at += character.length;
        continue;
      }
      piece_.append(utf8, run, at - run);
      if (character.well_formed) {
        append_control_escape(static_cast<std::uint8_t>(utf8[at + 1]));
        at += character.length;
        run = at;
        continue;
      }
      if (byte < 0x80) {
        append_escaped_ascii(static_cast<char>(byte));
      } else {
        piece_ += kReplacement;
      }
      at += character.length;
      run = at;
    }
    piece_.append(utf8, run, at - run);
    piece_done();
  }
  piece_ += '"';
  piece_done();
}

void JsonWriter::cp437_string(std::string_view bytes) {
  begin_string();
  cp437_part(bytes);
  end_string();
}

void JsonWriter::begin_string() {
  begin_value();
  piece_ += '"';
  in_string_ = true;
}

void JsonWriter::cp437_part(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t stretch_end = std::min(bytes.size(), at + kPiece);
    std::size_t run = at;
    for (; at < stretch_end; ++at) {
      const auto byte = static_cast<std::uint8_t>(bytes[at]);
      if (plain_ascii(byte) && byte != 0x7F) continue;
      piece_.append(bytes, run, at - run);
      run = at + 1;
      const std::string_view glyph = cp437::utf8_glyph(byte);
      if (glyph.size() == 1) {
        append_escaped_ascii(glyph[0]);
      } else {
        piece_ += glyph;
      }
    }
    piece_.append(bytes, run, at - run);
    piece_done();
  }
}

void JsonWriter::end_string() {
  piece_ += '"';
  in_string_ = false;
  piece_done();
}

void JsonWriter::number(long value) {
  begin_value();
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  piece_.append(digits.data(), result.ptr);
  piece_done();
}

void JsonWriter::boolean(bool value) {
  begin_value();
  piece_ += value ? "true" : "false";
}

void JsonWriter::null() {
  begin_value();
  piece_ += "null";
}

void JsonWriter::close_to(std::size_t depth) {
  if (in_string_) end_string();
  if (after_key_) null();
  while (levels_.size() > depth) {
    if (levels_.back().object) {
      end_object();
    } else {
      end_array();
    }
  }
}

void JsonWriter::finish() {
  piece_ += '\n';
  flush();
}

void JsonWriter::flush() {
  if (piece_.empty()) return;
  sink_(piece_);
  piece_.clear();
}

}  // namespace zambro
