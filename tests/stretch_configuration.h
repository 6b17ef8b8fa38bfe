// A configuration with a long stretch that makes no report row, between rows that do: a run is
// then in the stretch, reading, for as long as the stretch lasts, which the test can see (how
// far the run has read the file) and act on. Every pairing line is the same, so every report
// row is one known row.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "testing/scratch_directory.h"

namespace zambro::e2e {

enum class Stretch {
  kSparse,      // a hole (64 GB unless said): NULs that take no disk, one endless empty line
  kBlankLines,  // 256 MB of empty lines, the most lines a byte
};

inline constexpr int kRowsBeforeStretch = 2000;

// The report of the example lists and a configuration of such lines: its heading, and the row
// every pairing line makes.
struct ReportParts {
  std::string heading;
  std::string row;
};

// Copies the examples into `work` and finds the report's parts by a run of one pairing line.
ReportParts examples_and_report_parts(const ScratchDirectory& work);

inline constexpr std::uintmax_t kHoleBytes = std::uintmax_t{64} << 30;

// Writes kRowsBeforeStretch pairing lines, the stretch, and as many pairing lines again. Answers
// the offset where the stretch begins.
std::uintmax_t write_stretch_configuration(const std::filesystem::path& path, Stretch stretch,
                                           std::uintmax_t hole_bytes = kHoleBytes);

// Waits until the process reads `path` beyond `offset` (at most `limit`).
bool wait_until_read_beyond(pid_t pid, const std::filesystem::path& path, std::uintmax_t offset,
                            std::chrono::milliseconds limit);

// Checks that `report` is the heading and exactly `rows` whole rows.
void expect_heading_and_rows(const std::string& report, const ReportParts& parts, std::size_t rows);

}  // namespace zambro::e2e
