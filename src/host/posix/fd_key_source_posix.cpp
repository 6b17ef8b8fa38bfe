#include "host/posix/fd_key_source_posix.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>
#include <utility>

namespace zambro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr short kReadyEvents = POLLIN | POLLHUP | POLLERR | POLLNVAL;

int milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

FdKeySource::FdKeySource(int fd, KeyDecoder::Mode mode, KeySourceHooks hooks,
                         KeyDecoder::Encoding encoding)
    : fd_(fd), decoder_(mode, encoding), hooks_(std::move(hooks)) {
  // poll(2) skips a negative descriptor instead of reporting it, so it could wait for ever.
  closed_ = fd_ < 0;
  poll_fds_.push_back({fd_, POLLIN, 0});
  for (int wake_fd : hooks_.wake_fds) poll_fds_.push_back({wake_fd, POLLIN, 0});
}

Key FdKeySource::read_key() {
  const Key key = next_key();
  if (decoder_.mode() == KeyDecoder::Mode::kPipe) typed_lines_.take(key, decoder_.unmappable());
  return key;
}

Key FdKeySource::next_key() {
  for (;;) {
    // Keys already read wait too: none is acted on unseen.
    wait_while_held();
    if (std::optional<Key> key = decoder_.next()) {
      if (key->kind != KeyKind::kSuspend) return *key;
      if (!hooks_.on_suspend) return {KeyKind::kNoFunction};
      hooks_.on_suspend();
      continue;
    }
    if (closed_) return {KeyKind::kEndOfInput};
    const bool escape_wait =
        decoder_.mode() == KeyDecoder::Mode::kTerminal && decoder_.waiting_for_more();
    switch (wait(escape_wait ? kEscapeWaitMs : -1, true)) {
      case Wait::kInputReady:
        read_chunk();
        break;
      case Wait::kTimedOut:
        decoder_.timeout();
        break;
      case Wait::kFailed:
        close_input();
        break;
    }
  }
}

void FdKeySource::discard_typeahead() {
  decoder_.clear();
  if (closed_ || decoder_.mode() == KeyDecoder::Mode::kPipe) return;
  if (::tcflush(fd_, TCIFLUSH) == 0) return;
  drain_readable_input();  // not a terminal after all
}

void FdKeySource::wait_for_key_press() {
  if (closed_) return;
  // The keys typed while the screen could not be seen are not dropped before it can.
  wait_while_held();
  if (decoder_.mode() == KeyDecoder::Mode::kTerminal) {
    // The pause keeps the keys of a hand still typing from dismissing what the screen shows.
    wait(kKeyPressPauseMs, false);
    discard_typeahead();
  }
  // Any key ends the wait, one that no field could take too.
  next_key();
}

bool FdKeySource::break_pending() {
  if (closed_ || decoder_.mode() == KeyDecoder::Mode::kPipe || input_held()) return false;
  if (hooks_.break_look_due && !hooks_.break_look_due()) return false;
  pollfd input{fd_, POLLIN, 0};
  if (::poll(&input, 1, 0) > 0) read_chunk();
  bool found = false;
  while (std::optional<Key> key = decoder_.next()) {
    found |= key->kind == KeyKind::kBreak;
    // A Ctrl-Z typed meanwhile stops the program as in a field; the display takes the stop at
    // its next look for events.
    if (key->kind == KeyKind::kSuspend && hooks_.on_suspend) hooks_.on_suspend();
  }
  return found;
}

void FdKeySource::line_refused(ItemRefusal why) {
  if (decoder_.mode() != KeyDecoder::Mode::kPipe || !hooks_.on_line_refused) return;
  hooks_.on_line_refused(typed_lines_.refusal_note(why));
}

FdKeySource::Wait FdKeySource::wait(int timeout_ms, bool watch_input) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (hooks_.before_wait) hooks_.before_wait();
    // A negative descriptor is skipped by poll(2).
    const bool watching = watch_input && !input_held();
    poll_fds_[0].fd = watching ? fd_ : -1;
    const int wait_ms = timeout_ms < 0 ? -1 : milliseconds_until(deadline);
    const int ready = ::poll(poll_fds_.data(), poll_fds_.size(), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;  // the wake descriptors tell what the signal was
      return Wait::kFailed;
    }
    if (ready == 0) return Wait::kTimedOut;
    call_wake_hooks();
    if (watching && (poll_fds_[0].revents & kReadyEvents) != 0) return Wait::kInputReady;
  }
}

void FdKeySource::wait_while_held() {
  while (input_held()) {
    poll_fds_[0].fd = -1;
    if (hooks_.before_wait) hooks_.before_wait();
    if (::poll(poll_fds_.data(), poll_fds_.size(), -1) > 0) call_wake_hooks();
  }
}

void FdKeySource::call_wake_hooks() {
  for (std::size_t i = 1; i < poll_fds_.size(); ++i) {
    pollfd& wake = poll_fds_[i];
    if ((wake.revents & POLLIN) != 0 && hooks_.on_wake) {
      hooks_.on_wake(wake.fd);
    } else if ((wake.revents & kReadyEvents) != 0) {
      // A wake descriptor that is closed, broken or has nobody to drain it would report itself
      // for ever.
      wake.fd = -1;
    }
  }
}

void FdKeySource::read_chunk() {
  const ssize_t count = ::read(fd_, chunk_.data(), chunk_.size());
  if (count > 0) {
    decoder_.feed(std::string_view(chunk_.data(), static_cast<std::size_t>(count)));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    close_input();  // end of input, or an error such as EIO from a terminal that hung up
  }
}

void FdKeySource::drain_readable_input() {
  pollfd input{fd_, POLLIN, 0};
  while (!closed_) {
    const int ready = ::poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    const ssize_t count = ::read(fd_, chunk_.data(), chunk_.size());
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      close_input();
    }
  }
}

void FdKeySource::close_input() {
  closed_ = true;
  decoder_.timeout();  // what the input held at its end, such as a lone Esc, is a key too
  if (hooks_.on_closed) hooks_.on_closed();
}

}  // namespace zambro
