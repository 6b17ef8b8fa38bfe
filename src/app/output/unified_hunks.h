// The hunks of a unified diff, written as `diff -u` writes them, from the old file's lines in
// order: each line either kept (the same in the new file) or part of a change that turns some of
// the old file's next lines into new ones.
//
// Three lines of context stand before and after each change; changes whose contexts touch or
// overlap (six unchanged lines or fewer between them) share a hunk, and changes with no line
// between them are one (all their old lines, then all their new ones). A hunk's header counts lines
// from 1, "@@ -3,7 +3,8 @@", leaves ",1" out and names the line before an empty range ("-0,0").
// The lines are raw bytes with their own ends, so a CR before the LF stays; a line without an LF
// (a file's last) is followed by "\ No newline at end of file", as patch expects.
//
// Only the lines a hunk may still need are kept (the last three, or the six since a change), so
// the memory is that of the context whatever the file's length. A kept line may be marked as one
// the diff cannot show; the writer tells the first such line that a hunk needed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zambro {

class HunkWriter {
 public:
  static constexpr std::size_t kContext = 3;

  // The hunks are appended to `out`, each once it is whole. REQUIRES: out outlives the writer
  explicit HunkWriter(std::string& out) : out_(out) {}

  // The old file's next line, unchanged.
  void keep(std::string_view line, bool showable = true);
  // The old file's next old_lines.size() lines become new_lines.
  void change(const std::vector<std::string>& old_lines, const std::vector<std::string>& new_lines);
  // After the old file's last line: the last hunk is written.
  void finish();

  // The first line of the old file (counting from 1) that a hunk needed as context and that was
  // kept as not showable, or 0.
  long unshowable_line() const { return unshowable_line_; }

 private:
  struct Kept {
    std::string bytes;
    bool showable = true;
    long number = 0;
  };

  // The kept lines, oldest first, in a ring whose strings keep their storage: a long file costs
  // no allocation a line.
  static constexpr std::size_t kRing = 2 * kContext + 1;
  Kept& kept(std::size_t i) { return ring_[(first_ + i) % kRing]; }
  void drop_oldest();

  void write_change();
  void context(const Kept& line);
  void add_line(char prefix, std::string_view bytes);
  void close();

  std::string& out_;
  // Unchanged lines since the last change while a hunk is open, else the last few.
  std::array<Kept, kRing> ring_;
  std::size_t first_ = 0;
  std::size_t kept_count_ = 0;
  bool open_ = false;
  std::string body_;
  // The change being written, until a kept line or the hunk's end shows it whole.
  std::vector<std::string> changed_old_;
  std::vector<std::string> changed_new_;
  long old_start_ = 0;
  long new_start_ = 0;
  long old_count_ = 0;
  long new_count_ = 0;
  long old_next_ = 1;  // the number of the old file's next line
  long new_next_ = 1;
  long unshowable_line_ = 0;
};

}  // namespace zambro
