#include "app/check/second_reading.h"

#include "app/check/file_changed.h"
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

SecondReading::SecondReading(FileSystem& files, const std::string& opened,
                             const LineDigest& run_read)
    : opened_(opened), reader_(open_concerning(files, opened)), run_read_(run_read) {}

bool SecondReading::at_end() {
  bool end = false;
  try {
    end = reader_.at_end();
  } catch (Fault& fault) {
    fault.concern(opened_);
    fault.at_line(lines_read_ + 1);
    throw;
  }
  if (end) {
    if (const long changed = run_read_.finish(); changed > 0) throw_file_changed(opened_, changed);
  }
  return end;
}

long SecondReading::read_line(std::string& line) {
  try {
    reader_.read_line(line);
  } catch (Fault& fault) {
    fault.concern(opened_);
    fault.at_line(lines_read_ + 1);
    throw;
  }
  if (const long changed = run_read_.follow(line); changed > 0)
    throw_file_changed(opened_, changed);
  return ++lines_read_;
}

}  // namespace zambro
