// The program on the project's own conference lists in tests/fixtures, one trait of real BBS
// software's lists each: LF-only lines, a long name, numbers above 2000, a count of 0, a list
// without number lines, a first conference that is a networked one, no line end at the end.
// Each list is both the local and the host list, and every number is paired with itself, so a
// listed conference shows the same on both sides of its row and an unlisted one leaves it empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "testing/configuration_builder.h"

namespace zambro::e2e {
namespace {

// A report row of a conference listed on both sides: the columns are 1, 30, 40 and 70.
std::string listed(const std::string& name, const std::string& number) {
  std::string row = name;
  row.resize(29, ' ');
  row += number;
  row.resize(39, ' ');
  row += name;
  row.resize(69, ' ');
  return row + number;
}

const std::string kUnlisted(69, ' ');

struct FixtureCase {
  const char* file;
  std::vector<long> numbers;  // each paired with itself, in this order
  const char* count;          // the count as the screen shows it
  std::vector<std::string> rows;
};

const FixtureCase kFixtureCases[] = {
    {"lf-only.dat", {1, 2}, "2", {listed("Coast Watch", "1"), listed("Tide Tables", "2")}},
    {"name-of-18.dat",
     {1, 2},
     "2",
     {listed("Amateur Astronomer", "1"), listed("Star Charts", "2")}},
    {"numbers-above-2000.dat",
     {3001, 3002, 3003, 3017},
     "3",
     {listed("Relay General", "3001"), listed("Relay Tech", "3002"), kUnlisted,
      listed("Relay Trading", "3017")}},
    {"one-conference.dat", {0, 1}, "0", {kUnlisted, kUnlisted}},
    // The names stand where the numbers should: no line is taken for a conference.
    {"no-number-lines.dat", {0, 1, 2}, "2", {kUnlisted, kUnlisted, kUnlisted}},
    // The first conference is never listed, even when it is a networked one.
    {"first-is-networked.dat",
     {1, 2, 3},
     "2",
     {kUnlisted, listed("Sysops", "2"), listed("Programming", "3")}},
    {"no-final-line-end.dat", {2, 3}, "2", {listed("Rail Fans", "2"), listed("Last Call", "3")}},
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(FixtureRun, EachTraitOfRealListsReadsSoundly) {
  for (const FixtureCase& c : kFixtureCases) {
    SCOPED_TRACE(c.file);
    ScratchDirectory work;
    ConfigurationBuilder config;
    for (const long n : c.numbers) config.convert(n, n);
    work.write("SELF.CFG", config.bytes());
    const std::string list = (std::filesystem::path(ZAMBRO_FIXTURES_DIR) / c.file).string();
    const ProgramResult result = run_program(work.path(), {}, typed_paths(list, list, "SELF.CFG"));
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");

    const std::vector<std::string> screen = lines_of(result.out);
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[12],
              std::string("    Local BBS Configured for   : ") + c.count + " Conferences");
    EXPECT_EQ(screen[13],
              std::string("    Host BBS Configured for    : ") + c.count + " Conferences");

    std::vector<std::string> report = lines_of(work.read("compare.rpt"));
    ASSERT_EQ(report.size(), 3 + c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const std::string& row = report[3 + i];
      ASSERT_TRUE(row.ends_with('\r')) << i;
      EXPECT_EQ(row.substr(0, row.size() - 1), c.rows[i]) << "report row " << i;
      EXPECT_EQ(screen[14 + i], trimmed(c.rows[i])) << "screen row " << 15 + i;
    }
  }
}

}  // namespace
}  // namespace zambro::e2e
