#include "host/piped_keys.h"

#include <utility>

#include "host/posix/fd_key_source_posix.h"
#include "host/posix/signal_pipes_posix.h"

namespace zambro {

std::unique_ptr<KeySource> make_piped_keys(RunEndCheck run_end_check,
                                           LineRefusedNote on_line_refused) {
  // A signal wakes the wait through its self-pipe, and the check ends the run.
  return std::make_unique<FdKeySource>(
      0, KeyDecoder::Mode::kPipe,
      KeySourceHooks{.wake_fds = {signal_pipe_fd()},
                     .on_wake = [check = std::move(run_end_check)](int) { check(); },
                     .on_line_refused = std::move(on_line_refused)},
      KeyDecoder::Encoding::kAsMarked);
}

}  // namespace zambro
