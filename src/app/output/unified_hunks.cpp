/*
 * Turns keep, change and finish calls into hunk text. Kept lines wait in a ring until it is known
 * whether a hunk shows them, and changed lines wait in two lists so that adjoining changes come
 * out together. The body is gathered first and close puts the header before it, as the counts are
 * known only then.
 */
#include "app/output/unified_hunks.h"

namespace zambro {
namespace {

// A hunk's range as diff writes it: "3,7", "3" for one line, "2,0" (the line before) for none.
std::string range(long start, long count) {
  if (count == 1) return std::to_string(start);
  return std::to_string(count == 0 ? start - 1 : start) + "," + std::to_string(count);
}

}  // namespace

void HunkWriter::keep(std::string_view line, bool showable) {
  Kept& slot = kept(kept_count_++);
  slot.bytes.assign(line);
  slot.showable = showable;
  slot.number = old_next_;
  ++old_next_;
  ++new_next_;
  if (open_) {
    // The seventh kept line rules out a shared hunk. With changes at 5 and 13, keeping 12 closes
    // the first hunk with 6 to 8 and leaves 10 to 12 for the next.
    if (kept_count_ > 2 * kContext) close();
  } else if (kept_count_ > kContext) {
    drop_oldest();
  }
}

void HunkWriter::drop_oldest() {
  first_ = (first_ + 1) % kRing;
  --kept_count_;
}

void HunkWriter::change(const std::vector<std::string>& old_lines,
                        const std::vector<std::string>& new_lines) {
  if (!open_) {
    open_ = true;
    body_.clear();
    old_start_ = old_next_ - static_cast<long>(kept_count_);
    new_start_ = new_next_ - static_cast<long>(kept_count_);
    old_count_ = 0;
    new_count_ = 0;
  }
  if (kept_count_ > 0) {
    // Pending changes come before the kept lines in the file, so they are written first. In a hunk
    // just opened there are none, and the kept lines are its leading context.
    write_change();
    for (std::size_t i = 0; i < kept_count_; ++i) context(kept(i));
    kept_count_ = 0;
  }
  // Changes with no line between them are one: their old lines, then their new ones.
  changed_old_.insert(changed_old_.end(), old_lines.begin(), old_lines.end());
  changed_new_.insert(changed_new_.end(), new_lines.begin(), new_lines.end());
  old_next_ += static_cast<long>(old_lines.size());
  new_next_ += static_cast<long>(new_lines.size());
}

void HunkWriter::write_change() {
  for (const std::string& line : changed_old_) add_line('-', line);
  for (const std::string& line : changed_new_) add_line('+', line);
  old_count_ += static_cast<long>(changed_old_.size());
  new_count_ += static_cast<long>(changed_new_.size());
  changed_old_.clear();
  changed_new_.clear();
}

void HunkWriter::finish() {
  if (open_) close();
}

void HunkWriter::context(const Kept& line) {
  if (!line.showable && unshowable_line_ == 0) unshowable_line_ = line.number;
  add_line(' ', line.bytes);
  ++old_count_;
  ++new_count_;
}

void HunkWriter::add_line(char prefix, std::string_view bytes) {
  body_ += prefix;
  body_ += bytes;
  // The LF added here puts the marker on a line of its own.
  if (bytes.empty() || bytes.back() != '\n') body_ += "\n\\ No newline at end of file\n";
}

// The trailing context, then the hunk; the last lines stay as the next hunk's leading context.
void HunkWriter::close() {
  write_change();
  for (std::size_t i = 0; i < kContext && i < kept_count_; ++i) context(kept(i));
  while (kept_count_ > kContext) drop_oldest();
  out_ += "@@ -" + range(old_start_, old_count_) + " +" + range(new_start_, new_count_) + " @@\n";
  out_ += body_;
  open_ = false;
}

}  // namespace zambro
