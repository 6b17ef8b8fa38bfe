/*
 * Wraps a LineReader so that a fault from opening or reading is caught by reference, given its
 * path and line, and rethrown as the same object.
 */
#include "app/second_reading.h"

#include "text/fault.h"

namespace zambro {
namespace {

std::unique_ptr<InputStream> open_concerning(FileSystem& files, const std::string& opened) {
  try {
    return files.open_for_reading(opened);
  } catch (Fault& fault) {
    fault.concern(opened);
    throw;
  }
}

}  // namespace

SecondReading::SecondReading(FileSystem& files, const std::string& opened)
    : opened_(opened), reader_(open_concerning(files, opened)) {}

bool SecondReading::at_end() {
  try {
    return reader_.at_end();
  } catch (Fault& fault) {
    fault.concern(opened_);
    fault.at_line(lines_read_ + 1);
    throw;
  }
}

long SecondReading::read_line(std::string& line) {
  try {
    reader_.read_line(line);
  } catch (Fault& fault) {
    fault.concern(opened_);
    fault.at_line(lines_read_ + 1);
    throw;
  }
  return ++lines_read_;
}

}  // namespace zambro
