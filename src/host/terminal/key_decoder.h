// The key decoder turns the bytes that a terminal or a redirected standard input delivers into
// the keys of a PC keyboard. It is pure and incremental: bytes go in with feed() in pieces of any
// size, keys come out with next(), and a key split across feeds decodes exactly as if it had
// arrived in one piece. It reads no clock: when it holds the start of a key that later bytes
// could complete (a lone Esc, a partial escape sequence or UTF-8 character), waiting_for_more()
// says so, and its owner calls timeout() once no more bytes are coming for now.
//
// Text is UTF-8 and becomes code page 437: a character the code page has is kCharacter with its
// byte, one it lacks is kUnmappable, and every byte of malformed UTF-8 is one kUnmappable.
// After next() hands out a kUnmappable, unmappable() tells what it was, for a message.
// Control bytes are the PC's keys and readline's synonyms for them; CR, LF and the pair CR LF
// are one Enter each. Escape sequences are read whole, up to their final byte, and one that is
// not known is kNoFunction, never text. A bracketed paste is typed as text: line ends, other
// control bytes and escape sequences inside it are dropped, so a paste never submits a field.
// Its keys are marked as pasted (Key::origin), the first of each paste as the start of one.
//
// Terminal mode reads a keyboard: Esc followed by a letter or digit is Alt with it, a lone Esc
// is told from the start of a sequence by the wait before timeout(), and Ctrl-Z (1Ah) is
// kSuspend. Pipe mode reads a file or a pipe, where nobody holds Alt or suspends: only "ESC ["
// and "ESC O" start a sequence, any other Esc is Esc, 1Ah is a key without function, and
// timeout() is called once at the end of the input.
//
// Standard input from a file or a pipe may also open with a byte-order mark, as Windows tools
// write it (Encoding::kAsMarked; a terminal sends none, and its bytes are kUtf8): a UTF-8 mark
// at the very start is no key, and after FF FE or FE FF the bytes are UTF-16 in that byte
// order, each character decoding as its UTF-8 would. A surrogate without its partner, and an
// odd byte at the end, are each one kUnmappable. A mark anywhere else is U+FEFF, which code
// page 437 lacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "screen/key.h"
#include "text/byte_order_mark.h"

namespace zambro {

class KeyDecoder {
 public:
  enum class Mode { kTerminal, kPipe };
  enum class Encoding { kUtf8, kAsMarked };

  explicit KeyDecoder(Mode mode, Encoding encoding = Encoding::kUtf8) : mode_(mode) {
    if (encoding == Encoding::kUtf8) encoding_ = TextEncoding::kUtf8;
  }

  Mode mode() const { return mode_; }

  void feed(std::string_view bytes);
  // The next whole key of the bytes fed so far, if there is one.
  std::optional<Key> next();
  // What the last kUnmappable handed out by next() was: "U+65E5 is not in code page 437" or
  // "byte E9 is not UTF-8". Empty before the first.
  const std::string& unmappable() const { return unmappable_; }
  // True when next() has no key for now but holds bytes that a later feed() may complete.
  bool waiting_for_more() const;
  // No more bytes are coming for now: what is held becomes keys as it stands (a lone Esc is
  // kEscape). Keys already fed after the held bytes are not affected.
  void timeout();
  // Drops every byte and key fed and not yet read. An LF that follows a dropped CR still pairs
  // with it, and UTF-16 keeps its byte pairs: the rest of a dropped unit is dropped too.
  void clear();

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction, kUtf8 };
  bool utf16() const { return encoding_ && *encoding_ != TextEncoding::kUtf8; }
  // Decodes the next byte, or UTF-16 unit, of the input; false when what is left must wait for
  // more bytes (or there is none).
  bool decode_next();
  // Reads the mark that the input opens with, if any, and so the stream's encoding; false while
  // more bytes may come and the input is too short to tell.
  bool read_byte_order_mark(bool more_may_come);
  void take_utf16_unit(char16_t unit);
  // A character as the bytes of its UTF-8.
  void step_code_point(char32_t code_point);
  // What UTF-16 cannot read (a lone surrogate, an odd last byte): it breaks off what is held,
  // as any byte that cannot continue a sequence does, and is one kUnmappable.
  void refuse_unit(std::string what);

  void step(std::uint8_t byte);
  void ground(std::uint8_t byte);
  void escape(std::uint8_t byte);
  void sequence(std::uint8_t byte);
  void linux_function(std::uint8_t byte);
  void start_utf8(std::uint8_t lead);
  void utf8(std::uint8_t byte);

  void start_sequence(State state);
  void finish_sequence(std::uint8_t final_byte);
  void abandon_sequence();
  void emit(Key key);
  // A key that came from an escape sequence, which a paste drops.
  void emit_sequence_key(Key key);
  // One kUnmappable for each byte of malformed UTF-8 held in utf8_bytes_.
  void emit_malformed(std::size_t count);
  void emit_unmappable(std::string what);

  Mode mode_;
  std::optional<TextEncoding> encoding_;  // none until the start of the stream tells
  char16_t high_surrogate_ = 0;           // waiting for its partner; 0 for none
  bool skip_byte_ = false;  // the next byte fed is the rest of a unit that clear() dropped
  std::string input_;
  std::size_t consumed_ = 0;
  std::deque<Key> keys_;
  std::deque<std::string> unmappables_;  // what each kUnmappable in keys_ was, in order
  std::string unmappable_;

  State state_ = State::kGround;
  bool in_paste_ = false;
  bool paste_started_ = false;  // no key of the current paste emitted yet
  bool after_cr_ = false;

  std::string parameters_;  // of the escape sequence being read; bounded
  bool runaway_ = false;    // it had more parameter bytes than any key sends

  std::string utf8_bytes_;  // of the UTF-8 character being read
  int utf8_missing_ = 0;
  char32_t utf8_code_point_ = 0;
  std::uint8_t utf8_low_ = 0;  // bounds of the next continuation byte
  std::uint8_t utf8_high_ = 0;
};

}  // namespace zambro
