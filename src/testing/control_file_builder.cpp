/*
 * Collects the parts of a control file through chained setters and puts them together only in
 * bytes(). Until then nothing is laid out, so the setters can be called in any order; conferences
 * alone keep the order in which they were added.
 */
#include "testing/control_file_builder.h"

namespace zambro {

ControlFileBuilder::ControlFileBuilder(
    std::initializer_list<std::pair<std::string_view, std::string_view>> conferences) {
  for (const auto& [number, name] : conferences) conference(number, name);
}

ControlFileBuilder& ControlFileBuilder::conference(std::string_view number_line,
                                                   std::string_view name_line) {
  conferences_.emplace_back(number_line, name_line);
  return *this;
}

ControlFileBuilder& ControlFileBuilder::count(std::string_view count_line) {
  count_line_ = count_line;
  // A separate flag marks the override, so even an empty count line replaces the computed one.
  count_given_ = true;
  return *this;
}

ControlFileBuilder& ControlFileBuilder::bbs_name(std::string_view name) {
  bbs_name_ = name;
  return *this;
}

ControlFileBuilder& ControlFileBuilder::line_end(std::string_view line_end) {
  line_end_ = line_end;
  return *this;
}

ControlFileBuilder& ControlFileBuilder::closing_lines(std::vector<std::string> lines) {
  // Replaces the whole set of closing lines; a second call does not add to the first.
  closing_lines_ = std::move(lines);
  return *this;
}

ControlFileBuilder& ControlFileBuilder::without_final_line_end() {
  final_line_end_ = false;
  return *this;
}

// Leaves the builder unchanged, so it can be called again after further additions. Three
// conferences without a given count produce "2", followed by three pairs of number and name lines.
std::string ControlFileBuilder::bytes() const {
  std::vector<std::string> lines = {bbs_name_, "City", "Phone", "Sysop", "0,ID",
                                    "Date",    "User", "",      "0",     "0"};
  // A list without conferences still says "-1": the count never counts the first one.
  lines.push_back(count_given_ ? count_line_
                               : std::to_string(static_cast<long>(conferences_.size()) - 1));
  for (const auto& [number, name] : conferences_) {
    lines.push_back(number);
    lines.push_back(name);
  }
  lines.insert(lines.end(), closing_lines_.begin(), closing_lines_.end());
  std::string text;
  for (const std::string& line : lines) text.append(line).append(line_end_);
  // Cuts as many bytes as the current line end has, two for CR LF. The fixed opening lines mean
  // the text ends in one even without conferences, so the subtraction cannot wrap.
  if (!final_line_end_) text.resize(text.size() - line_end_.size());
  return text;
}

}  // namespace zambro
