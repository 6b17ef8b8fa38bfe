/*
 * Exercises each string operation at its ordinary inputs and at the length limit, then the faults
 * raised beyond it. The ordinary tests compare results from tables or single calls. The fault
 * tests run each operation inside fault_raised_by, which hands back the Fault, and compare its
 * message and location. The last test does the same for a std::bad_alloc thrown on purpose.
 */
#include "text/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "testing/fault_testing.h"
#include "text/byte_string.h"
#include "text/fault_sites.h"
#include "text/out_of_memory.h"

namespace zambro {
namespace {

using namespace std::string_literals;

TEST(PadTest, FillsUpToTheWidth) {
  struct Case {
    std::string s;
    int width;
    std::string expected;
  };
  // A width equal to the text's length adds nothing, and a tab counts as one byte, not as the
  // columns it would span: "\tX" to 4 gets two blanks. The last row fills exactly to the limit,
  // which is still allowed.
  const Case cases[] = {
      {"ABC", 15, "ABC            "},
      {"CONFERENCE NAME", 15, "CONFERENCE NAME"},
      {"", 3, "   "},
      {"", 0, ""},
      {"\tX", 4, "\tX  "},
      {"", static_cast<int>(kMaxStringLength), std::string(kMaxStringLength, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pad(c.s, c.width), c.expected) << '"' << c.s << "\" to " << c.width;
  }
}

TEST(FillTest, RepeatsOneByte) {
  EXPECT_EQ(fill(0, 'x'), "");
  // The s suffix keeps the three zero bytes; as a C string the expected text would be empty.
  EXPECT_EQ(fill(3, 0), "\0\0\0"s);
  const std::string rule = fill(79, 205);
  EXPECT_EQ(rule.size(), 79u);
  // npos means that no byte differs from CDh, which is 205, the value passed to fill.
  EXPECT_EQ(rule.find_first_not_of('\xCD'), std::string::npos);
  EXPECT_EQ(fill(static_cast<int>(kMaxStringLength), '-').size(), kMaxStringLength);
}

TEST(UpperCaseTest, RaisesOnlyAsciiLetters) {
  struct Case {
    std::string s;
    std::string expected;
  };
  const Case cases[] = {
      {"convert 12", "CONVERT 12"},
      {"MiXeD", "MIXED"},
      {"az", "AZ"},
      {"`{@[", "`{@["},                  // the neighbours of a-z and A-Z stay
      {"\x84\x94\x81", "\x84\x94\x81"},  // code page 437 letters above 7Fh stay
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(upper_case(c.s), c.expected) << c.s;
}

TEST(TrimRightTest, RemovesOnlyTrailingBlanks) {
  struct Case {
    std::string s;
    std::string expected;
  };
  // Trimming stops at the first byte from the right that is not 20h, so the tab ending "\t12\t"
  // stays, while " \t12 " loses its last blank only.
  const Case cases[] = {
      {"  12  ", "  12"},   {"12", "12"},      {"    ", ""},        {"", ""},
      {"\t12\t", "\t12\t"}, {" a b ", " a b"}, {" \t12 ", " \t12"},
  };
  for (const Case& c : cases) EXPECT_EQ(trim_right(c.s), c.expected) << '"' << c.s << '"';
}

TEST(ConcatenateTest, JoinsUpToTheLimit) {
  EXPECT_EQ(concatenate("CONVERT", " 12"), "CONVERT 12");
  EXPECT_EQ(concatenate("", ""), "");
  const std::string half(kMaxStringLength / 2, 'a');
  // Taken by subtraction rather than as a second half, so the two lengths add up to the limit even
  // when it is odd.
  const std::string rest(kMaxStringLength - half.size(), 'b');
  const std::string full = concatenate(half, rest);
  EXPECT_EQ(full.size(), kMaxStringLength);
  // The first and last bytes show that a comes before b.
  EXPECT_EQ(full.front(), 'a');
  EXPECT_EQ(full.back(), 'b');
}

TEST(StringFaultTest, BadArgumentsAreIllegalFunctionCalls) {
  const std::string longest(kMaxStringLength, 'x');
  struct Case {
    const char* what;
    // std::function lets lambdas of different types, with and without a capture, stand in one
    // table.
    std::function<void()> operation;
    FaultLocation site;
  };
  using namespace text_fault_site;
  // Each row expects the site of the check that trips first. With longest + "y" on the left,
  // concatenate must reject that side alone, since subtracting its size from the limit would wrap
  // around. trim_right checks the length left after trimming, so its row needs the y: with blanks
  // alone added, the result would fit and no fault would arise.
  const Case cases[] = {
      {"pad longer than width", [] { pad("ABCDEFGHIJKLMNOP", 15); }, kPad},
      {"pad to negative width", [] { pad("", -1); }, kPad},
      {"pad beyond the limit", [] { pad("", static_cast<int>(kMaxStringLength) + 1); }, kPad},
      {"fill negative", [] { fill(-1, ' '); }, kFill},
      {"fill beyond the limit", [] { fill(static_cast<int>(kMaxStringLength) + 1, ' '); }, kFill},
      {"concatenate beyond the limit", [&longest] { concatenate(longest, "y"); }, kConcatenate},
      {"concatenate two oversized", [&longest] { concatenate(longest + "y", longest); },
       kConcatenate},
      {"upper case of an oversized text", [&longest] { upper_case(longest + "y"); }, kStringLength},
      {"trim of an oversized text", [&longest] { trim_right(longest + "y "); }, kStringLength},
  };
  for (const Case& c : cases) {
    const auto fault = fault_raised_by(c.operation);
    // Stops the test here when nothing was raised, since the next lines dereference the optional.
    ASSERT_TRUE(fault.has_value()) << c.what;
    EXPECT_EQ(fault->message(), "Illegal function call") << c.what;
    EXPECT_EQ(fault->location(), c.site) << c.what;
  }
  // A text of exactly the limit passes; the upper_case row above is one byte longer and faults.
  EXPECT_FALSE(fault_raised_by([&longest] { upper_case(longest); }));
}

TEST(OutOfMemoryTest, ExhaustedMemoryBecomesAFault) {
  // The lambda throws std::bad_alloc itself, so the conversion is tested without using up memory.
  const auto fault =
      fault_raised_by([] { converting_out_of_memory([]() -> int { throw std::bad_alloc(); }); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->message(), "Out of memory");
  EXPECT_EQ(fault->location(), text_fault_site::kOutOfMemory);
  // Without an exception the wrapper hands the operation's result through unchanged.
  EXPECT_EQ(converting_out_of_memory([] { return 42; }), 42);
}

}  // namespace
}  // namespace zambro
