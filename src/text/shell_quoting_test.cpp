/*
 * Checks the quoting of names from two sides. A table fixes the exact output for chosen names, and
 * a second test feeds the same names, plus one text for each byte value, through shell_quoted()
 * and back through shell_word(). The table thus serves both tests, so a row added to it is also
 * checked for the round trip.
 */
#include "text/shell_quoting.h"

#include <gtest/gtest.h>

#include "testing/shell_word.h"

namespace zambro {
namespace {

struct QuotingCase {
  const char* label;
  std::string text;
  std::string shown;  // as shown_name() shows it
};

// Octal escapes end after three digits, so "\2332J" is 9Bh followed by "2J"; a hex escape would
// take the 2 as a further digit.
const QuotingCase kCases[] = {
    {"a plain name", "LOCAL.DAT", "LOCAL.DAT"},
    {"blanks and quotes stay as they are", " my list's \"v2\" ", " my list's \"v2\" "},
    {"letters beyond ASCII", "caf\xC3\xA9 \xE2\x82\xAC.DAT", "caf\xC3\xA9 \xE2\x82\xAC.DAT"},
    {"no-break space is no control", "a\xC2\xA0z", "a\xC2\xA0z"},
    {"a newline", "a\nb.DAT", "'a'$'\\n''b.DAT'"},
    {"ESC first", "\033c.DAT", "''$'\\033''c.DAT'"},
    {"ESC alone", "\x1b", "''$'\\033'"},
    {"an OSC title", "x\x1b]0;T\a.DAT", "'x'$'\\033'']0;T'$'\\a''.DAT'"},
    {"a run of controls shares one $'...'", "a\r\n\tb", "'a'$'\\r\\n\\t''b'"},
    {"backspace, form feed, vertical tab", "\b\f\v", "''$'\\b\\f\\v'"},
    {"other C0 bytes in octal", "\x01\x1f", "''$'\\001\\037'"},
    {"DEL", "a\x7f", "'a'$'\\177'"},
    {"C1 CSI in UTF-8", "a\302\2332J", "'a'$'\\302\\233''2J'"},
    {"the last C1", "\xC2\x9F", "''$'\\302\\237'"},
    {"a byte outside UTF-8", "caf\xE9", "'caf'$'\\351'"},
    {"a lone 9Bh", "\2332J", "''$'\\233''2J'"},
    {"a cut character", "\xE2\x82", "''$'\\342\\202'"},
    {"an overlong form", "\xC0\xAF", "''$'\\300\\257'"},
    {"a surrogate", "\xED\xA0\x80", "''$'\\355\\240\\200'"},
    {"a quote beside a control", "it's\t'", "'it'\\''s'$'\\t'\\'''"},
};

TEST(ShellQuoting, ShowsControlsAndStrayBytesInTheShellsQuotedForm) {
  for (const QuotingCase& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::string shown = shown_name(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(needs_shell_quoting(c.text), shown != c.text);
  }
}

// A shell reads every quoted form back as the very bytes, so that the shown name can be
// copied into a command line; and no byte a terminal takes as a control is left in it.
TEST(ShellQuoting, ReadsBackAsTheSameBytesAndHoldsNoControl) {
  std::vector<std::string> texts;
  for (const QuotingCase& c : kCases) texts.push_back(c.text);
  for (int byte = 0; byte < 256; ++byte) {
    // The quote after the byte is no continuation byte, so every value from 80h up is escaped as
    // stray. For 0Ah the result is 'a'$'\n'\''b', where the quote closes the escape run.
    texts.push_back("a" + std::string(1, static_cast<char>(byte)) + "'b");
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string quoted = shell_quoted(text);
    EXPECT_EQ(shell_word(quoted), text) << quoted;
    for (const char byte : quoted) {
      // Where char is signed, bytes from 80h up would compare as negative and fail the check.
      const auto code = static_cast<unsigned char>(byte);
      EXPECT_TRUE(code >= 0x20 && code != 0x7F) << quoted;
    }
    // Catches what the byte check lets through: a C1 control in UTF-8 or a stray high byte.
    EXPECT_FALSE(needs_shell_quoting(quoted)) << quoted;
  }
}

}  // namespace
}  // namespace zambro
