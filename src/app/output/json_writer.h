// A JSON document written as it goes: each value is escaped and appended to a piece of a few
// kilobytes, which goes to the sink once it is full, so that a document of any size (a list of
// millions of conferences, a finding that names millions of lines) costs the same memory as a
// small one. Nothing of the document is kept, only which objects and arrays are open.
//
// The bytes are those of a compact dump: no blanks, commas between the elements, strings in
// UTF-8 with `"`, `\` and the control characters escaped (`\n`, `\t`, `\u0001`, ...; DEL and the
// C1 controls U+0080 to U+009F too, `\u007f`, `\u009b`, so that a document shown in a terminal
// cannot drive it; nothing else). An object or array laid out in lines puts a line end before each
// element of an array and before its closing bracket (when it holds any), and before each key of an
// object but its first, so that `grep` finds one element per line.
//
// Strings come in two forms: bytes meant as UTF-8 (the system's own names), where each byte
// that is not well-formed UTF-8 becomes U+FFFD, one for each maximal ill-formed run as Unicode
// recommends; and code page 437 text (what the files hold), each byte as its glyph
// (cp437.h). Either way the document is well-formed UTF-8 whatever the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zambro {

using JsonSink = std::function<void(std::string_view piece)>;

enum class JsonLayout : std::uint8_t { kInline, kLines };

class JsonWriter {
 public:
  // The sink outlives the writer.
  explicit JsonWriter(const JsonSink& sink);

  void begin_object(JsonLayout layout = JsonLayout::kInline);
  void end_object();
  void begin_array(JsonLayout layout = JsonLayout::kInline);
  void end_array();
  // A key of the open object, written as it is. REQUIRES: name needs no escape.
  void key(std::string_view name);

  void string(std::string_view utf8);
  void cp437_string(std::string_view bytes);
  // A code page 437 string in parts, for one too long to hold: begin_string, any number of
  // cp437_part, end_string write what cp437_string writes of the parts joined.
  void begin_string();
  void cp437_part(std::string_view bytes);
  void end_string();
  void number(long value);
  void boolean(bool value);
  void null();

  // How many objects and arrays are open.
  std::size_t depth() const { return levels_.size(); }
  // Closes the objects and arrays opened since depth was `depth`, so that a reading that
  // faults leaves a well-formed document; a key still waiting for its value gets null.
  void close_to(std::size_t depth);
  // Ends the document (a line end) and hands the sink what is still held. REQUIRES: depth() == 0
  void finish();
  // Hands the sink what is still held. The writer flushes only here and when a piece is full,
  // never in its destructor: a write that fails must not throw while an exception unwinds.
  void flush();

  // The size a piece grows to before it goes to the sink.
  static constexpr std::size_t kPiece = std::size_t{1} << 12;

 private:
  struct Level {
    JsonLayout layout;
    bool object;
    bool empty = true;
  };
  void begin_value();
  void begin(char bracket, bool object, JsonLayout layout);
  void end(char bracket);
  void append_escaped_ascii(char c);
  void append_control_escape(std::uint8_t code_point);
  void piece_done() {
    if (piece_.size() >= kPiece) flush();
  }

  const JsonSink& sink_;
  std::string piece_;
  std::vector<Level> levels_;
  bool after_key_ = false;
  bool in_string_ = false;  // between begin_string and end_string
};

}  // namespace zambro
