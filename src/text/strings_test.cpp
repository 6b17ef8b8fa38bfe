#include "text/strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>

#include "testing/fault_testing.h"
#include "text/byte_string.h"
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
  EXPECT_EQ(fill(3, 0), "\0\0\0"s);
  const std::string rule = fill(79, 205);
  EXPECT_EQ(rule.size(), 79u);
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

TEST(TrimTest, RemovesOnlyBlanks) {
  struct Case {
    std::string s;
    std::string left;
    std::string right;
  };
  const Case cases[] = {
      {"  12  ", "12  ", "  12"},
      {"12", "12", "12"},
      {"    ", "", ""},
      {"", "", ""},
      {"\t12\t", "\t12\t", "\t12\t"},
      {" \t12 ", "\t12 ", " \t12"},
      {" a b ", "a b ", " a b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_left(c.s), c.left) << '"' << c.s << '"';
    EXPECT_EQ(trim_right(c.s), c.right) << '"' << c.s << '"';
  }
  EXPECT_EQ(trim_right(trim_left("  12  ")), "12");
}

TEST(PartTest, TakesFirstAndLastBytes) {
  struct Case {
    std::string s;
    int n;
    std::string left;
    std::string right;
  };
  const Case cases[] = {
      {"CONVERT 12=34", 7, "CONVERT", "T 12=34"},
      {"AB", 7, "AB", "AB"},
      {"AB", 2, "AB", "AB"},
      {"ABC", 0, "", ""},
      {"", 5, "", ""},
      {"ABC", 1, "A", "C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(left_part(c.s, c.n), c.left) << c.s << ' ' << c.n;
    EXPECT_EQ(right_part(c.s, c.n), c.right) << c.s << ' ' << c.n;
  }
}

TEST(FindTest, GivesFirstPositionFromOne) {
  struct Case {
    std::string s;
    std::string t;
    int expected;
  };
  const Case cases[] = {
      {"CONVERT=12,34", "=", 8},
      {"CONVERT=12,34", ";", 0},
      {"CONVERT 12=34", "=", 11},
      {"CONVERT 12=34", "", 1},
      {"", "", 0},
      {"", "=", 0},
      {"a=b=c", "=", 2},
      {"abc", "abc", 1},
      {"abc", "abcd", 0},
      {"abcABC", "ABC", 4},
      {"convert", "CONVERT", 0},
      {"x\0y;"s, ";", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.s, c.t), c.expected) << c.s << " / " << c.t;
}

TEST(EqualTest, ComparesBytesExactly) {
  struct Case {
    std::string a;
    std::string b;
    bool expected;
  };
  const Case cases[] = {
      {"CONVERT", "CONVERT", true},   {"convert", "CONVERT", false},
      {"CONVERT", "CONVERT ", false}, {"", "", true},
      {"a\0b"s, "a", false},          {"a\0b"s, "a\0b"s, true},
  };
  for (const Case& c : cases) EXPECT_EQ(equal(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(ConcatenateTest, JoinsUpToTheLimit) {
  EXPECT_EQ(concatenate("CONVERT", " 12"), "CONVERT 12");
  EXPECT_EQ(concatenate("", ""), "");
  const std::string half(kMaxStringLength / 2, 'a');
  const std::string rest(kMaxStringLength - half.size(), 'b');
  const std::string full = concatenate(half, rest);
  EXPECT_EQ(full.size(), kMaxStringLength);
  EXPECT_EQ(full.front(), 'a');
  EXPECT_EQ(full.back(), 'b');
}

TEST(StringFaultTest, BadArgumentsAreIllegalFunctionCalls) {
  const std::string longest(kMaxStringLength, 'x');
  struct Case {
    const char* what;
    std::function<void()> operation;
  };
  const Case cases[] = {
      {"pad longer than width", [] { pad("ABCDEFGHIJKLMNOP", 15); }},
      {"pad to negative width", [] { pad("", -1); }},
      {"pad beyond the limit", [] { pad("", static_cast<int>(kMaxStringLength) + 1); }},
      {"fill negative", [] { fill(-1, ' '); }},
      {"fill beyond the limit", [] { fill(static_cast<int>(kMaxStringLength) + 1, ' '); }},
      {"left part negative", [] { left_part("AB", -1); }},
      {"right part negative", [] { right_part("AB", -1); }},
      {"concatenate beyond the limit", [&longest] { concatenate(longest, "y"); }},
      {"concatenate two oversized", [&longest] { concatenate(longest + "y", longest); }},
      {"upper case of an oversized text", [&longest] { upper_case(longest + "y"); }},
      {"string length beyond the limit", [] { require_string_length(kMaxStringLength + 1); }},
  };
  for (const Case& c : cases) {
    const auto fault = fault_raised_by(c.operation);
    ASSERT_TRUE(fault.has_value()) << c.what;
    EXPECT_EQ(fault->message(), "Illegal function call") << c.what;
    EXPECT_EQ(fault->location().segment, fault_segment::kText) << c.what;
  }
  EXPECT_FALSE(fault_raised_by([] { require_string_length(kMaxStringLength); }));
}

TEST(OutOfMemoryTest, ExhaustedMemoryBecomesAFault) {
  const auto fault =
      fault_raised_by([] { converting_out_of_memory([]() -> int { throw std::bad_alloc(); }); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->message(), "Out of memory");
  EXPECT_EQ(converting_out_of_memory([] { return 42; }), 42);
}

}  // namespace
}  // namespace zambro
