// The self-pipes by which the signal handlers announce a signal to a poll(2): the POSIX face
// of signals.h, for the key source that waits on descriptors.
#pragma once

namespace zambro {

// Read ends of the self-pipes (non-blocking); each becomes readable when its signal arrives.
// -1 before install_signal_handlers().
int signal_pipe_fd();
int resize_pipe_fd();

}  // namespace zambro
