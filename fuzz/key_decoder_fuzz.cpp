// Any bytes, in either mode, decode into well-formed keys, and the same keys whether they are
// fed in one piece or in pieces of any size. The decoder holds no more than the piece it was
// last fed: a runaway escape sequence or a flood of bytes must not grow its memory.
//
// Input: one byte for the mode and the largest piece, two bytes that seed the piece sizes, then
// the bytes to decode. A third pass in terminal mode calls timeout() between pieces whenever the
// decoder waits, as the terminal's key source does after its pause, and clear() now and then;
// its keys legitimately differ, so it is checked for well-formed keys only.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "host/terminal/key_decoder.h"
#include "screen/key.h"

namespace {

using namespace zambro;

// Heap the decoder may hold besides the bytes of its last piece: its key queue's first block
// and the parameters of one escape sequence. Far less than the inputs the fuzzer tries, so a
// decoder that kept what it has read would be caught.
constexpr long kDecoderOverhead = 1024;

bool is_letter_or_digit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void check_key(Key key) {
  switch (key.kind) {
    case KeyKind::kCharacter:
      FUZZ_CHECK(key.character >= 32);
      return;
    case KeyKind::kFunction:
      FUZZ_CHECK(key.character >= 1 && key.character <= 12);
      return;
    case KeyKind::kAlt:
      FUZZ_CHECK(is_letter_or_digit(key.character));
      return;
    case KeyKind::kEndOfInput:
      FUZZ_FAIL("the decoder never closes the input");
      return;
    case KeyKind::kEnter:
    case KeyKind::kBackspace:
    case KeyKind::kDelete:
    case KeyKind::kLeft:
    case KeyKind::kRight:
    case KeyKind::kHome:
    case KeyKind::kEnd:
    case KeyKind::kCtrlLeft:
    case KeyKind::kCtrlRight:
    case KeyKind::kCtrlEnd:
    case KeyKind::kEscape:
    case KeyKind::kInsert:
    case KeyKind::kTab:
    case KeyKind::kBreak:
    case KeyKind::kUp:
    case KeyKind::kDown:
    case KeyKind::kPageUp:
    case KeyKind::kPageDown:
    case KeyKind::kNoFunction:
    case KeyKind::kUnmappable:
    case KeyKind::kSuspend:
      FUZZ_CHECK(key.character == 0);
      return;
  }
  FUZZ_FAIL("a key of no kind");
}

void drain(KeyDecoder& decoder, std::vector<Key>& keys) {
  while (const std::optional<Key> key = decoder.next()) {
    check_key(*key);
    keys.push_back(*key);
  }
}

// Piece sizes from 1 to a largest size, drawn from a seeded sequence.
class PieceSizes {
 public:
  PieceSizes(std::uint16_t seed, std::size_t largest) : state_(seed | 1u), largest_(largest) {}
  std::size_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return 1 + state_ % largest_;
  }

 private:
  std::uint32_t state_;
  std::size_t largest_;
};

std::vector<Key> decode_whole(KeyDecoder::Mode mode, std::string_view bytes) {
  KeyDecoder decoder(mode);
  std::vector<Key> keys;
  decoder.feed(bytes);
  drain(decoder, keys);
  decoder.timeout();
  drain(decoder, keys);
  FUZZ_CHECK(!decoder.waiting_for_more());
  return keys;
}

std::vector<Key> decode_in_pieces(KeyDecoder::Mode mode, std::string_view bytes, PieceSizes sizes) {
  std::vector<Key> keys;
  // Reserved first, so the heap measured below is the decoder's alone: a byte gives at most
  // two keys (a broken-off sequence and the byte itself), a held character one per byte.
  keys.reserve(2 * bytes.size() + 2);
  KeyDecoder decoder(mode);
  const auto heap_before = static_cast<long>(__sanitizer_get_current_allocated_bytes());
  long largest_piece = 0;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, sizes.next());
    bytes.remove_prefix(piece.size());
    largest_piece = std::max(largest_piece, static_cast<long>(piece.size()));
    decoder.feed(piece);
    drain(decoder, keys);
    // The buffer of fed bytes may keep the capacity its largest piece needed, doubled.
    const long held = static_cast<long>(__sanitizer_get_current_allocated_bytes()) - heap_before;
    FUZZ_CHECK(held <= 2 * largest_piece + kDecoderOverhead);
  }
  decoder.timeout();
  drain(decoder, keys);
  FUZZ_CHECK(!decoder.waiting_for_more());
  return keys;
}

void decode_with_pauses(std::string_view bytes, PieceSizes sizes) {
  KeyDecoder decoder(KeyDecoder::Mode::kTerminal);
  std::vector<Key> keys;
  while (!bytes.empty()) {
    const std::size_t size = sizes.next();
    const std::string_view piece = bytes.substr(0, size);
    bytes.remove_prefix(piece.size());
    decoder.feed(piece);
    drain(decoder, keys);
    if (size % 7 == 0) {
      decoder.clear();
      FUZZ_CHECK(!decoder.next());
    } else if (decoder.waiting_for_more()) {
      decoder.timeout();
      drain(decoder, keys);
      FUZZ_CHECK(!decoder.waiting_for_more());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t shape = input.byte();
  const KeyDecoder::Mode mode =
      (shape & 1) != 0 ? KeyDecoder::Mode::kPipe : KeyDecoder::Mode::kTerminal;
  const std::size_t largest_piece = std::size_t{1} << (shape >> 1 & 7);
  const auto seed = static_cast<std::uint16_t>(input.byte() << 8 | input.byte());
  const std::string_view bytes = input.rest();

  const PieceSizes sizes(seed, largest_piece);
  FUZZ_CHECK(decode_in_pieces(mode, bytes, sizes) == decode_whole(mode, bytes));
  decode_with_pauses(bytes, sizes);
  return 0;
}
