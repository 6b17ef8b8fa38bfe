// Builds the bytes of a conference list (CONTROL.DAT) for a test: ten lines of the BBS's details,
// the count line, a number line and a name line for each conference, then the closing lines
// that name the welcome, news and goodbye files.
//
// Unless told otherwise the count line is the number of conferences after the first, lines end
// in CR LF, the last line too, and the closing lines are "WELCOME", "NEWS" and "GOODBYE". Every
// part can be set to what a malformed list needs: any count text, no closing lines, other line
// ends, no line end after the last line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zambro {

// Conferences as their number line and name line.
using ConferenceLines = std::vector<std::pair<std::string, std::string>>;

class ControlFileBuilder {
 public:
  ControlFileBuilder() = default;
  // Conferences as {number line, name line}.
  explicit ControlFileBuilder(
      std::initializer_list<std::pair<std::string_view, std::string_view>> conferences);

  ControlFileBuilder& conference(std::string_view number_line, std::string_view name_line);
  ControlFileBuilder& count(std::string_view count_line);
  ControlFileBuilder& bbs_name(std::string_view name);
  ControlFileBuilder& line_end(std::string_view line_end);
  ControlFileBuilder& closing_lines(std::vector<std::string> lines);
  ControlFileBuilder& without_closing_lines() { return closing_lines({}); }
  ControlFileBuilder& without_final_line_end();

  std::string bytes() const;

 private:
  ConferenceLines conferences_;
  std::string count_line_;
  bool count_given_ = false;
  std::string bbs_name_ = "BBS";
  std::string line_end_ = "\r\n";
  std::vector<std::string> closing_lines_ = {"WELCOME", "NEWS", "GOODBYE"};
  bool final_line_end_ = true;
};

}  // namespace zambro
