/*
 * Opening comes first: each public constructor passes an opened input to the private one, which
 * compares the member and takes over the stream. Callers then alternate at_end and read_line, and
 * both turn a difference reported by the digest follower into a fault. The count of lines read
 * numbers the results and the reader's faults.
 */
#include "app/check/second_reading.h"

#include <utility>

#include "app/check/file_changed.h"
#include "files/packet/list_source.h"
#include "text/fault.h"

namespace zambro {
namespace {

// Runs while the delegating constructor's arguments are evaluated, before any member exists, so
// the path is attached here.
OpenedInput open_concerning(FileSystem& files, const std::string& opened, InputOpener opener) {
  try {
    return opener(files, opened);
  } catch (Fault& fault) {
    fault.concern(opened);
    throw;
  }
}

}  // namespace

SecondReading::SecondReading(FileSystem& files, const std::string& opened,
                             const LineDigest& run_read)
    : SecondReading(open_concerning(files, opened, open_file_itself), opened, {}, run_read) {}

SecondReading::SecondReading(FileSystem& files, const InputPath& list, const LineDigest& run_read)
    : SecondReading(open_concerning(files, list.opened, open_list_source), list.opened, list.member,
                    run_read) {}

SecondReading::SecondReading(OpenedInput input, const std::string& opened,
                             std::string_view member_read, const LineDigest& run_read)
    : opened_(opened),
      member_(std::move(input.member)),
      reader_(std::move(input.stream)),
      run_read_(run_read) {
  // Another member, or the packet's bytes where the run read a list of its own, is another file.
  if (member_ != member_read) throw_file_changed(opened_, 1, member_read);
}

bool SecondReading::at_end() {
  bool end = false;
  try {
    end = reader_.at_end();
  } catch (Fault& fault) {
    fault.concern(opened_, member_);
    fault.at_line(lines_read_ + 1);
    throw;
  }
  if (end) {
    // Missing lines never reach follow, so only finish, at the end, can report them.
    if (const long changed = run_read_.finish(); changed > 0) {
      throw_file_changed(opened_, changed, member_);
    }
  }
  return end;
}

long SecondReading::read_line(std::string& line) {
  try {
    reader_.read_line(line);
  } catch (Fault& fault) {
    fault.concern(opened_, member_);
    fault.at_line(lines_read_ + 1);
    throw;
  }
  // Compared before counting, so a changed line throws with lines_read_ unmoved, though `line` is
  // already overwritten.
  if (const long changed = run_read_.follow(line); changed > 0) {
    throw_file_changed(opened_, changed, member_);
  }
  return ++lines_read_;
}

}  // namespace zambro
