// The beeps of a field as a terminal's bytes reach it: the key decoder marks the keys of each
// bracketed paste, and the line editor beeps once for a paste it cannot take whole, however
// many of its bytes are refused, while keys typed one by one beep each time.
#include <gtest/gtest.h>

#include <string>

#include "host/terminal/key_decoder.h"
#include "screen/line_editor.h"
#include "testing/recording_display.h"

namespace zambro {
namespace {

// The keys a terminal's bytes decode to, then the end of input.
class DecodedKeys : public KeySource {
 public:
  explicit DecodedKeys(std::string_view bytes) : decoder_(KeyDecoder::Mode::kTerminal) {
    decoder_.feed(bytes);
  }
  Key read_key() override {
    if (std::optional<Key> key = decoder_.next()) return *key;
    decoder_.timeout();
    if (std::optional<Key> key = decoder_.next()) return *key;
    return Key{KeyKind::kEndOfInput};
  }
  void discard_typeahead() override {}
  void wait_for_key_press() override {}
  bool break_pending() override { return false; }

 private:
  KeyDecoder decoder_;
};

std::string pasted(std::string_view text) {
  return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

struct BeepCase {
  const char* label;
  std::string bytes;
  int beeps;
  std::string text;  // what the field holds at Enter
};

const std::string kFull(255, 'a');
const std::string kBigPaste(100'000, 'b');

const BeepCase kCases[] = {
    {"keys typed into a full field beep each", kFull + "bcd\r", 3, kFull},
    {"a paste into a full field beeps once", kFull + pasted(kBigPaste) + "\r", 1, kFull},
    {"a paste that fills the field beeps once", std::string(250, 'a') + pasted(kBigPaste) + "\r", 1,
     std::string(250, 'a') + "bbbbb"},
    {"a paste that fits does not beep", pasted("abc") + "\r", 0, "abc"},
    {"each paste beeps once", kFull + pasted(kBigPaste) + pasted("cc") + pasted("d") + "\r", 3,
     kFull},
    {"keys typed after a paste beep again", kFull + pasted(kBigPaste) + "xy\r", 3, kFull},
    {"Tabs pasted into a full field", kFull + pasted("\t\t\t") + "\r", 1, kFull},
    {"characters the code page lacks, pasted",
     pasted("\xE6\x97\xA5\xE2\x82\xAC\xE6\x97\xA5") + "\r", 1, ""},
    {"the end of a paste split by its line ends", kFull + pasted("b\r\nc\rd\n") + "\r", 1, kFull},
};

TEST(PasteBeep, APasteBeepsOnceWhateverItsSize) {
  for (const BeepCase& c : kCases) {
    SCOPED_TRACE(c.label);
    CellGrid grid;
    RecordingDisplay display;
    TextScreen screen(grid, display);
    DecodedKeys keys(c.bytes);
    screen.locate(5, 1);
    EXPECT_EQ(edit_line(screen, keys), c.text);
    EXPECT_EQ(display.beeps, c.beeps);
  }
}

}  // namespace
}  // namespace zambro
