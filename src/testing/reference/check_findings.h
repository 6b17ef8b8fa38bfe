// The findings of the collected check (collected_check.h) as one value: every finding in the
// order they are listed, the lines they name and the texts kept with them, and how many
// CONVERT lines were checked. The program never holds its findings: its check hands each over
// as it makes it (streamed_check.h); this is the plain form it is held to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/check/finding.h"

namespace zambro {

class CheckFindings {
 public:
  void add(Finding finding);
  // Adds a finding with its message text (code page 437).
  // REQUIRES: no finding of the same file, line and kind carries a text yet.
  void add(Finding finding, std::string_view text);
  // Keeps the lines a finding names beside it. REQUIRES: finding was not yet added.
  void name_lines(Finding& finding, std::span<const long> lines);
  // Makes room for the count lines a finding names, which name_line_at then writes one by one,
  // and returns where the first goes. REQUIRES: finding was not yet added.
  std::uint32_t make_room_for_lines(Finding& finding, std::uint32_t count);
  // REQUIRES: at is within room that make_room_for_lines made.
  void name_line_at(std::uint32_t at, long line) { line_pool_[at] = line; }
  // Orders the findings as the check hands them over (streamed_check.h): those that explain
  // others first (lists-swapped, bad-count, count-mismatch, no-conversion-lines), then as a
  // compiler's: by file (configuration, local, host), then by line, the findings on no line
  // first in their file; findings on the same line keep their order.
  void sort();

  const std::vector<Finding>& all() const { return findings_; }
  std::span<const long> lines_of(const Finding& finding) const {
    return std::span<const long>(line_pool_).subspan(finding.lines_begin, finding.lines_count);
  }
  // The message text kept with the finding, if one was.
  std::optional<std::string_view> text_of(const Finding& finding) const;
  long count(FindingKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  long problems() const { return counts().problems(); }
  long notes() const { return counts().notes(); }
  FindingCounts counts() const { return {counts_, lines_checked}; }

  long lines_checked = 0;

 private:
  std::vector<Finding> findings_;
  std::vector<long> line_pool_;
  // Where each kept text stands in text_pool_, by file, line and kind once sorted.
  struct KeptText {
    long line;
    FindingFile file;
    FindingKind kind;
    std::uint32_t begin;
    std::uint32_t size;
  };
  static std::tuple<FindingFile, long, FindingKind> key_of(const KeptText& kept) {
    return {kept.file, kept.line, kept.kind};
  }
  std::vector<KeptText> texts_;
  std::string text_pool_;
  bool texts_sorted_ = true;
  std::array<long, kFindingKinds> counts_{};
};

}  // namespace zambro
