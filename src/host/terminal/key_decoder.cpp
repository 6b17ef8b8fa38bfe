#include "host/terminal/key_decoder.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "host/terminal/escape_sequence.h"
#include "text/cp437.h"
#include "text/utf16_units.h"
#include "text/utf8_append.h"
#include "text/utf8_lead.h"

namespace zambro {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCtrlZ = 0x1A;
// Far more than any key sends; the rest of a longer sequence is skipped, not stored.
constexpr std::size_t kMaxParameterBytes = 32;

bool is_printable_ascii(std::uint8_t byte) {
  return byte >= 0x20 && byte < 0x7F;
}
// Parameter bytes 30h-3Fh and intermediate bytes 20h-2Fh.
bool is_parameter_byte(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
bool is_final_byte(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
// rxvt ends its Shift forms "ESC [ n $" with what is otherwise an intermediate byte.
bool is_rxvt_shift_final(std::uint8_t byte, std::string_view parameters) {
  if (byte != '$' || parameters.empty()) return false;
  for (char c : parameters) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
bool is_letter_or_digit(std::uint8_t byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

// The key of a control byte other than CR, LF and Esc.
Key control_key(std::uint8_t byte) {
  switch (byte) {
    case 0x01:
      return {KeyKind::kHome};  // Ctrl-A
    case 0x02:
      return {KeyKind::kLeft};  // Ctrl-B
    case 0x03:
      return {KeyKind::kBreak};  // Ctrl-C
    case 0x04:
      return {KeyKind::kDelete};  // Ctrl-D
    case 0x05:
      return {KeyKind::kEnd};  // Ctrl-E
    case 0x06:
      return {KeyKind::kRight};  // Ctrl-F
    case 0x08:
      return {KeyKind::kBackspace};
    case 0x09:
      return {KeyKind::kTab};
    case 0x0B:
      return {KeyKind::kCtrlEnd};  // Ctrl-K
    case 0x15:
      return {KeyKind::kEscape};  // Ctrl-U
    case 0x7F:
      return {KeyKind::kBackspace};
    default:
      return {KeyKind::kNoFunction};
  }
}

std::string unpaired_surrogate(char16_t unit) {
  char what[48];
  std::snprintf(what, sizeof what, "unpaired surrogate %04X is not UTF-16",
                static_cast<unsigned>(unit));
  return what;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  if (skip_byte_ && !bytes.empty()) {
    bytes.remove_prefix(1);
    skip_byte_ = false;
  }
  input_.erase(0, consumed_);
  consumed_ = 0;
  input_.append(bytes);
}

std::optional<Key> KeyDecoder::next() {
  while (keys_.empty() && decode_next()) {
  }
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  if (key.kind == KeyKind::kUnmappable) {
    unmappable_ = std::move(unmappables_.front());
    unmappables_.pop_front();
  }
  return key;
}

bool KeyDecoder::waiting_for_more() const {
  const std::size_t left = input_.size() - consumed_;
  if (!encoding_) return left > 0;
  if (utf16() && (high_surrogate_ != 0 || left == 1)) return true;
  return state_ != State::kGround;
}

void KeyDecoder::timeout() {
  if (!encoding_ && consumed_ < input_.size() && !read_byte_order_mark(true)) {
    // Only the beginning of a mark is held, and no more comes: it was none, and it is text.
    read_byte_order_mark(false);
    while (consumed_ < input_.size()) step(static_cast<std::uint8_t>(input_[consumed_++]));
  }
  if (utf16() && input_.size() - consumed_ < 2) {
    if (high_surrogate_ != 0) {
      refuse_unit(unpaired_surrogate(std::exchange(high_surrogate_, char16_t{0})));
    }
    if (consumed_ < input_.size()) {
      char what[40];
      std::snprintf(what, sizeof what, "odd last byte %02X is not UTF-16",
                    static_cast<unsigned>(static_cast<std::uint8_t>(input_[consumed_++])));
      refuse_unit(what);
    }
  }
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      state_ = State::kGround;
      if (!in_paste_) emit({KeyKind::kEscape});
      return;
    case State::kSs3:
      // On a keyboard "ESC O" and nothing after it was Alt with a capital O.
      if (mode_ == Mode::kTerminal && parameters_.empty() && !in_paste_) {
        state_ = State::kGround;
        emit({KeyKind::kAlt, 'O'});
        return;
      }
      abandon_sequence();
      return;
    case State::kCsi:
    case State::kLinuxFunction:
      abandon_sequence();
      return;
    case State::kUtf8:
      state_ = State::kGround;
      emit_malformed(utf8_bytes_.size());
      return;
  }
}

void KeyDecoder::clear() {
  // The start of the stream goes with the bytes dropped, and so does the rest of a unit.
  if (!encoding_ && consumed_ < input_.size()) encoding_ = TextEncoding::kUtf8;
  skip_byte_ = skip_byte_ || (utf16() && (input_.size() - consumed_) % 2 == 1);
  high_surrogate_ = 0;
  input_.clear();
  consumed_ = 0;
  keys_.clear();
  unmappables_.clear();
  state_ = State::kGround;
  in_paste_ = false;
  paste_started_ = false;
  parameters_.clear();
  runaway_ = false;
}

bool KeyDecoder::decode_next() {
  if (!encoding_) return read_byte_order_mark(true);
  const std::size_t left = input_.size() - consumed_;
  if (!utf16()) {
    if (left == 0) return false;
    step(static_cast<std::uint8_t>(input_[consumed_++]));
    return true;
  }
  if (left < 2) return false;
  const auto first = static_cast<std::uint8_t>(input_[consumed_]);
  const auto second = static_cast<std::uint8_t>(input_[consumed_ + 1]);
  consumed_ += 2;
  take_utf16_unit(utf16_unit(first, second, *encoding_));
  return true;
}

bool KeyDecoder::read_byte_order_mark(bool more_may_come) {
  const std::optional<ByteOrderMark> mark =
      byte_order_mark(std::string_view(input_).substr(consumed_), more_may_come);
  if (!mark) return false;
  consumed_ += mark->length;
  encoding_ = mark->encoding;
  return true;
}

void KeyDecoder::take_utf16_unit(char16_t unit) {
  if (high_surrogate_ != 0) {
    const char16_t high = std::exchange(high_surrogate_, char16_t{0});
    if (is_low_surrogate(unit)) return step_code_point(surrogate_pair(high, unit));
    refuse_unit(unpaired_surrogate(high));
  }
  if (is_high_surrogate(unit)) {
    high_surrogate_ = unit;
    return;
  }
  if (is_low_surrogate(unit)) return refuse_unit(unpaired_surrogate(unit));
  step_code_point(unit);
}

void KeyDecoder::step_code_point(char32_t code_point) {
  // Each byte of a character is fed on as if the stream were UTF-8, so that every rule of the
  // code page and every refusal is the one UTF-8 text meets.
  std::string bytes;
  append_utf8_code_point(bytes, code_point);
  for (char byte : bytes) step(static_cast<std::uint8_t>(byte));
}

void KeyDecoder::refuse_unit(std::string what) {
  switch (state_) {
    case State::kGround:
      break;
    case State::kEscape:
      state_ = State::kGround;
      if (!in_paste_) emit({KeyKind::kEscape});
      break;
    case State::kCsi:
    case State::kSs3:
    case State::kLinuxFunction:
      abandon_sequence();
      break;
    case State::kUtf8:  // never held between whole characters, but a held start is malformed
      state_ = State::kGround;
      emit_malformed(utf8_bytes_.size());
      break;
  }
  after_cr_ = false;
  emit_unmappable(std::move(what));
}

void KeyDecoder::step(std::uint8_t byte) {
  switch (state_) {
    case State::kGround:
      return ground(byte);
    case State::kEscape:
      return escape(byte);
    case State::kCsi:
    case State::kSs3:
      return sequence(byte);
    case State::kLinuxFunction:
      return linux_function(byte);
    case State::kUtf8:
      return utf8(byte);
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  const bool after_cr = after_cr_;
  after_cr_ = false;
  if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte >= 0x80) {
    start_utf8(byte);
  } else if (is_printable_ascii(byte)) {
    emit({KeyKind::kCharacter, byte});
  } else if (in_paste_) {
    if (byte == '\t') emit({KeyKind::kTab});
  } else if (byte == '\r') {
    after_cr_ = true;
    emit({KeyKind::kEnter});
  } else if (byte == '\n') {
    if (!after_cr) emit({KeyKind::kEnter});
  } else if (byte == kCtrlZ && mode_ == Mode::kTerminal) {
    // The suspend character, which raw mode (no ISIG) hands over as a byte.
    emit({KeyKind::kSuspend});
  } else {
    emit(control_key(byte));
  }
}

void KeyDecoder::escape(std::uint8_t byte) {
  if (byte == '[') return start_sequence(State::kCsi);
  if (byte == 'O') return start_sequence(State::kSs3);
  state_ = State::kGround;
  if (in_paste_) return ground(byte);  // the stray Esc is dropped
  if (mode_ == Mode::kTerminal && is_printable_ascii(byte)) {
    // What a terminal sends for Alt with a key. Alt with anything but a letter or digit is a
    // key without a function on a PC.
    emit(is_letter_or_digit(byte) ? Key{KeyKind::kAlt, byte} : Key{KeyKind::kNoFunction});
    return;
  }
  if (mode_ == Mode::kTerminal && byte != kEsc && (byte < 0x20 || byte == 0x7F)) {
    // Alt with Enter, Backspace or Tab: an editing key without a function, not Esc (which
    // would wipe the field) followed by the key.
    emit({KeyKind::kNoFunction});
    return;
  }
  emit({KeyKind::kEscape});
  ground(byte);
}

void KeyDecoder::start_sequence(State state) {
  state_ = state;
  parameters_.clear();
  runaway_ = false;
}

void KeyDecoder::sequence(std::uint8_t byte) {
  if (state_ == State::kCsi && byte == '[' && parameters_.empty() && !runaway_) {
    state_ = State::kLinuxFunction;
  } else if (is_final_byte(byte) ||
             (state_ == State::kCsi && !runaway_ && is_rxvt_shift_final(byte, parameters_))) {
    finish_sequence(byte);
  } else if (is_parameter_byte(byte)) {
    if (parameters_.size() < kMaxParameterBytes) {
      parameters_.push_back(static_cast<char>(byte));
    } else {
      runaway_ = true;
    }
  } else {
    // A control or non-ASCII byte breaks the sequence off and counts as itself.
    abandon_sequence();
    step(byte);
  }
}

void KeyDecoder::finish_sequence(std::uint8_t final_byte) {
  const bool csi = state_ == State::kCsi;
  state_ = State::kGround;
  if (runaway_) return emit_sequence_key({KeyKind::kNoFunction});
  if (!csi) return emit_sequence_key(decode_ss3(parameters_, final_byte));
  const EscapeSequence decoded = decode_csi(parameters_, final_byte);
  switch (decoded.meaning) {
    case EscapeSequence::Meaning::kPasteStart:
      in_paste_ = true;
      paste_started_ = true;
      return;
    case EscapeSequence::Meaning::kPasteEnd:
      in_paste_ = false;
      return;
    case EscapeSequence::Meaning::kKey:
      return emit_sequence_key(decoded.key);
  }
}

void KeyDecoder::linux_function(std::uint8_t byte) {
  if (is_final_byte(byte)) {
    state_ = State::kGround;
    return emit_sequence_key(decode_linux_function_key(byte));
  }
  abandon_sequence();
  step(byte);
}

void KeyDecoder::abandon_sequence() {
  state_ = State::kGround;
  emit_sequence_key({KeyKind::kNoFunction});
}

void KeyDecoder::emit(Key key) {
  if (in_paste_) {
    key.origin = paste_started_ ? KeyOrigin::kPasteStart : KeyOrigin::kPaste;
    paste_started_ = false;
  }
  keys_.push_back(key);
}

void KeyDecoder::emit_sequence_key(Key key) {
  if (!in_paste_) emit(key);
}

void KeyDecoder::emit_malformed(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    char what[32];
    std::snprintf(what, sizeof what, "byte %02X is not UTF-8",
                  static_cast<unsigned>(static_cast<std::uint8_t>(utf8_bytes_[i])));
    emit_unmappable(what);
  }
}

void KeyDecoder::emit_unmappable(std::string what) {
  emit({KeyKind::kUnmappable});
  unmappables_.push_back(std::move(what));
}

// Only well-formed UTF-8 is taken (see utf8_lead.h).
void KeyDecoder::start_utf8(std::uint8_t lead) {
  const std::optional<Utf8Lead> shape = utf8_lead(lead);
  utf8_missing_ = shape ? shape->continuation_bytes : 0;
  utf8_code_point_ = shape ? shape->bits : 0;
  utf8_low_ = shape ? shape->second_low : 0x80;
  utf8_high_ = shape ? shape->second_high : 0xBF;
  utf8_bytes_.assign(1, static_cast<char>(lead));
  if (utf8_missing_ == 0) return emit_malformed(1);
  state_ = State::kUtf8;
}

void KeyDecoder::utf8(std::uint8_t byte) {
  if (byte < utf8_low_ || byte > utf8_high_) {
    state_ = State::kGround;
    emit_malformed(utf8_bytes_.size());
    return step(byte);
  }
  utf8_code_point_ = (utf8_code_point_ << 6) | (byte & 0x3F);
  utf8_bytes_.push_back(static_cast<char>(byte));
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
  if (--utf8_missing_ > 0) return;
  state_ = State::kGround;
  const std::optional<std::uint8_t> character = cp437::from_unicode(utf8_code_point_);
  if (character) return emit({KeyKind::kCharacter, *character});
  char what[40];
  std::snprintf(what, sizeof what, "U+%04X is not in code page 437",
                static_cast<unsigned>(utf8_code_point_));
  emit_unmappable(what);
}

}  // namespace zambro
