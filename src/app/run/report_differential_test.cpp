// The comparison's fast paths (report halves laid out once, plain decimal fields read without
// the full number rules, rows printed as one line) against a straightforward reference
// (testing/reference): every field read by to number and rounding, every row shaped, written and
// printed item by item. Random lists and configurations, seeded, must give the same report
// bytes, the same screen cells and the same fault.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/compare_report.h"
#include "app/run/conference_number.h"
#include "app/run/convert_line.h"
#include "app/run/report_row.h"
#include "testing/fault_testing.h"
#include "testing/grid_text.h"
#include "testing/reference/convert_lines.h"
#include "testing/reference/report_row_maker.h"
#include "testing/report_fixture.h"
#include "text/byte_string.h"

namespace zambro {
namespace {

void reference_compare(ReportFixture& run, const std::string& config) {
  run.screen.set_print_window(15, 23);
  run.channels.open_for_reading(config, kConfigChannel);
  run.channels.open_for_writing(run.record.report_path, kReportChannel);
  write_report_heading(run.channels, kReportChannel);
  ReportRowMaker rows(run.record.local.table, run.record.host.table);
  std::string line;
  while (!run.channels.end_of_file(kConfigChannel)) {
    run.channels.read_line(kConfigChannel, line);
    if (!line.starts_with("CONVERT")) continue;
    const ReportRow row = rows.make(pairing_by_full_rules(line));
    write_report_row(run.channels, kReportChannel, row);
    print_report_row(run.screen, row);
  }
  run.channels.close(kConfigChannel);
}

// Field texts of every form to number knows, and some it refuses or reads as no conference.
const std::vector<std::string> kFieldForms = {
    "5",
    " 17 ",
    "\t42\t",
    "007",
    "1 2",
    "65535",
    "65536",
    "99999",
    "-0",
    "-1",
    "+3",
    "1.5",
    "2.5",
    "3.49",
    ".5",
    "1e3",
    "1E2",
    "2d1",
    "1e",
    "5%",
    "70000%",
    "1.5%",
    "70000&",
    "5!",
    "5#",
    "&H10",
    "&hFFFF",
    "&O17",
    "&17",
    "&",
    "&H",
    "&H100000000",
    "abc",
    "",
    "  ",
    "12abc",
    std::string(400, '9'),
    std::string(30, '0') + "9",
    "1e400",
    "1e-400",
    "\0015",  // \001 and "5"
    "5\x7F",
    "\2639",  // B3h and "9"
    "6 106",
    "1\t2",
    "\t",
    "65 535",
    "1,5",
};

TEST(ConferenceNumberFastPath, EveryFormReadsAsTheFullRulesReadIt) {
  for (const std::string& form : kFieldForms) {
    EXPECT_EQ(conference_number(form), conference_number_by_full_rules(form)) << '"' << form << '"';
  }
  for (int n = 0; n <= 70000; n += 7) {
    const std::string text = std::to_string(n);
    ASSERT_EQ(conference_number(text), conference_number_by_full_rules(text)) << text;
  }
}

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool one_in(int n) { return below(n) == 0; }

  // A name line: mostly plain, at times with control codes, code page 437 bytes, or long enough
  // that the report's one-byte column wraps.
  std::string name() {
    std::string text = "Conf " + std::to_string(below(100000));
    if (one_in(4)) text.resize(static_cast<std::size_t>(below(20)), ' ');
    if (one_in(6))
      text.insert(static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1)), 1,
                  static_cast<char>(below(32)));
    if (one_in(8)) text += static_cast<char>(0x80 + below(128));
    if (one_in(12)) text.append(200 + static_cast<std::size_t>(below(120)), 'x');
    return text;
  }
  // A number line as a list writes it: padded, or with text after the number.
  std::string number_line(ConferenceNumber n) {
    std::string text = std::to_string(n);
    if (one_in(5)) text = "  " + text + " ";
    if (one_in(10)) text += " (more)";
    if (one_in(15)) text.append(static_cast<std::size_t>(below(300)), ' ');
    return text;
  }
  ConferenceNumber number() {
    return static_cast<ConferenceNumber>(one_in(3) ? below(65536) : below(300));
  }
  std::string field() {
    if (one_in(3))
      return kFieldForms[static_cast<std::size_t>(below(static_cast<int>(kFieldForms.size())))];
    std::string text = std::to_string(number());
    if (one_in(4)) text = " " + text + "\t";
    return text;
  }
  std::string line() {
    switch (below(12)) {
      case 0:
        return "; comment " + name();
      case 1:
        return "NODE=" + std::to_string(below(10));
      case 2:
        return "CONVERT=" + field();
      case 3:
        return "CONVERT " + field() + "," + field() + ";" + name();
      case 4:
        return "CONVERT";
      case 5:
        return "CONVERT=" + field() + "," + field() +
               std::string(static_cast<std::size_t>(below(2000)), ' ');
      case 8:
        // A comment right after the local field, which may hold a "," or digits of its own.
        return "CONVERT=" + field() + ";" + (one_in(2) ? name() : field()) +
               (one_in(2) ? "," + field() : "");
      case 6:
        return "convert=1,2";
      default:
        return "CONVERT=" + field() + "," + field() + (one_in(2) ? " ; c" : "");
    }
  }

 private:
  std::mt19937 random_;
};

void fill_table(Generator& random, ConferenceTable& table) {
  const int count = random.below(400);
  for (int i = 0; i < count; ++i) {
    const ConferenceNumber n = random.number();
    table.store(n, {random.number_line(n), random.name()});
  }
}

struct Outcome {
  std::string report;
  CellGrid grid;
  std::string fault;
};

struct Trial {
  std::string config;
  std::optional<std::size_t> report_capacity;
  std::optional<std::size_t> config_read_fault;
};

template <typename Compare>
Outcome outcome_of(const ConferenceTable& local, const ConferenceTable& host, const Trial& trial,
                   Compare compare) {
  ReportFixture run;
  run.record.local.table = local;
  run.record.host.table = host;
  run.record.config_path.name = PathName::typed("rnet.cfg");
  run.files.add_file("rnet.cfg", trial.config);
  run.files.add_file("compare.rpt", "");
  run.files.set_read_size(97);
  if (trial.report_capacity) run.files.set_capacity("compare.rpt", *trial.report_capacity);
  if (trial.config_read_fault) {
    run.files.fail_read("rnet.cfg", "Device I/O error", *trial.config_read_fault);
  }
  Outcome outcome{{}, {}, fault_message_of([&] {
                    compare(run);
                    run.channels.close(kReportChannel);
                  })};
  // A fault that ended the comparison leaves the report open, with rows still to write out.
  outcome.fault += "|" + fault_message_of([&] { run.channels.close_all(); });
  outcome.report = run.report();
  outcome.grid = run.grid;
  return outcome;
}

TEST(ReportDifferential, RandomListsAndConfigurationsGiveTheReferenceReportAndScreen) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Generator random(seed);
    ConferenceTable local;
    ConferenceTable host;
    fill_table(random, local);
    fill_table(random, host);
    Trial trial;
    const int lines = random.below(300);
    // A line past the string limit ends the run where it stands.
    const int long_line_at = random.one_in(8) ? random.below(lines + 1) : -1;
    for (int i = 0; i < lines; ++i) {
      if (i == long_line_at) trial.config += "CONVERT=1,2" + std::string(kMaxStringLength, ' ');
      trial.config += random.line() + (random.one_in(9) ? "\n" : "\r\n");
    }
    // A fault at a random row: the disk fills up, the configuration cannot be read further, or
    // one of its lines is too long.
    if (random.one_in(4)) trial.report_capacity = static_cast<std::size_t>(random.below(20000));
    if (random.one_in(4)) trial.config_read_fault = static_cast<std::size_t>(random.below(20000));

    const Outcome fast = outcome_of(local, host, trial, [](ReportFixture& run) {
      compare_and_report(run.screen, run.channels, run.record);
    });
    const Outcome reference = outcome_of(
        local, host, trial, [&](ReportFixture& run) { reference_compare(run, "rnet.cfg"); });
    ASSERT_EQ(fast.report, reference.report) << "seed " << seed;
    ASSERT_EQ(cells_differing(fast.grid, reference.grid), 0) << "seed " << seed;
    ASSERT_EQ(fast.fault, reference.fault) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zambro
