// Whatever the bytes, the JSON writer's document is well-formed UTF-8 JSON without a raw control
// character (C0, DEL or C1): a string of native bytes is what the JSON library's own dump of it
// parses to (each ill-formed run one U+FFFD), and parses back to the bytes when they are UTF-8; a
// code page 437 string parses back to the bytes' glyphs, whole or written in parts split anywhere;
// and any nesting of objects and arrays, closed early as a faulted reading closes it, still parses.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/output/json_writer.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "text/cp437.h"
#include "text/utf8_lead.h"

namespace {

using namespace zambro;
using Json = nlohmann::ordered_json;

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Lead> lead = utf8_lead(static_cast<std::uint8_t>(text[at]));
    if (!lead) return false;
    const auto continuation = static_cast<std::size_t>(lead->continuation_bytes);
    if (text.size() - at <= continuation) return false;  // cut short
    for (std::size_t k = 1; k <= continuation; ++k) {
      const auto byte = static_cast<std::uint8_t>(text[at + k]);
      const std::uint8_t low = k == 1 ? lead->second_low : 0x80;
      const std::uint8_t high = k == 1 ? lead->second_high : 0xBF;
      if (byte < low || byte > high) return false;
    }
    at += continuation + 1;
  }
  return true;
}

// A byte a terminal could obey: C0, DEL, or a C1 control in UTF-8 (C2 80 to C2 9F).
// REQUIRES: is_utf8(text)
bool holds_raw_control(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) < 0xA0) return true;
  }
  return false;
}

std::string written(const std::function<void(JsonWriter&)>& write) {
  std::string text;
  const JsonSink sink = [&](std::string_view piece) { text.append(piece); };
  JsonWriter json(sink);
  write(json);
  json.flush();
  return text;
}

Json parsed(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    FUZZ_FAIL("the writer's document does not parse");
  }
}

void check_strings(std::string_view bytes, FuzzInput& input) {
  const std::string text(bytes);
  const std::string native = written([&](JsonWriter& json) { json.string(text); });
  FUZZ_CHECK(is_utf8(native));
  FUZZ_CHECK(!holds_raw_control(native));
  FUZZ_CHECK(parsed(native) ==
             parsed(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)));
  if (is_utf8(text)) FUZZ_CHECK(parsed(native) == text);

  const std::string glyphs = written([&](JsonWriter& json) { json.cp437_string(text); });
  FUZZ_CHECK(is_utf8(glyphs));
  FUZZ_CHECK(!holds_raw_control(glyphs));
  FUZZ_CHECK(parsed(glyphs) == cp437::to_utf8(text));
  const std::string in_parts = written([&](JsonWriter& json) {
    json.begin_string();
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const std::size_t part = 1 + input.byte() % 16;
      json.cp437_part(rest.substr(0, part));
      rest.remove_prefix(std::min(part, rest.size()));
    }
    json.end_string();
  });
  FUZZ_CHECK(in_parts == glyphs);
}

// Objects and arrays as the input says, in either layout, left open anywhere (inside a string
// too, after a key) and closed as a faulted reading closes them.
void check_nesting(FuzzInput& input) {
  const std::string text = written([&](JsonWriter& json) {
    std::vector<bool> open;  // per level: an object (true) or an array
    bool key_waiting = false;
    for (int step = 0; step < 64 && !input.empty(); ++step) {
      if (!open.empty() && open.back() && !key_waiting) {
        if (input.byte() % 4 == 0) {
          json.end_object();
          open.pop_back();
        } else {
          json.key("k");
          key_waiting = true;
        }
        if (open.empty()) break;
        continue;
      }
      const bool may_end = !key_waiting && !open.empty();
      const int choice = input.in_range(0, may_end ? 6 : 5);
      key_waiting = false;
      const JsonLayout layout = input.byte() % 2 == 0 ? JsonLayout::kInline : JsonLayout::kLines;
      if (choice == 0 || choice == 1) {
        if (choice == 0) {
          json.begin_object(layout);
        } else {
          json.begin_array(layout);
        }
        open.push_back(choice == 0);
        continue;
      }
      if (choice == 2) json.number(input.any_int());
      if (choice == 3) json.boolean(input.byte() % 2 == 0);
      if (choice == 4) json.null();
      if (choice == 5) {
        json.begin_string();
        json.cp437_part(input.take(input.byte() % 9));
        if (input.byte() % 8 == 0) break;  // left open, as a reading that faults leaves it
        json.end_string();
      }
      if (choice == 6) {
        json.end_array();
        open.pop_back();
      }
      if (open.empty()) break;  // the document's one value is whole
    }
    json.close_to(0);
    FUZZ_CHECK(json.depth() == 0);
    json.finish();
  });
  if (text == "\n") return;  // nothing was begun
  FUZZ_CHECK(is_utf8(text));
  parsed(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::size_t length = input.byte();
  check_strings(input.take(length), input);
  check_nesting(input);
  return 0;
}
