/*
 * Runs tables of raw input bytes through a KeyDecoder and compares the keys that come out, then
 * calls feed(), next(), timeout() and clear() in orders a table row cannot express. A row is
 * decoded several times, cut into pieces of different sizes, so that no result may depend on where
 * a read happens to end. The first table compares Key values in one or both modes; the second
 * turns keys into a string and covers byte-order marks and UTF-16. Both feed a piece, take keys
 * until next() has none, note whether bytes are held, time out and take the rest.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zambro {

// Stands outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup in
// the namespace of Key. The casts print numbers, where a stream would write the character byte
// raw.
void PrintTo(const Key& key, std::ostream* os) {
  *os << "Key{" << static_cast<int>(key.kind) << ", " << static_cast<int>(key.character) << ", "
      << static_cast<int>(key.origin) << "}";
}

namespace {

using Mode = KeyDecoder::Mode;

// The origin keeps its default, which the tables expect of a key that comes from outside a paste.
Key key(KeyKind kind, std::uint8_t character = 0) {
  return {kind, character};
}
// The cast is needed because braces reject the narrowing from char to an unsigned byte.
Key ch(char c) {
  return {KeyKind::kCharacter, static_cast<std::uint8_t>(c)};
}
// The key as the first of a paste, and as a later one.
Key first_pasted(Key key) {
  // The parameter is a copy, so a shared constant passed in keeps its own origin.
  key.origin = KeyOrigin::kPasteStart;
  return key;
}
Key pasted(Key key) {
  key.origin = KeyOrigin::kPaste;
  return key;
}
// The number of the function key travels in the character field and counts from 1: ESC O P is
// expected as fn(1) and ESC [ 24 ~ as fn(12).
Key fn(int number) {
  return {KeyKind::kFunction, static_cast<std::uint8_t>(number)};
}
// The letter keeps its case: ESC x is expected as alt('x') and ESC Q as alt('Q').
Key alt(char c) {
  return {KeyKind::kAlt, static_cast<std::uint8_t>(c)};
}

// The table below copies these constants at start-up, so they must stay above it: within one file,
// objects are initialized in the order of their definitions.
const Key kUp = key(KeyKind::kUp);
const Key kDown = key(KeyKind::kDown);
const Key kLeft = key(KeyKind::kLeft);
const Key kRight = key(KeyKind::kRight);
const Key kHome = key(KeyKind::kHome);
const Key kEnd = key(KeyKind::kEnd);
const Key kCtrlLeft = key(KeyKind::kCtrlLeft);
const Key kCtrlRight = key(KeyKind::kCtrlRight);
// Several inputs must give this one key, among them ESC [ 1;5 F, ESC [ 4;5 ~, ESC [ 8 ^ and the
// control byte 0B.
const Key kCtrlEnd = key(KeyKind::kCtrlEnd);
const Key kIns = key(KeyKind::kInsert);
const Key kDel = key(KeyKind::kDelete);
const Key kPgUp = key(KeyKind::kPageUp);
const Key kPgDn = key(KeyKind::kPageDown);
const Key kEnter = key(KeyKind::kEnter);
const Key kEsc = key(KeyKind::kEscape);
const Key kTab = key(KeyKind::kTab);
const Key kBs = key(KeyKind::kBackspace);
const Key kBreak = key(KeyKind::kBreak);
// Expected once for a whole sequence without a function, however long it is, so that none of its
// bytes gets typed.
const Key kBeep = key(KeyKind::kNoFunction);
// Expected once for a well-formed character that the code page lacks, but once per byte of
// malformed UTF-8: E2 82 AC gives one, while E2 82 cut off by a letter gives two.
const Key kBad = key(KeyKind::kUnmappable);

// The decoder modes a row runs in. kBoth demands the same keys from both modes.
enum class Modes { kBoth, kTerminal, kPipe };

struct Case {
  const char* name;
  Modes modes;
  // A std::string and not a C string, because a row may hold a zero byte: other_controls_beep
  // passes its length of 4, without which the literal would end before its first byte.
  std::string bytes;
  std::vector<Key> keys;
  // The last key needs the timeout: the bytes end in something a later byte could complete.
  bool ends_held = false;
};

// Shows the row's name where GoogleTest would otherwise print the parameter in a form of its own.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Feeds `bytes` in pieces of `piece` bytes, taking the keys after every piece, then times out.
// `held` tells whether the decoder was still holding bytes before the timeout.
std::vector<Key> decode(Mode mode, std::string_view bytes, std::size_t piece, bool* held) {
  // A new decoder for each run keeps an open paste or a remembered CR from reaching the next run.
  KeyDecoder decoder(mode);
  std::vector<Key> keys;
  // The piece size must not be 0 unless the input is empty too; then the loop does not run at all.
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    // substr() shortens the last piece to what is left: five bytes in pieces of two are fed as 2,
    // 2 and 1.
    decoder.feed(bytes.substr(at, piece));
    while (auto k = decoder.next()) keys.push_back(*k);
  }
  *held = decoder.waiting_for_more();
  // Called even when nothing is held, so rows that end cleanly also check that a timeout adds no
  // key of its own.
  decoder.timeout();
  while (auto k = decoder.next()) keys.push_back(*k);
  // Holds for every row, also for a paste that never ends: an open paste alone does not count as
  // waiting.
  EXPECT_FALSE(decoder.waiting_for_more());
  return keys;
}

// A sequence of 5003 bytes, from ESC to the A that ends it, which must come out as a single beep.
// Only the x behind it is typed, which shows that the decoder found the end of the sequence and
// did not give up among the digits.
std::string runaway_sequence() {
  return "\x1b[" + std::string(5000, '1') + "Ax";
}

// clang-format off
const Case kCases[] = {
    // Cursor keys, CSI and SS3.
    {"csi_arrows", Modes::kBoth, "\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
    {"ss3_arrows", Modes::kBoth, "\x1bOA\x1bOB\x1bOC\x1bOD", {kUp, kDown, kRight, kLeft}},
    {"home_end", Modes::kBoth, "\x1b[H\x1b[F\x1bOH\x1bOF", {kHome, kEnd, kHome, kEnd}},
    {"ctrl_arrows_and_end", Modes::kBoth, "\x1b[1;5D\x1b[1;5C\x1b[1;5F",
     {kCtrlLeft, kCtrlRight, kCtrlEnd}},
    {"ctrl_end_numbered", Modes::kBoth, "\x1b[4;5~\x1b[8;5~", {kCtrlEnd, kCtrlEnd}},
    {"short_and_ss3_modifiers", Modes::kBoth, "\x1b[5D\x1bO5C\x1bO1;5F",
     {kCtrlLeft, kCtrlRight, kCtrlEnd}},
    {"shift_is_plain", Modes::kBoth, "\x1b[1;2A\x1b[1;2D\x1b[1;2F\x1b[3;2~",
     {kUp, kLeft, kEnd, kDel}},
    {"alt_and_meta_beep", Modes::kBoth, "\x1b[1;3D\x1b[1;4C\x1b[1;7D\x1b[1;9A\x1b[3;3~",
     {kBeep, kBeep, kBeep, kBeep, kBeep}},
    {"ctrl_without_function_beeps", Modes::kBoth, "\x1b[1;5A\x1b[1;5H\x1b[3;5~\x1b[5;5~",
     {kBeep, kBeep, kBeep, kBeep}},
    {"rxvt_forms", Modes::kBoth, "\x1bOd\x1bOc\x1b[d\x1b[c\x1b[a\x1b[b\x1b[8^\x1b[7$\x1b[8@",
     {kCtrlLeft, kCtrlRight, kLeft, kRight, kUp, kDown, kCtrlEnd, kHome, kCtrlEnd}},
    {"rxvt_ctrl_up_beeps", Modes::kBoth, "\x1bOa\x1bOb", {kBeep, kBeep}},
    // Numbered keys of tmux, screen, rxvt and the Linux console.
    {"numbered_keys", Modes::kBoth, "\x1b[1~\x1b[7~\x1b[4~\x1b[8~\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {kHome, kHome, kEnd, kEnd, kIns, kDel, kPgUp, kPgDn}},
    {"function_keys_ss3", Modes::kBoth, "\x1bOP\x1bOQ\x1bOR\x1bOS", {fn(1), fn(2), fn(3), fn(4)}},
    {"function_keys_numbered", Modes::kBoth,
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"
     "\x1b[23~\x1b[24~",
     {fn(1), fn(2), fn(3), fn(4), fn(5), fn(6), fn(7), fn(8), fn(9), fn(10), fn(11), fn(12)}},
    {"function_keys_linux", Modes::kBoth, "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {fn(1), fn(2), fn(3), fn(4), fn(5)}},
    {"function_keys_modified", Modes::kBoth, "\x1b[1;2P\x1b[15;5~\x1b[24;3~\x1b[11^",
     {fn(1), fn(5), fn(12), fn(1)}},
    // Unknown and malformed sequences are consumed whole and never typed.
    {"unknown_sequences", Modes::kBoth, "\x1b[?25h\x1b[<0;3;4M\x1b[Z\x1b[16~\x1b[0~\x1b[~x",
     {kBeep, kBeep, kBeep, kBeep, kBeep, kBeep, ch('x')}},
    {"unknown_ss3_and_linux", Modes::kBoth, "\x1bOM\x1bO[\x1b[[F", {kBeep, kBeep, kBeep}},
    {"three_numbers", Modes::kBoth, "\x1b[27;5;13~", {kBeep}},
    {"huge_numbers", Modes::kBoth, "\x1b[99999999999999999999~\x1b[1;99999999999D",
     {kBeep, kBeep}},
    {"intermediate_bytes", Modes::kBoth, "\x1b[1 q\x1b[$y\x1b[?1$y", {kBeep, kBeep, kBeep}},
    {"control_breaks_sequence", Modes::kBoth, "\x1b[1;\x03", {kBeep, kBreak}},
    {"esc_breaks_sequence", Modes::kBoth, "\x1b[1\x1b[A", {kBeep, kUp}},
    {"utf8_breaks_sequence", Modes::kBoth, "\x1b[\xc3\xa9",
     {kBeep, key(KeyKind::kCharacter, 0x82)}},
    {"runaway_sequence", Modes::kBoth, runaway_sequence(), {kBeep, ch('x')}},
    {"stray_paste_end", Modes::kBoth, "a\x1b[201~b", {ch('a'), ch('b')}},
    // UTF-8 to code page 437.
    {"ascii", Modes::kBoth, "C:\\x ~", {ch('C'), ch(':'), ch('\\'), ch('x'), ch(' '), ch('~')}},
    {"utf8_mapped", Modes::kBoth, "\xc3\xa9\xc3\xb1\xe2\x96\x91\xc2\xa0",
     {key(KeyKind::kCharacter, 0x82), key(KeyKind::kCharacter, 0xA4),
      key(KeyKind::kCharacter, 0xB0), key(KeyKind::kCharacter, 0xFF)}},
    {"utf8_unmappable", Modes::kBoth, "\xe2\x82\xac\xf0\x9f\x98\x80z", {kBad, kBad, ch('z')}},
    {"utf8_stray_continuations", Modes::kBoth, "\x80\xbf" "a", {kBad, kBad, ch('a')}},
    {"utf8_bad_leads", Modes::kBoth, "\xc0\xaf\xf5\xff", {kBad, kBad, kBad, kBad}},
    {"utf8_truncated", Modes::kBoth, "\xe2\x82" "a\xc3\r", {kBad, kBad, ch('a'), kBad, kEnter}},
    {"utf8_surrogate", Modes::kBoth, "\xed\xa0\x80", {kBad, kBad, kBad}},
    {"utf8_overlong_three", Modes::kBoth, "\xe0\x80\x80", {kBad, kBad, kBad}},
    {"utf8_past_unicode", Modes::kBoth, "\xf4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
    {"utf8_held_at_end", Modes::kBoth, "\xf0\x9f\x98", {kBad, kBad, kBad}, true},
    // Control bytes and readline's synonyms.
    {"editing_controls", Modes::kBoth, "\x01\x02\x04\x05\x06\x0b\x15\x08\x7f\x09\x03",
     {kHome, kLeft, kDel, kEnd, kRight, kCtrlEnd, kEsc, kBs, kBs, kTab, kBreak}},
    {"other_controls_beep", Modes::kBoth, std::string("\x00\x07\x0c\x1f", 4),
     {kBeep, kBeep, kBeep, kBeep}},
    {"terminal_ctrl_z_suspends", Modes::kTerminal, "a\x1a\x1b[200~\x1a\x1b[201~",
     {ch('a'), key(KeyKind::kSuspend, 0)}},
    {"pipe_ctrl_z_beeps", Modes::kPipe, "a\x1a", {ch('a'), kBeep}},
    // Line ends.
    {"cr_lf_is_one_enter", Modes::kBoth, "a\r\nb\r\n", {ch('a'), kEnter, ch('b'), kEnter}},
    {"lone_cr_and_lone_lf", Modes::kBoth, "a\rb\nc", {ch('a'), kEnter, ch('b'), kEnter, ch('c')}},
    {"cr_cr_lf", Modes::kBoth, "\r\r\n", {kEnter, kEnter}},
    {"lf_cr_and_cr_lf_lf", Modes::kBoth, "\n\r\r\n\n", {kEnter, kEnter, kEnter, kEnter}},
    {"key_between_cr_and_lf", Modes::kBoth, "\r\x1b[A\n", {kEnter, kUp, kEnter}},
    // Bracketed paste.
    {"paste_types_text", Modes::kBoth, "\x1b[200~a\tb\r\nc\rd\ne\x1b[201~\r",
     {first_pasted(ch('a')), pasted(kTab), pasted(ch('b')), pasted(ch('c')), pasted(ch('d')),
      pasted(ch('e')), kEnter}},
    {"paste_drops_controls", Modes::kBoth, "\x1b[200~a\x03\x7f\x08\x15\x1b[201~b",
     {first_pasted(ch('a')), ch('b')}},
    {"paste_utf8", Modes::kBoth, "\x1b[200~\xc3\xa9\xe2\x82\xac\x80\x1b[201~",
     {first_pasted(key(KeyKind::kCharacter, 0x82)), pasted(kBad), pasted(kBad)}},
    {"paste_drops_escapes", Modes::kBoth, "\x1b[200~a\x1b[Ab\x1bxc\x1b\x1b[201~d",
     {first_pasted(ch('a')), pasted(ch('b')), pasted(ch('x')), pasted(ch('c')), ch('d')}},
    {"paste_unterminated", Modes::kBoth, "\x1b[200~ab\r", {first_pasted(ch('a')), pasted(ch('b'))}},
    {"each_paste_starts_anew", Modes::kBoth,
     "\x1b[200~ab\x1b[201~\x1b[200~\x1b[201~\x1b[200~\rc\x1b[201~d\x1b[200~e\x1b[201~",
     {first_pasted(ch('a')), pasted(ch('b')), first_pasted(ch('c')), ch('d'),
      first_pasted(ch('e'))}},
    // Esc on a keyboard.
    {"terminal_lone_esc", Modes::kTerminal, "\x1b", {kEsc}, true},
    {"terminal_esc_letter_is_alt", Modes::kTerminal, "\x1bx\x1bQ\x1b" "5",
     {alt('x'), alt('Q'), alt('5')}},
    {"terminal_esc_punctuation_beeps", Modes::kTerminal, "\x1b.\x1b ", {kBeep, kBeep}},
    {"terminal_esc_esc", Modes::kTerminal, "\x1b\x1b", {kEsc, kEsc}, true},
    {"terminal_esc_esc_letter", Modes::kTerminal, "\x1b\x1bx", {kEsc, alt('x')}},
    {"terminal_alt_with_editing_keys", Modes::kTerminal, "\x1b\r\x1b\x7f\x1b\t", {kBeep, kBeep, kBeep}},
    {"terminal_esc_capital_o_alone", Modes::kTerminal, "\x1bO", {alt('O')}, true},
    {"terminal_esc_bracket_alone", Modes::kTerminal, "\x1b[", {kBeep}, true},
    {"terminal_partial_sequence", Modes::kTerminal, "\x1b[1;5", {kBeep}, true},
    // Esc in a file or a pipe.
    {"pipe_esc_letter", Modes::kPipe, "\x1bx\x1b.", {kEsc, ch('x'), kEsc, ch('.')}},
    {"pipe_esc_esc", Modes::kPipe, "\x1b\x1b", {kEsc, kEsc}, true},
    {"pipe_esc_at_end", Modes::kPipe, "ab\x1b", {ch('a'), ch('b'), kEsc}, true},
    {"pipe_esc_capital_o_at_end", Modes::kPipe, "\x1bO", {kBeep}, true},
    {"pipe_sequences", Modes::kPipe, "\x1b[A\x1bOD\x1b\r", {kUp, kLeft, kEsc, kEnter}},
};
// clang-format on

class KeyDecoderTable : public testing::TestWithParam<Case> {};

// Decodes the row whole, byte by byte and in pairs. For ESC [ A, single bytes make the decoder
// stop after ESC and again after ESC [, and pairs make it stop after ESC [. It must hold these
// beginnings without giving a key, and still return one Up when the A arrives.
TEST_P(KeyDecoderTable, DecodesTheSameInOnePieceAndByteByByte) {
  const Case& c = GetParam();
  for (Mode mode : {Mode::kTerminal, Mode::kPipe}) {
    // A row for one mode skips the other; a kBoth row meets neither condition and runs in both.
    if ((c.modes == Modes::kTerminal && mode != Mode::kTerminal) ||
        (c.modes == Modes::kPipe && mode != Mode::kPipe)) {
      continue;
    }
    // The same two checks run up to six times for a row, so the traces tell which mode and piece
    // size failed.
    SCOPED_TRACE(mode == Mode::kTerminal ? "terminal" : "pipe");
    // The explicit std::size_t gives the list elements one type, without which the loop could not
    // deduce it.
    for (std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{2}}) {
      SCOPED_TRACE("piece " + std::to_string(piece));
      bool held = false;
      EXPECT_EQ(decode(mode, c.bytes, piece, &held), c.keys);
      // Compared apart from the keys, which cannot show a wrong answer: a decoder that turned a
      // lone ESC into the Esc key at once would give the right key here, but would break a
      // sequence that arrives in pieces.
      EXPECT_EQ(held, c.ends_held);
    }
  }
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

// Takes the keys that are ready but does not time out, so an unfinished sequence stays held and
// the test can go on with the same decoder.
std::vector<Key> drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (auto k = decoder.next()) keys.push_back(*k);
  return keys;
}

// Once the timeout has settled the held ESC as the Esc key, the [A that follows is two typed
// characters and no longer the rest of a cursor sequence.
TEST(KeyDecoder, TimeoutResolvesOnlyWhatIsHeld) {
  KeyDecoder decoder(Mode::kTerminal);
  decoder.feed("\x1b");
  // Asking for keys makes the decoder read the ESC and hold it. This must come before the timeout,
  // which would otherwise find nothing held.
  EXPECT_EQ(drain(decoder), std::vector<Key>{});
  EXPECT_TRUE(decoder.waiting_for_more());
  decoder.timeout();
  decoder.feed("[A");
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(drain(decoder), (std::vector<Key>{kEsc, ch('['), ch('A')}));
}

// A timeout that cut the buffered bytes at the ESC would give a, Esc, [ and A instead of a and Up.
TEST(KeyDecoder, TimeoutLeavesLaterBytesAlone) {
  KeyDecoder decoder(Mode::kTerminal);
  decoder.feed("a\x1b[A");
  decoder.timeout();  // nothing is held yet: the bytes have not been decoded
  EXPECT_EQ(drain(decoder), (std::vector<Key>{ch('a'), kUp}));
}

// After one key is taken, the b and the unfinished ESC [ 1 remain. Had clear() kept that
// beginning, the D fed next would complete a cursor sequence and come out as Left.
TEST(KeyDecoder, ClearDropsBufferedKeysAndHeldBytes) {
  KeyDecoder decoder(Mode::kPipe);
  decoder.feed("ab\x1b[1");
  // next() returns an optional, which equals a plain Key only if it holds one, so an empty result
  // fails here too.
  EXPECT_EQ(decoder.next(), ch('a'));
  decoder.clear();
  EXPECT_FALSE(decoder.waiting_for_more());
  decoder.feed("D");
  EXPECT_EQ(drain(decoder), std::vector<Key>{ch('D')});
}

// The CR after the first clear() must be an Enter, which it would not be inside a paste. The
// second clear() comes after that CR was decoded and must not forget it: the LF fed next is the
// other half of a CR LF pair and adds no second Enter.
TEST(KeyDecoder, ClearEndsAPasteAndKeepsTheCrLfPair) {
  KeyDecoder decoder(Mode::kPipe);
  decoder.feed("\x1b[200~a");
  decoder.clear();
  decoder.feed("\r");
  EXPECT_EQ(drain(decoder), std::vector<Key>{kEnter});
  decoder.clear();
  decoder.feed("\nb");
  EXPECT_EQ(drain(decoder), std::vector<Key>{ch('b')});
}

// Each kUnmappable, as next() hands it out, is told: the code point the code page lacks, or
// the byte of malformed UTF-8, also when its character was split across feeds or held at the
// end, and past a clear().
TEST(KeyDecoder, TellsWhatEachUnmappableWas) {
  KeyDecoder decoder(Mode::kPipe);
  decoder.feed("\xe2\x82");
  // E2 82 are the first two bytes of a three-byte character, so there is no key until the AC of
  // the next feed completes U+20AC.
  EXPECT_EQ(decoder.next(), std::nullopt);
  // The literal is split after \xac because a hex escape takes in every hex digit that follows,
  // here the letter a. The E9 is malformed because a full stop follows it, and F0 9F 98 still
  // lacks its fourth byte.
  decoder.feed(
      "\xac"
      "a\xe9."
      "\xf0\x9f\x98");
  std::vector<std::string> told;
  while (auto k = decoder.next()) {
    // unmappable() takes no argument and tells of the key just returned, so it is read before
    // next() is called again.
    if (k->kind == KeyKind::kUnmappable) told.push_back(decoder.unmappable());
  }
  // Releases the held F0 9F 98 as three keys, one per byte, which the second loop collects.
  decoder.timeout();
  while (auto k = decoder.next()) {
    if (k->kind == KeyKind::kUnmappable) told.push_back(decoder.unmappable());
  }
  EXPECT_EQ(told, (std::vector<std::string>{"U+20AC is not in code page 437",
                                            "byte E9 is not UTF-8", "byte F0 is not UTF-8",
                                            "byte 9F is not UTF-8", "byte 98 is not UTF-8"}));
  // FF is malformed on its own, while C3 begins a two-byte character and is still pending at the
  // clear(). The text read afterwards must name FE, neither the dropped C3 nor the FF before it.
  decoder.feed("\xff\xc3");
  EXPECT_EQ(decoder.next(), kBad);
  decoder.clear();
  decoder.feed("\xfe");
  EXPECT_EQ(decoder.next(), kBad);
  EXPECT_EQ(decoder.unmappable(), "byte FE is not UTF-8");
}

// ---- Standard input from a file or a pipe: UTF-8 or UTF-16 as the byte-order mark says ----

std::string utf16(std::u16string_view units, bool big_endian) {
  // Writes two bytes per unit and no mark: 00E9 becomes E9 00 in little-endian order and 00 E9 in
  // big-endian order.
  std::string bytes;
  for (char16_t unit : units) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}
// The mark is the unit FEFF with its low byte first, which tells the decoder the byte order of all
// that follows.
std::string utf16le(std::u16string_view units) {
  return "\xFF\xFE" + utf16(units, false);
}
std::string utf16be(std::u16string_view units) {
  return "\xFE\xFF" + utf16(units, true);
}

// A row of the second table. Its keys are written as text so that it can also show the words of
// unmappable(), which are not part of a Key.
struct StreamCase {
  const char* name;
  std::string bytes;
  // The keys typed: a character as its code page 437 byte, Enter as LF, Esc as "<esc>", a key
  // without function as "<beep>", Up and Ctrl-C as "<up>" and "<break>", a kUnmappable as what it
  // was in brackets.
  std::string typed;
  // True when bytes are still held after the last piece, such as the EF BB of a half mark or a
  // high surrogate that may yet get its partner.
  bool ends_held = false;
  // With kUtf8 a leading EF BB BF is no mark but text, and comes out as the unmappable U+FEFF.
  KeyDecoder::Encoding encoding = KeyDecoder::Encoding::kAsMarked;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes the keys that are ready, without a timeout. A key's origin leaves no trace in the text, so
// this form cannot tell pasted keys from typed ones.
std::string typed_text(KeyDecoder& decoder) {
  std::string text;
  while (auto k = decoder.next()) {
    switch (k->kind) {
      case KeyKind::kCharacter:
        text += static_cast<char>(k->character);
        break;
      case KeyKind::kEnter:
        text += '\n';
        break;
      case KeyKind::kEscape:
        text += "<esc>";
        break;
      case KeyKind::kNoFunction:
        text += "<beep>";
        break;
      case KeyKind::kUp:
        text += "<up>";
        break;
      case KeyKind::kBreak:
        text += "<break>";
        break;
      case KeyKind::kUnmappable:
        text += "[" + decoder.unmappable() + "]";
        break;
      default:
        // Without a failure here, a key of another kind would vanish from the text unnoticed. The
        // failure does not stop the loop, so the remaining keys are still shown.
        ADD_FAILURE() << "a key the table does not show: " << static_cast<int>(k->kind);
    }
  }
  return text;
}

// clang-format off
const StreamCase kStreamCases[] = {
    {"no_mark", "A.DAT\r\nB.DAT\n", "A.DAT\nB.DAT\n"},
    {"utf8_mark_skipped", "\xEF\xBB\xBF" "A.DAT\r\nB.DAT\r\n", "A.DAT\nB.DAT\n"},
    {"utf8_mark_then_accent", "\xEF\xBB\xBF" "Caf\xC3\xA9.DAT\r\n", "Caf\x82.DAT\n"},
    {"utf8_mark_then_bad_byte", "\xEF\xBB\xBF" "\xE9\n", "[byte E9 is not UTF-8]\n"},
    {"mark_later_in_a_line", "A\xEF\xBB\xBF\n", "A[U+FEFF is not in code page 437]\n"},
    {"second_mark", "\xEF\xBB\xBF\xEF\xBB\xBF" "A", "[U+FEFF is not in code page 437]A"},
    {"mark_on_the_second_line", "A\n\xEF\xBB\xBF" "B", "A\n[U+FEFF is not in code page 437]B"},
    {"beginning_of_a_mark_only", "\xEF\xBB", "[byte EF is not UTF-8][byte BB is not UTF-8]", true},
    {"ff_without_fe", "\xFF" "A", "[byte FF is not UTF-8]A"},
    {"terminal_bytes_have_no_mark", "\xEF\xBB\xBF\xFF\xFE",
     "[U+FEFF is not in code page 437][byte FF is not UTF-8][byte FE is not UTF-8]", false,
     KeyDecoder::Encoding::kUtf8},
    {"utf16le_crlf", utf16le(u"A.DAT\r\nCaf\u00e9.DAT\r\n"), "A.DAT\nCaf\x82.DAT\n"},
    {"utf16le_lf", utf16le(u"A.DAT\nB.DAT\n"), "A.DAT\nB.DAT\n"},
    {"utf16be_crlf", utf16be(u"A.DAT\r\nCaf\u00e9.DAT\r\n"), "A.DAT\nCaf\x82.DAT\n"},
    {"utf16be_lf", utf16be(u"A.DAT\nB.DAT\n"), "A.DAT\nB.DAT\n"},
    {"utf16_mark_alone", "\xFF\xFE", ""},
    {"utf16_outside_the_code_page", utf16le(u"A\u65E5\n"), "A[U+65E5 is not in code page 437]\n"},
    {"utf16_pair_past_the_basic_plane", utf16be(u"\U0001F600"),
     "[U+1F600 is not in code page 437]"},
    {"utf16_mark_later", utf16le(u"A\uFEFF"), "A[U+FEFF is not in code page 437]"},
    {"utf16_utf8_mark_is_text", utf16le(u"\u00EF\u00BB\u00BF"), "\x8B\xAF\xA8"},
    {"utf16_keys_as_in_utf8", utf16le(u"\x1b[A\x03"), "<up><break>"},
    {"utf16_high_surrogate_alone", utf16le(u"\xD83D" "A"),
     "[unpaired surrogate D83D is not UTF-16]A"},
    {"utf16_two_high_surrogates", utf16be(u"\xD83D\xD83D\xDE00"),
     "[unpaired surrogate D83D is not UTF-16][U+1F600 is not in code page 437]"},
    {"utf16_low_surrogate_alone", utf16le(u"A\xDC00\n"), "A[unpaired surrogate DC00 is not UTF-16]\n"},
    {"utf16_high_surrogate_at_the_end", utf16le(u"A\xD800"),
     "A[unpaired surrogate D800 is not UTF-16]", true},
    {"utf16_surrogate_breaks_a_sequence", utf16le(u"\x1b[\xDC00"),
     "<beep>[unpaired surrogate DC00 is not UTF-16]"},
    {"utf16_surrogate_after_esc", utf16le(u"\x1b\xD800"),
     "<esc>[unpaired surrogate D800 is not UTF-16]", true},
    {"utf16_odd_last_byte", utf16le(u"A\r\n") + "B", "A\n[odd last byte 42 is not UTF-16]", true},
    {"utf16_odd_byte_after_high_surrogate", utf16be(u"\xD800") + "\n",
     "[unpaired surrogate D800 is not UTF-16][odd last byte 0A is not UTF-16]", true},
};
// clang-format on

class KeyDecoderStreamTable : public testing::TestWithParam<StreamCase> {};

// In UTF-16, pieces of one and three bytes end in the middle of a unit, while pieces of two keep
// units whole but part the two halves of a surrogate pair. For EF BB BF, pieces of one and two
// split the mark itself.
TEST_P(KeyDecoderStreamTable, DecodesTheSameInPiecesOfAnySize) {
  const StreamCase& c = GetParam();
  for (std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
    SCOPED_TRACE("piece " + std::to_string(piece));
    KeyDecoder decoder(Mode::kPipe, c.encoding);
    std::string typed;
    for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
      decoder.feed(std::string_view(c.bytes).substr(at, piece));
      typed += typed_text(decoder);
    }
    // Must be asked before the timeout, which resolves whatever is held.
    EXPECT_EQ(decoder.waiting_for_more(), c.ends_held);
    decoder.timeout();
    typed += typed_text(decoder);
    EXPECT_FALSE(decoder.waiting_for_more());
    EXPECT_EQ(typed, c.typed);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, KeyDecoderStreamTable, testing::ValuesIn(kStreamCases),
                         [](const testing::TestParamInfo<StreamCase>& test) {
                           return test.param.name;
                         });

// A clear() in the middle of a UTF-16 unit drops the whole unit: the stream's bytes stay paired.
TEST(KeyDecoder, ClearKeepsTheUtf16BytePairs) {
  KeyDecoder decoder(Mode::kPipe, KeyDecoder::Encoding::kAsMarked);
  // Six bytes: FF FE for the mark, 41 00 for A and 42 00 for B.
  const std::string bytes = utf16le(u"AB");
  // Five bytes end after the 42, so half of the B is left in the decoder when clear() is called.
  decoder.feed(bytes.substr(0, 5));
  EXPECT_EQ(decoder.next(), ch('A'));
  decoder.clear();
  // The 00 that comes first belongs to the dropped B and must be dropped with it. If the decoder
  // took it as the start of a new unit, 00 43 and 00 0A would pair up as 4300 and 0A00 in place of
  // C and the line end. The byte order must outlast the clear() as well, for no second mark
  // follows.
  decoder.feed(bytes.substr(5) + utf16(u"C\n", false));
  EXPECT_EQ(typed_text(decoder), "C\n");
}

}  // namespace
}  // namespace zambro
