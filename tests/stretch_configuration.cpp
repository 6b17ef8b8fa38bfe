/*
 * Builds configurations that keep a run reading long enough for a test to act on it, and checks
 * the report that is left. A run on one pairing line supplies the heading and row that the final
 * check compares against. The writer's returned offset can serve as the threshold for the waiting
 * function.
 */
#include "stretch_configuration.h"

#include <gtest/gtest.h>

#include <fstream>

#include "program_run.h"
#include "running_program.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kPairingLine[] = "CONVERT=3,103\r\n";
constexpr std::size_t kBlankLineBytes = std::size_t{256} << 20;

void append_pairing_lines(const fs::path& path) {
  std::string lines;
  for (int i = 0; i < kRowsBeforeStretch; ++i) lines += kPairingLine;
  std::ofstream(path, std::ios::binary | std::ios::app) << lines;
}

}  // namespace

ReportParts examples_and_report_parts(const ScratchDirectory& work) {
  copy_examples(work);
  work.write("ONE.CFG", kPairingLine);
  const ProgramResult one_row = run_program(work.path(), {"LOCAL.DAT", "HOST.DAT", "ONE.CFG"}, "");
  EXPECT_EQ(one_row.exit_status, 0) << one_row.err;
  const std::string report = work.read("compare.rpt");
  std::size_t heading_end = 0;
  // Each pass steps over one newline, so after three the heading ends and the rest is the single
  // row with its line ending.
  for (int line = 0; line < 3; ++line) heading_end = report.find('\n', heading_end) + 1;
  return {report.substr(0, heading_end), report.substr(heading_end)};
}

std::uintmax_t write_stretch_configuration(const fs::path& path, Stretch stretch,
                                           std::uintmax_t hole_bytes) {
  // The writes below append, so an older file would stay in front of them.
  fs::remove(path);
  append_pairing_lines(path);
  // 2000 lines of 15 bytes give 30000; the helper's stream is already closed, so the size is
  // complete.
  const std::uintmax_t start = fs::file_size(path);
  switch (stretch) {
    case Stretch::kSparse:
      fs::resize_file(path, start + hole_bytes);
      break;
    case Stretch::kBlankLines: {
      const std::string blank_lines(std::size_t{1} << 20, '\n');
      // The case's braces close this stream before the last pairing lines are appended, which
      // keeps the bytes in order.
      std::ofstream out(path, std::ios::binary | std::ios::app);
      for (std::size_t written = 0; written < kBlankLineBytes; written += blank_lines.size()) {
        out << blank_lines;
      }
      break;
    }
  }
  append_pairing_lines(path);
  return start;
}

bool wait_until_read_beyond(pid_t pid, const fs::path& path, std::uintmax_t offset,
                            std::chrono::milliseconds limit) {
  return wait_until(
      [&] {
        const std::optional<std::uintmax_t> position = read_position(pid, path);
        // An unknown position counts as not there yet, so the wait goes on.
        return position && *position > offset;
      },
      limit);
}

void expect_heading_and_rows(const std::string& report, const ReportParts& parts,
                             std::size_t rows) {
  ASSERT_TRUE(report.starts_with(parts.heading)) << report.substr(0, 300);
  const std::string body = report.substr(parts.heading.size());
  // The row must not be empty, as its size is the divisor.
  ASSERT_EQ(body.size() % parts.row.size(), 0u) << "a row was cut";
  for (std::size_t at = 0; at < body.size(); at += parts.row.size()) {
    ASSERT_EQ(body.compare(at, parts.row.size(), parts.row), 0) << "row " << at / parts.row.size();
  }
  EXPECT_EQ(body.size() / parts.row.size(), rows);
}

}  // namespace zambro::e2e
