/*
 * Each kind of CONVERT line is put together as text and passed to line(), the one place that
 * appends to the buffer.
 */
#include "testing/configuration_builder.h"

namespace zambro {

ConfigurationBuilder& ConfigurationBuilder::convert(std::string_view local, std::string_view host,
                                                    std::string_view comment) {
  std::string text = "CONVERT=";
  text.append(local).append(",").append(host);
  // An empty comment leaves out the semicolon too; a line ending in a bare ";" has to go through
  // line().
  if (!comment.empty()) text.append(";").append(comment);
  return line(text);
}

ConfigurationBuilder& ConfigurationBuilder::convert(long local, long host) {
  return convert(std::to_string(local), std::to_string(host));
}

ConfigurationBuilder& ConfigurationBuilder::convert_without_host(std::string_view local) {
  return line(std::string("CONVERT=").append(local));
}

ConfigurationBuilder& ConfigurationBuilder::line(std::string_view text) {
  // The line end is stored with the text at once, so changing it later leaves earlier lines as
  // they were.
  text_.append(text).append(line_end_);
  return *this;
}

ConfigurationBuilder& ConfigurationBuilder::line_end(std::string_view line_end) {
  line_end_ = line_end;
  return *this;
}

}  // namespace zambro
