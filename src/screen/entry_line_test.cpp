/*
 * Runs scripts of keys through an entry line and checks the text, the cursor, the insert mode and
 * the number of beeps they leave. The table in edit_cases feeds one parameterised test, which
 * applies each script to a fresh line. A separate test checks the step that tells the caller
 * whether the entry has ended, which the table does not look at.
 */
#include "screen/entry_line.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/scripted_keys.h"

namespace zambro {
namespace {

// Its words start at indexes 0, 3 and 11, which is where the Ctrl-Left and Ctrl-Right cases expect
// the cursor. From 0, Ctrl-Right passes "D" and then the colon and backslash to reach 3; from 11
// it passes "x" and stops at the length, 12.
const std::string kPath = "D:\\control\\x";  // 12 characters
const std::string kFull(EntryLine::kMaxLength, 'a');

std::string repeat(const std::string& s, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += s;
  return result;
}

// The last four fields are the state after the whole script, and beeps is the sum over its keys.
// The name becomes part of the test's name, so it must be unique and hold only characters that
// GoogleTest accepts there.
struct EditCase {
  std::string name;
  std::string script;  // in the notation of keys()
  std::string text;
  std::size_t cursor;
  bool insert_mode;
  int beeps;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<EditCase>& edit_cases() {
  // The Tab cases near the limit follow from type_run. At 250 a Tab is 8 - 250 % 8 = 6 blanks,
  // which would make 256 characters, so none is typed. At 247 it is a single blank and the text
  // grows to 248. With 245 characters and the cursor at 240 it is 8 blanks, of which 5 overwrite
  // and 3 extend, so the length is 245 - 5 + 8 = 248. Right at the end of a full line beeps
  // because it types a blank there.
  static const std::vector<EditCase> kCases = {
      {"TypingAppends", "abc", "abc", 3, false, 0},
      {"OverwriteReplaces", "abc{Home}x", "xbc", 1, false, 0},
      {"InsertGoesBefore", "abc{Home}{Ins}x", "xabc", 1, true, 0},
      {"InsTogglesBack", "abc{Home}{Ins}{Ins}x", "xbc", 1, false, 0},
      {"HighCharactersTyped", "\x80\xff", "\x80\xff", 2, false, 0},
      {"ControlCodeAsCharacterBeeps", "a\tb", "ab", 2, false, 1},
      {"EnterMovesToEndAndEndsInsert", "ab{Home}{Ins}{Enter}", "ab", 2, false, 0},
      {"BackspaceAtEnd", "abc{Backspace}", "ab", 2, false, 0},
      {"BackspaceInside", "abc{Left}{Backspace}", "ac", 1, false, 0},
      {"BackspaceAtZeroDeletesUnderCursor", "abc{Home}{Backspace}", "bc", 0, false, 0},
      {"BackspaceOnEmptyLine", "{Backspace}", "", 0, false, 0},
      {"BackspaceKeepsInsert", "ab{Ins}{Backspace}", "a", 1, true, 0},
      {"DelUnderCursor", "abc{Home}{Del}", "bc", 0, false, 0},
      {"DelAtEndDoesNothing", "abc{Del}", "abc", 3, false, 0},
      {"DelKeepsInsert", "abc{Home}{Ins}{Del}", "bc", 0, true, 0},
      {"LeftInside", "abc{Left}", "abc", 2, false, 0},
      {"LeftAtZeroDoesNothing", "a{Home}{Left}", "a", 0, false, 0},
      {"LeftEndsInsert", "ab{Ins}{Left}", "ab", 1, false, 0},
      {"RightInside", "ab{Home}{Right}", "ab", 1, false, 0},
      {"RightAtEndTypesBlank", "ab{Right}", "ab ", 3, false, 0},
      {"RightEndsInsert", "ab{Home}{Ins}{Right}", "ab", 1, false, 0},
      {"HomeEndsInsert", "ab{Ins}{Home}", "ab", 0, false, 0},
      {"EndAfterHome", "ab{Home}{Ins}{End}", "ab", 2, false, 0},
      {"CtrlRightFromStart", kPath + "{Home}{CtrlRight}", kPath, 3, false, 0},
      {"CtrlRightToLastWord", kPath + "{Home}{CtrlRight}{CtrlRight}", kPath, 11, false, 0},
      {"CtrlRightPastLastWord", kPath + "{Home}{CtrlRight}{CtrlRight}{CtrlRight}", kPath, 12, false,
       0},
      {"CtrlLeftFromEnd", kPath + "{CtrlLeft}", kPath, 11, false, 0},
      {"CtrlLeftTwice", kPath + "{CtrlLeft}{CtrlLeft}", kPath, 3, false, 0},
      {"CtrlLeftToStart", kPath + "{CtrlLeft}{CtrlLeft}{CtrlLeft}{CtrlLeft}", kPath, 0, false, 0},
      {"CtrlLeftEndsInsert", kPath + "{Ins}{CtrlLeft}", kPath, 11, false, 0},
      {"CtrlEndCutsFromCursor", "abcdef{Home}{Right}{Right}{CtrlEnd}", "ab", 2, false, 0},
      {"CtrlEndAtEndDoesNothing", "ab{CtrlEnd}", "ab", 2, false, 0},
      {"CtrlEndEndsInsert", "ab{Ins}{Home}{CtrlEnd}", "", 0, false, 0},
      {"EscClearsAll", "abc{Left}{Ins}{Esc}", "", 0, false, 0},
      {"TabAtZero", "{Tab}", "        ", 8, false, 0},
      {"TabAtFive", "abcde{Tab}", "abcde   ", 8, false, 0},
      {"TabAtEight", "abcdefgh{Tab}", "abcdefgh        ", 16, false, 0},
      {"TabOverwrites", "abcdefghij{Home}{Tab}", "        ij", 8, false, 0},
      {"TabInserts", "abc{Home}{Ins}{Tab}", "        abc", 8, true, 0},
      {"FunctionKeysSilent", "a{Ins}{F1}{F12}", "a", 1, true, 0},
      {"KeysWithoutFunctionBeep",
       "a{Ins}{Up}{Down}{PgUp}{PgDn}{AltX}{Alt1}{NoFunction}{Unmappable}", "a", 1, true, 8},
      {"FullLineRefusesAppend", kFull + "x", kFull, 255, false, 1},
      {"FullLineOverwrites", kFull + "{Home}x", "x" + kFull.substr(1), 1, false, 0},
      {"FullLineRefusesInsert", kFull + "{Home}{Ins}x", kFull, 0, true, 1},
      {"FullLineRefusesRightAtEnd", kFull + "{Right}", kFull, 255, false, 1},
      {"FullLineTabOverwrites", kFull + "{Home}{Tab}", "        " + kFull.substr(8), 8, false, 0},
      {"TabPastLimitRefusedWhole", std::string(250, 'a') + "{Tab}", std::string(250, 'a'), 250,
       false, 1},
      {"TabUpToLimit", std::string(247, 'a') + "{Tab}", std::string(247, 'a') + " ", 248, false, 0},
      {"TabOverwritingPastEndGrowsByExcess", std::string(245, 'a') + repeat("{Left}", 5) + "{Tab}",
       std::string(240, 'a') + "        ", 248, false, 0},
      {"RefusalBeepsOncePerKey", kFull + "xy", kFull, 255, false, 2},
  };
  return kCases;
}

class EntryLineTest : public testing::TestWithParam<EditCase> {};

TEST_P(EntryLineTest, KeysEditTheLine) {
  const EditCase& c = GetParam();
  EntryLine line;
  int beeps = 0;
  // A refused key does not stop the script, so two refused characters count as two beeps.
  for (Key key : keys(c.script)) beeps += line.apply(key).beep ? 1 : 0;
  EXPECT_EQ(line.text(), c.text);
  EXPECT_EQ(line.cursor(), c.cursor);
  EXPECT_EQ(line.insert_mode(), c.insert_mode);
  EXPECT_EQ(beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Keys, EntryLineTest, testing::ValuesIn(edit_cases()),
                         [](const auto& test) { return test.param.name; });

// One line takes all three keys, since apply does not lock the line after Enter or Break; stopping
// is up to the caller. The end of the keys answers kEditing because the line itself does not treat
// it as an end.
TEST(EntryLineTest, EnterAndBreakEndTheEntry) {
  EntryLine line;
  line.apply(typed_key('a'));
  EXPECT_EQ(line.apply(Key{KeyKind::kEnter}).step, EntryStep::kEnter);
  EXPECT_EQ(line.apply(Key{KeyKind::kBreak}).step, EntryStep::kBreak);
  EXPECT_EQ(line.apply(Key{KeyKind::kEndOfInput}).step, EntryStep::kEditing);
}

}  // namespace
}  // namespace zambro
