// Builds the bytes of a mail network's configuration file for a test: CONVERT lines that pair a
// local with a host conference, and any other lines, in the order they are added. Lines end in
// CR LF unless told otherwise.
#pragma once

#include <string>
#include <string_view>

namespace zambro {

class ConfigurationBuilder {
 public:
  // "CONVERT=local,host", with ";comment" when a comment is given.
  ConfigurationBuilder& convert(std::string_view local, std::string_view host,
                                std::string_view comment = "");
  ConfigurationBuilder& convert(long local, long host);
  // "CONVERT=local": a line that names no host conference.
  ConfigurationBuilder& convert_without_host(std::string_view local);
  // Any line as it stands: a comment, another keyword, a malformed CONVERT line.
  ConfigurationBuilder& line(std::string_view text);
  // REQUIRES: called before any line is added
  ConfigurationBuilder& line_end(std::string_view line_end);

  const std::string& bytes() const { return text_; }

 private:
  std::string text_;
  std::string line_end_ = "\r\n";
};

}  // namespace zambro
