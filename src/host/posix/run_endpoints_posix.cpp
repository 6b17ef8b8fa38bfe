#include "host/run_endpoints.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace zambro {
namespace {

// Two descriptors lead to one terminal device.
bool same_terminal(int fd, int other_fd) {
  struct stat first {};
  struct stat second {};
  return ::fstat(fd, &first) == 0 && ::fstat(other_fd, &second) == 0 && S_ISCHR(first.st_mode) &&
         first.st_rdev == second.st_rdev;
}

OutputKind output_kind(int keys_terminal_fd) {
  if (!::isatty(1)) return OutputKind::kNotTerminal;
  return keys_terminal_fd >= 0 && same_terminal(keys_terminal_fd, 1) ? OutputKind::kKeysTerminal
                                                                     : OutputKind::kOtherTerminal;
}

}  // namespace

RunEndpoints::RunEndpoints(bool all_paths_given) {
  RunFacts facts;
  facts.input_is_terminal = ::isatty(0) == 1;
  facts.all_paths_given = all_paths_given;
  const char* term = std::getenv("TERM");
  facts.term = term != nullptr ? term : "";
  const bool output_is_input_terminal = facts.input_is_terminal && same_terminal(0, 1);
  // Opened only when the run may need it, so that a run on one terminal, from cron without one,
  // or with every path given and standard output a pipe to a pager, never touches it. With
  // every path given and standard input a pipe it is opened only to tell whether standard
  // output, a terminal, is the controlling one.
  const bool may_need_controlling_terminal = facts.input_is_terminal
                                                 ? !output_is_input_terminal && !all_paths_given
                                                 : all_paths_given && ::isatty(1) == 1;
  if (may_need_controlling_terminal) {
    controlling_terminal_fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  facts.controlling_terminal = controlling_terminal_fd_ >= 0;
  facts.output = output_kind(facts.input_is_terminal ? 0 : controlling_terminal_fd_);
  mode_ = choose_run_mode(facts);
  if (!mode_.needs_controlling_terminal() && controlling_terminal_fd_ >= 0) {
    ::close(controlling_terminal_fd_);
    controlling_terminal_fd_ = -1;
  }
}

RunEndpoints::~RunEndpoints() {
  if (controlling_terminal_fd_ >= 0) ::close(controlling_terminal_fd_);
}

int RunEndpoints::key_fd() const {
  return mode_.keys == KeysFrom::kControllingTerminal ? controlling_terminal_fd_ : 0;
}

int RunEndpoints::screen_fd() const {
  switch (mode_.screen) {
    case ScreenTo::kNowhere:
      return -1;
    case ScreenTo::kStandardOutput:
      return 1;
    case ScreenTo::kControllingTerminal:
      return controlling_terminal_fd_;
  }
  return -1;
}

}  // namespace zambro
