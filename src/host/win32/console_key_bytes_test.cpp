/*
 * Builds console key events by hand, turns them into bytes with ConsoleKeyBytes and, in the table
 * tests, passes those bytes through a KeyDecoder in terminal mode, so that what is compared is the
 * keys a program would read. The surrogate test looks mostly at the bytes themselves, because what
 * matters there is which of two events yields them. No console is needed, as the events are plain
 * data.
 */
#include "host/win32/console_key_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace zambro {
namespace {

using namespace console_key;

// The event stays a single key press by the struct's defaults. A virtual key of 0 does no harm,
// since translate looks at the virtual key of a press only when the character is 0.
ConsoleKeyEvent typed(char16_t character, std::uint32_t keys = 0, std::uint16_t virtual_key = 0) {
  return {.virtual_key = virtual_key, .character = character, .control_keys = keys};
}
// The character stays 0, which sends translate to the virtual key for its sequence.
ConsoleKeyEvent pressed(std::uint16_t virtual_key, std::uint32_t keys = 0) {
  return {.virtual_key = virtual_key, .control_keys = keys};
}

// The keys that the decoder reads from the bytes of the events, as "kind/character" words.
std::string keys_of(const std::vector<ConsoleKeyEvent>& events) {
  // One translator and one decoder serve the whole list, since both carry state from event to
  // event: half a surrogate pair, or a sequence begun.
  ConsoleKeyBytes bytes;
  KeyDecoder decoder(KeyDecoder::Mode::kTerminal);
  for (const ConsoleKeyEvent& event : events) decoder.feed(bytes.translate(event));
  std::string words;
  const auto take = [&] {
    while (const std::optional<Key> key = decoder.next()) {
      if (!words.empty()) words += " ";
      words += std::to_string(static_cast<int>(key->kind)) + "/" + std::to_string(key->character);
    }
  };
  // The decoder reads what it holds as keys only once it is asked for them.
  take();
  // A lone Esc could still begin a sequence, so the decoder holds it back until the timeout, as
  // read_key does after its escape wait; the second take then collects it.
  decoder.timeout();
  take();
  return words;
}

std::string word(KeyKind kind, int character = 0) {
  return std::to_string(static_cast<int>(kind)) + "/" + std::to_string(character);
}

// A console that acts on virtual-terminal input hands the sequences over as characters; one
// that does not hands over the virtual keys: both give the same keys.
TEST(ConsoleKeyBytes, KeysAsSequencesOrAsVirtualKeysDecodeAlike) {
  // Modifiers count as 1 plus their bits: Ctrl gives 1 + 4 = 5, Shift 1 + 1 = 2. F11 is index 10,
  // so entry 6 of the number table: 23.
  const struct {
    const char* what;
    std::vector<ConsoleKeyEvent> as_virtual_keys;
    const char* as_sequence;
    std::string key;
  } cases[] = {
      {"Left", {pressed(kLeft)}, "\x1b[D", word(KeyKind::kLeft)},
      {"Home", {pressed(kHome)}, "\x1b[H", word(KeyKind::kHome)},
      {"End", {pressed(kEnd)}, "\x1b[F", word(KeyKind::kEnd)},
      {"Ctrl-Left", {pressed(kLeft, kLeftCtrl)}, "\x1b[1;5D", word(KeyKind::kCtrlLeft)},
      {"Ctrl-End", {pressed(kEnd, kRightCtrl)}, "\x1b[1;5F", word(KeyKind::kCtrlEnd)},
      {"Shift-Right", {pressed(kRight, kShift)}, "\x1b[1;2C", word(KeyKind::kRight)},
      {"Insert", {pressed(kInsert)}, "\x1b[2~", word(KeyKind::kInsert)},
      {"Delete", {pressed(kDelete)}, "\x1b[3~", word(KeyKind::kDelete)},
      {"Page Down", {pressed(kPageDown)}, "\x1b[6~", word(KeyKind::kPageDown)},
      {"F1", {pressed(kF1)}, "\x1bOP", word(KeyKind::kFunction, 1)},
      {"F5", {pressed(kF1 + 4)}, "\x1b[15~", word(KeyKind::kFunction, 5)},
      {"F11", {pressed(kF1 + 10)}, "\x1b[23~", word(KeyKind::kFunction, 11)},
      {"F12", {pressed(kF12)}, "\x1b[24~", word(KeyKind::kFunction, 12)},
      {"Esc", {pressed(kEscape)}, "\x1b", word(KeyKind::kEscape)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ConsoleKeyEvent> sequence;
    // One event for each byte, without a virtual key, so the decoder has to join the sequence
    // across separate feeds.
    for (const char* p = c.as_sequence; *p != 0; ++p) sequence.push_back(typed(char16_t(*p)));
    EXPECT_EQ(keys_of(c.as_virtual_keys), c.key);
    EXPECT_EQ(keys_of(sequence), c.key);
  }
}

// Expected characters are code page 437 values, so U+00E9 is awaited as 0x82. Alt puts an ESC
// before its character, but right Alt with left Ctrl does not.
TEST(ConsoleKeyBytes, CharactersAndControlKeysAreTheBytesATerminalSends) {
  const struct {
    const char* what;
    std::vector<ConsoleKeyEvent> events;
    std::string keys;
  } cases[] = {
      {"a letter", {typed(u'a')}, word(KeyKind::kCharacter, 'a')},
      {"Enter", {typed(u'\r', 0, 0x0D)}, word(KeyKind::kEnter)},
      {"Backspace", {typed(u'\b', 0, 0x08)}, word(KeyKind::kBackspace)},
      {"Ctrl-C typed as a key", {typed(u'\x03', kLeftCtrl, 'C')}, word(KeyKind::kBreak)},
      {"a CP437 letter", {typed(u'\u00e9')}, word(KeyKind::kCharacter, 0x82)},
      {"a box glyph", {typed(u'\u2550')}, word(KeyKind::kCharacter, 0xCD)},
      {"Alt-x", {typed(u'x', kLeftAlt, 'X')}, word(KeyKind::kAlt, 'x')},
      {"AltGr types its character",
       {typed(u'@', kRightAlt | kLeftCtrl)},
       word(KeyKind::kCharacter, '@')},
      {"a repeated key",
       {{.repeat_count = 3, .virtual_key = 'A', .character = u'a'}},
       word(KeyKind::kCharacter, 'a') + " " + word(KeyKind::kCharacter, 'a') + " " +
           word(KeyKind::kCharacter, 'a')},
      {"releases and modifiers alone type nothing",
       {{.key_down = false, .virtual_key = 'A', .character = u'a'},
        pressed(0x10, kShift),
        pressed(0x11, kLeftCtrl),
        pressed(0)},
       ""},
      {"a character composed on the keypad comes as Alt is let go",
       {pressed(kMenu, kLeftAlt),
        {.key_down = false, .virtual_key = kMenu, .character = u'\u00e9'}},
       word(KeyKind::kCharacter, 0x82)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keys_of(c.events), c.keys);
  }
}

// The steps share one translator and depend on their order, as each starts from the half that the
// step before left held or cleared.
TEST(ConsoleKeyBytes, SurrogatePairsBecomeOneCharacterAndLoneHalvesAreReplaced) {
  ConsoleKeyBytes bytes;
  EXPECT_EQ(bytes.translate(typed(u'\xD83D')), "");
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8.
  EXPECT_EQ(bytes.translate(typed(u'\xDE00')), "\xF0\x9F\x98\x80");
  // A high half followed by anything but a low half, and a low half alone.
  EXPECT_EQ(bytes.translate(typed(u'\xD83D')), "");
  // The held half is replaced first and the letter follows in the same result; nothing is held
  // afterwards, so the low half below stands alone.
  EXPECT_EQ(bytes.translate(typed(u'a')),
            "\xEF\xBF\xBD"
            "a");
  EXPECT_EQ(bytes.translate(typed(u'\xDE00')), "\xEF\xBF\xBD");
  EXPECT_EQ(keys_of({typed(u'\xD83D'), typed(u'\xDE00')}), word(KeyKind::kUnmappable));
}

}  // namespace
}  // namespace zambro
