/*
 * Writes a few cells into an otherwise blank grid, dumps it and compares single lines with exact
 * strings, so that a stray blank or a repeated colour sequence fails.
 */
#include "host/terminal/screen_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zambro {
namespace {

// Gives the same lines whether or not the last one ends in a line feed, so that ending needs a
// check of its own.
std::vector<std::string> lines_of(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text is code page bytes, one per cell, not UTF-8. It does not wrap, so it must fit in the
// row.
void write(CellGrid& grid, int row, int column, std::string_view text,
           std::uint8_t attribute = 0x07) {
  for (const char c : text) grid.put(row, column++, Cell{static_cast<std::uint8_t>(c), attribute});
}

TEST(DumpTextTest, ShowsEachRowAsGlyphsWithoutTrailingBlanks) {
  CellGrid grid;
  write(grid, 1, 1, "\xC9\xCD\xBB");
  write(grid, 2, 3, "two  words   ");
  // The length keeps the two zero bytes, which must be trimmed like blanks.
  write(grid, 3, 1, std::string("\x01\x1B\x7F\0\0", 5));
  write(grid, 4, 80, "!");
  grid.put(5, 10, Cell{0x00, 0x1E});

  const std::string dump = dump_text(grid);
  ASSERT_EQ(dump.back(), '\n');
  const std::vector<std::string> lines = lines_of(dump);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "╔═╗");
  EXPECT_EQ(lines[1], "  two  words");
  EXPECT_EQ(lines[2], "☺←⌂");
  EXPECT_EQ(lines[3], std::string(79, ' ') + "!");
  EXPECT_EQ(lines[4], "");  // 00h is a blank, whatever its colour
  EXPECT_EQ(lines[24], "");
}

TEST(DumpAnsiTest, MarksEachLineStartAndEveryAttributeChange) {
  CellGrid grid;
  write(grid, 1, 1, "ab");
  write(grid, 1, 3, "c", 0x1E);
  write(grid, 2, 1, "\x1B", 0x9E);
  write(grid, 2, 2, "d", 0x9E);

  const std::vector<std::string> lines = lines_of(dump_ansi(grid));
  ASSERT_EQ(lines.size(), 25u);
  const std::string grey = "\x1b[0;37;40m";
  const std::string reset = "\x1b[0m";
  // Two cells, one cell and 77 blanks make 80; grey is written again because the attribute changes
  // back.
  EXPECT_EQ(lines[0], grey + "ab" + "\x1b[0;93;44m" + "c" + grey + std::string(77, ' ') + reset);
  const std::string blinking = "\x1b[0;93;44;5m";
  // Both cells share attribute 9E, so one sequence serves them although two calls wrote them.
  EXPECT_EQ(lines[1], blinking + "←d" + grey + std::string(78, ' ') + reset);
  EXPECT_EQ(lines[2], grey + std::string(80, ' ') + reset);
}

// Attribute 01 is blue, which ANSI numbers 34, and 04 is red, 31. Bit 3 brightens the foreground,
// so 0C gives 91; bit 7 adds the blink, so F0 ends in 47;5.
TEST(DumpAnsiTest, MapsPcColoursToAnsiWithRedAndBlueSwapped) {
  struct Case {
    std::uint8_t attribute;
    std::string_view sgr;
  };
  const Case cases[] = {
      {0x01, "\x1b[0;34;40m"}, {0x04, "\x1b[0;31;40m"},   {0x03, "\x1b[0;36;40m"},
      {0x06, "\x1b[0;33;40m"}, {0x0C, "\x1b[0;91;40m"},   {0x09, "\x1b[0;94;40m"},
      {0x08, "\x1b[0;90;40m"}, {0x71, "\x1b[0;34;47m"},   {0x40, "\x1b[0;30;41m"},
      {0x60, "\x1b[0;30;43m"}, {0xF0, "\x1b[0;30;47;5m"},
  };
  for (const Case& c : cases) {
    CellGrid grid;
    grid.fill_row(1, Cell{'x', c.attribute});
    const std::string first_line = lines_of(dump_ansi(grid))[0];
    EXPECT_EQ(first_line, std::string(c.sgr) + std::string(80, 'x') + "\x1b[0m")
        << "attribute " << int{c.attribute};
  }
}

}  // namespace
}  // namespace zambro
