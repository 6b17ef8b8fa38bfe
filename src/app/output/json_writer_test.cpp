#include "app/output/json_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace zambro {
namespace {

using Json = nlohmann::ordered_json;

// What the JSON library writes for a string, bytes that are not UTF-8 replaced, with DEL and the
// C1 controls escaped as the library escapes C0 ones (it leaves those raw).
std::string library_dump(const std::string& text) {
  const std::string dump = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string escaped;
  for (std::size_t at = 0; at < dump.size(); ++at) {
    const auto byte = static_cast<unsigned char>(dump[at]);
    const bool c1 =
        byte == 0xC2 && at + 1 < dump.size() && static_cast<unsigned char>(dump[at + 1]) < 0xA0;
    if (byte != 0x7F && !c1) {
      escaped += dump[at];
      continue;
    }
    const unsigned code_point = c1 ? static_cast<unsigned char>(dump[++at]) : byte;
    constexpr std::string_view kHex = "0123456789abcdef";
    escaped += "\\u00";
    escaped += kHex[code_point >> 4];
    escaped += kHex[code_point & 0xF];
  }
  return escaped;
}

// Writes one document with `write` and gathers its pieces.
template <typename Write>
std::vector<std::string> pieces_of(Write&& write) {
  std::vector<std::string> pieces;
  const JsonSink sink = [&](std::string_view piece) { pieces.emplace_back(piece); };
  JsonWriter json(sink);
  write(json);
  json.flush();
  return pieces;
}

template <typename Write>
std::string written(Write&& write) {
  std::string text;
  for (const std::string& piece : pieces_of(write)) text += piece;
  return text;
}

std::string as_utf8_string(const std::string& bytes) {
  return written([&](JsonWriter& json) { json.string(bytes); });
}

// Escapes and replacements are those of the library byte for byte (but DEL and C1): every control
// character, the two escaped printables, and UTF-8 well-formed and not, each maximal ill-formed
// run one U+FFFD.
TEST(JsonWriter, WritesStringsInTheLibrarysBytes) {
  std::string every_ascii;
  for (int c = 0; c < 0x80; ++c) every_ascii += static_cast<char>(c);
  const std::string cases[] = {
      "",
      every_ascii,
      "caf\xc3\xa9 \xe2\x98\xba \xf0\x9f\x98\x80",  // two, three and four bytes
      "\xe9",                                       // Latin-1, not UTF-8
      "a\x80z",                                     // a lone continuation byte
      "\xc0\xaf\xc1\xbf",                           // overlong forms
      "\xe0\x80\xaf",                               // overlong, three bytes
      "\xed\xa0\x80",                               // a surrogate
      "\xf4\x90\x80\x80",                           // past U+10FFFF
      "\xf5\xff\xfe",                               // never UTF-8
      "\xe2\x98",                                   // cut short at the end
      "\xe2\x98z",                                  // cut short before ASCII
      "\xf0\x9f\x98\xe2\x98\xba",                   // cut short before a whole character
      "\xc3",
      "\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0",  // C1 controls, then a no-break space
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(as_utf8_string(text), library_dump(text));
  }
}

// No byte of a string can drive a terminal that shows the document: C0, DEL and C1 controls
// are all escapes.
TEST(JsonWriter, EscapesEveryControlCharacter) {
  EXPECT_EQ(as_utf8_string("\x1b]0;t\x07\x7f\xc2\x9b"
                           "2J\xc2\x85"),
            R"("\u001b]0;t\u0007\u007f\u009b2J\u0085")");
}

// Random bytes, weighted towards the bytes that start and continue UTF-8 characters, so that
// well-formed and ill-formed characters of every length come up.
TEST(JsonWriter, WritesRandomBytesAsTheLibraryDoes) {
  std::mt19937 random(20);
  const std::string alphabet =
      std::string("\x01\"\\az\x7f\x80\xbf\xc2\xdf\xe0\xed\xef\xf0\xf4\xf5", 16) +
      std::string(1, '\0');
  for (int round = 0; round < 5000; ++round) {
    std::string text(random() % 12, ' ');
    for (char& c : text) {
      c = random() % 2 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
    }
    SCOPED_TRACE(testing::PrintToString(text));
    ASSERT_EQ(as_utf8_string(text), library_dump(text));
  }
}

// Each byte of code page 437 is its glyph, escaped where the glyph needs it.
TEST(JsonWriter, WritesCodePage437AsItsGlyphs) {
  std::string every_byte;
  for (int c = 0; c < 0x100; ++c) every_byte += static_cast<char>(c);
  const std::string whole = written([&](JsonWriter& json) { json.cp437_string(every_byte); });
  EXPECT_EQ(whole, library_dump(cp437::to_utf8(every_byte)));
  // In parts, split anywhere, it is the same string.
  const std::string in_parts = written([&](JsonWriter& json) {
    json.begin_string();
    for (std::size_t at = 0; at < every_byte.size(); at += 7) {
      json.cp437_part(std::string_view(every_byte).substr(at, 7));
    }
    json.end_string();
  });
  EXPECT_EQ(in_parts, whole);
}

// Commas and line ends as the layouts say; values of every kind parse back as written.
TEST(JsonWriter, LaysOutObjectsAndArraysInlineAndInLines) {
  const std::string text = written([](JsonWriter& json) {
    json.begin_object(JsonLayout::kLines);
    json.key("a");
    json.begin_array(JsonLayout::kLines);
    json.number(-1);
    json.begin_object();
    json.key("x");
    json.boolean(true);
    json.key("y");
    json.null();
    json.end_object();
    json.end_array();
    json.key("b");
    json.begin_array(JsonLayout::kLines);
    json.end_array();
    json.key("c");
    json.begin_array();
    json.string("s");
    json.boolean(false);
    json.end_array();
    json.end_object();
    json.finish();
  });
  EXPECT_EQ(text, "{\"a\":[\n-1,\n{\"x\":true,\"y\":null}\n],\n\"b\":[],\n\"c\":[\"s\",false]}\n");
  EXPECT_EQ(Json::parse(text),
            Json::parse(R"({"a":[-1,{"x":true,"y":null}],"b":[],"c":["s",false]})"));
}

// A reading that faults leaves open objects, arrays, a key and a string: closing them gives a
// document that parses.
TEST(JsonWriter, ClosesWhatIsOpenToAWellFormedDocument) {
  const std::string text = written([](JsonWriter& json) {
    json.begin_object(JsonLayout::kLines);
    json.key("list");
    const std::size_t depth = json.depth();
    json.begin_object();
    json.key("items");
    json.begin_array(JsonLayout::kLines);
    json.begin_object();
    json.key("name");
    json.begin_string();
    json.cp437_part("cut sh");
    json.close_to(depth);
    EXPECT_EQ(json.depth(), depth);
    json.key("next");
    json.begin_object();
    json.key("waiting");
    json.close_to(depth);
    json.end_object();
    json.finish();
  });
  const Json doc = Json::parse(text);
  EXPECT_EQ(doc["list"]["items"][0]["name"], "cut sh");
  EXPECT_TRUE(doc["next"]["waiting"].is_null());
}

// A string of any length goes out in pieces of about kPiece, never held whole.
TEST(JsonWriter, HandsLongStringsOverInBoundedPieces) {
  const std::string long_text(50 * JsonWriter::kPiece, '\x82');  // é: two bytes each
  const std::vector<std::string> pieces = pieces_of([&](JsonWriter& json) {
    json.begin_array();
    json.cp437_string(long_text);
    json.string(long_text);  // every byte replaced
    json.end_array();
  });
  ASSERT_GT(pieces.size(), 50u);
  std::size_t largest = 0;
  std::string text;
  for (const std::string& piece : pieces) {
    largest = std::max(largest, piece.size());
    text += piece;
  }
  EXPECT_LE(largest, 4 * JsonWriter::kPiece);
  const Json doc = Json::parse(text);
  EXPECT_EQ(doc[0], cp437::to_utf8(long_text));
  EXPECT_EQ(doc[1].get<std::string>().size(), 3 * long_text.size());
}

}  // namespace
}  // namespace zambro
