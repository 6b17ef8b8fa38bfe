#include "app/output/unified_diff.h"

#include <algorithm>
#include <utility>

#include "app/check/file_changed.h"
#include "app/output/unified_hunks.h"
#include "files/raw_line_reader.h"
#include "files/shown_path.h"
#include "text/fault.h"
#include "text/shell_quoting.h"

namespace zambro {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Why there is no diff, raised where it is found and caught where the diff is made.
struct Refused {
  DiffRefusal refusal;
};

[[noreturn]] void refuse(long line, std::string why) {
  throw Refused{{line, std::move(why)}};
}

// The line reader's ends that patch takes for a line end too.
bool is_line_end(std::string_view end) {
  return end == "\r\n" || end == "\n";
}

// In the diff's order: by line, a line's replacement before the lines added after it, which keep
// the order they were proposed in.
bool comes_before(const Suggestion& a, const Suggestion& b) {
  if (a.line != b.line) return a.line < b.line;
  return a.action == SuggestionAction::kReplace && b.action == SuggestionAction::kAdd;
}

// The name as a comment line starts with it: one that is not absolute after "./", so that no
// comment line starts like a line that patch reads.
std::string comment_name(const std::string& name) {
  const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const bool absolute =
      name.starts_with('/') || (name.size() >= 2 && is_letter(name[0]) && name[1] == ':');
  return absolute ? name : "./" + name;
}

std::string configuration_name(const RunRecord& record) {
  return shown_name(shown_path(record.config_path.opened, record.current_directory));
}

// The comment lines: a replaced line by its number in the file as it is, an added one by the
// number it will have in the patched file.
std::string comment_lines(const std::vector<Suggestion>& suggestions, const std::string& name,
                          const SuggestionReason& reason) {
  const std::string shown = comment_name(name);
  std::string out;
  long added = 0;
  for (const Suggestion& suggestion : suggestions) {
    long line = suggestion.line;
    if (suggestion.action == SuggestionAction::kAdd) line += ++added;
    out += shown + ":" + std::to_string(line) + ": " + reason(suggestion) + "\n";
  }
  return out;
}

// Reads the configuration's raw lines once, holding each line the run read to its digest, and
// hands the hunk writer each line kept or changed.
class DiffMaker {
 public:
  DiffMaker(const std::string& opened, const LineDigest& run_read,
            const std::vector<Suggestion>& suggestions, std::string& hunks)
      : opened_(opened), run_read_(run_read), suggestions_(suggestions), hunks_(hunks) {}

  void make(FileSystem& files) {
    check_lines_named();
    std::unique_ptr<InputStream> stream;
    try {
      stream = files.open_for_reading(opened_);
    } catch (Fault& fault) {
      fault.concern(opened_);
      throw;
    }
    RawLineReader reader(std::move(stream));
    RawLine line;
    while (next_line(reader, line)) {
      ++number_;
      if (line.read) {
        follow(line);
      } else {
        finish_digest();
      }
      if (number_ == 1) insert_at_start();
      if (line.read) {
        take(line);
      } else {
        hunks_.keep(line.bytes, !line.cut);
      }
    }
    finish_digest();
    if (number_ == 0) insert_at_start();
    if (next_ < suggestions_.size()) {
      refuse(suggestions_[next_].line, "the file has no such line");
    }
    hunks_.finish();
    if (const long line_number = hunks_.unshowable_line(); line_number > 0)
      refuse_long(line_number);
  }

 private:
  void check_lines_named() const {
    for (std::size_t i = 0; i < suggestions_.size(); ++i) {
      const Suggestion& suggestion = suggestions_[i];
      const bool replace = suggestion.action == SuggestionAction::kReplace;
      if (suggestion.line < (replace ? 1 : 0)) refuse(0, "a change names no line of the file");
      if (replace && i > 0 && suggestions_[i - 1].line == suggestion.line &&
          suggestions_[i - 1].action == SuggestionAction::kReplace) {
        refuse(suggestion.line, "two changes of the same line");
      }
    }
  }

  bool next_line(RawLineReader& reader, RawLine& line) {
    try {
      return reader.next(line);
    } catch (Fault& fault) {
      fault.concern(opened_);
      fault.at_line(number_ + 1);
      throw;
    }
  }

  // A line the run read: the same as the run read, and one that patch sees as one line.
  void follow(const RawLine& line) {
    if (line.lone_cr) {
      refuse(number_, "the line ends in a lone CR, which patch does not take for a line end");
    }
    if (const long changed = run_read_.follow(line.text); changed > 0) {
      throw_file_changed(opened_, changed);
    }
    if (first_end_.empty() && !line.cut && is_line_end(line.end())) first_end_ = line.end();
  }

  void finish_digest() {
    if (digest_finished_) return;
    digest_finished_ = true;
    if (const long changed = run_read_.finish(); changed > 0) throw_file_changed(opened_, changed);
  }

  [[noreturn]] static void refuse_long(long line) {
    refuse(line, "the line holds more than " + std::to_string(RawLineReader::kLineLimit) +
                     " bytes, too many to show in a diff");
  }

  bool at(SuggestionAction action, long line) const {
    return next_ < suggestions_.size() && suggestions_[next_].line == line &&
           suggestions_[next_].action == action;
  }

  // The line end of lines that follow no line of their own: the file's first.
  std::string_view first_end() const { return first_end_.empty() ? kCrLf : first_end_; }

  // The lines added before the first line, ending as the file's first line ends.
  void insert_at_start() {
    std::vector<std::string> added;
    while (at(SuggestionAction::kAdd, 0)) {
      added.push_back(suggestions_[next_++].new_text + std::string(first_end()));
    }
    if (!added.empty()) hunks_.change({}, added);
  }

  void take(const RawLine& line) {
    const Suggestion* replace = nullptr;
    if (at(SuggestionAction::kReplace, number_)) replace = &suggestions_[next_++];
    std::vector<const Suggestion*> added;
    while (at(SuggestionAction::kAdd, number_)) added.push_back(&suggestions_[next_++]);
    if (replace == nullptr && added.empty()) {
      hunks_.keep(line.bytes, !line.cut);
      return;
    }
    if (line.cut) refuse_long(number_);
    if (replace != nullptr) check_replaced(line, *replace);
    const std::string_view end = line.end();
    const std::string body =
        replace != nullptr ? replace->new_text : line.bytes.substr(0, line.body);
    std::vector<std::string> new_lines;
    if (replace == nullptr && is_line_end(end)) {
      hunks_.keep(line.bytes);
    } else if (added.empty() || is_line_end(end)) {
      new_lines.push_back(body + std::string(end));
    } else {
      new_lines.push_back(body + std::string(first_end()));
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
      const bool last = i + 1 == added.size();
      // The last line added after a line without an end takes that line's place before
      // whatever followed it.
      const std::string_view own_end = is_line_end(end) || last ? end : first_end();
      new_lines.push_back(added[i]->new_text + std::string(own_end));
    }
    const std::vector<std::string> old_lines = new_lines.size() > added.size()
                                                   ? std::vector<std::string>{line.bytes}
                                                   : std::vector<std::string>{};
    hunks_.change(old_lines, new_lines);
  }

  void check_replaced(const RawLine& line, const Suggestion& replace) const {
    if (line.holds_nul)
      refuse(number_, "the line to change holds NUL bytes, which the run did not read");
    if (line.text != replace.old_text) {
      refuse(number_, "the line is not the one the change was made for");
    }
  }

  const std::string& opened_;
  DigestFollower run_read_;
  const std::vector<Suggestion>& suggestions_;
  HunkWriter hunks_;
  std::size_t next_ = 0;  // the next suggestion to take
  long number_ = 0;       // the raw lines read
  std::string first_end_;
  bool digest_finished_ = false;
};

}  // namespace

ConfigurationDiff configuration_diff(const RunRecord& record, FileSystem& files,
                                     std::vector<Suggestion> suggestions,
                                     const SuggestionReason& reason) {
  ConfigurationDiff diff;
  if (suggestions.empty()) return diff;
  std::stable_sort(suggestions.begin(), suggestions.end(), comes_before);
  std::string hunks;
  try {
    DiffMaker(record.config_path.opened, record.config_digest, suggestions, hunks).make(files);
  } catch (Refused& refused) {
    diff.refusal = std::move(refused.refusal);
    return diff;
  }
  const std::string name = configuration_name(record);
  diff.text = comment_lines(suggestions, name, reason);
  diff.text += "--- " + name + "\n+++ " + name + "\n";
  diff.text += hunks;
  return diff;
}

std::string diff_refusal_note(const RunRecord& record, const DiffRefusal& refusal) {
  std::string note = configuration_name(record);
  if (refusal.line > 0) note.append(":").append(std::to_string(refusal.line));
  return note.append(": no diff: ").append(refusal.why);
}

}  // namespace zambro
