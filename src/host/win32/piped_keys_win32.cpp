// Standard input on Windows, read in pipe mode. A file is read directly. A pipe (or the
// console's line input, until the console has keys of its own) cannot be waited on together
// with the run-end event, so a reader thread makes each blocking read, one at a time and only
// when a key is wanted, as the POSIX source reads: the program waits for the read's end or the
// run-end event, whichever comes first. A run that ends while a read is outstanding leaves the
// thread blocked in it until the process exits; the state it shares stays alive with it.
#include <windows.h>
// after windows.h
#include <array>
#include <memory>
#include <thread>
#include <utility>

#include "host/piped_keys.h"
#include "host/terminal/key_decoder.h"
#include "host/typed_line_check.h"
#include "host/win32/console_events_win32.h"

namespace zambro {
namespace {

// One read at a time, handed between the program and the reader thread by two events.
struct ReadExchange {
  HANDLE input = nullptr;
  HANDLE wanted = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE done = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::array<char, 4096> chunk{};
  DWORD got = 0;
  bool ok = false;
};

void read_on_request(const std::shared_ptr<ReadExchange>& exchange) {
  for (;;) {
    ::WaitForSingleObject(exchange->wanted, INFINITE);
    exchange->got = 0;
    exchange->ok =
        ::ReadFile(exchange->input, exchange->chunk.data(),
                   static_cast<DWORD>(exchange->chunk.size()), &exchange->got, nullptr) != 0;
    ::SetEvent(exchange->done);
  }
}

class PipedKeys final : public KeySource {
 public:
  PipedKeys(RunEndCheck run_end_check, LineRefusedNote on_line_refused)
      : input_(::GetStdHandle(STD_INPUT_HANDLE)),
        run_end_check_(std::move(run_end_check)),
        on_line_refused_(std::move(on_line_refused)) {
    closed_ = input_ == nullptr || input_ == INVALID_HANDLE_VALUE;
  }

  Key read_key() override {
    const Key key = next_key();
    typed_lines_.take(key, decoder_.unmappable());
    return key;
  }
  void discard_typeahead() override { decoder_.clear(); }
  void wait_for_key_press() override { next_key(); }
  bool break_pending() override { return false; }
  void line_refused(ItemRefusal why) override {
    if (on_line_refused_) on_line_refused_(typed_lines_.refusal_note(why));
  }

 private:
  Key next_key() {
    for (;;) {
      if (std::optional<Key> key = decoder_.next()) {
        // Nobody suspends a pipe: Ctrl-Z there is a key without function.
        if (key->kind == KeyKind::kSuspend) return {KeyKind::kNoFunction};
        return *key;
      }
      if (closed_) return {KeyKind::kEndOfInput};
      read_chunk();
    }
  }

  void read_chunk() {
    if (run_end_check_) run_end_check_();
    if (::GetFileType(input_) == FILE_TYPE_DISK) {
      DWORD got = 0;
      const bool ok =
          ::ReadFile(input_, chunk_.data(), static_cast<DWORD>(chunk_.size()), &got, nullptr) != 0;
      take(ok, chunk_.data(), got);
      return;
    }
    if (!exchange_) start_reader();
    ::SetEvent(exchange_->wanted);
    const std::array<HANDLE, 2> events{exchange_->done, run_end_event()};
    const DWORD count = events[1] != nullptr ? 2 : 1;
    while (::WaitForMultipleObjects(count, events.data(), FALSE, INFINITE) != WAIT_OBJECT_0) {
      // The run-end event: the check throws, or the event was taken already.
      if (run_end_check_) run_end_check_();
    }
    take(exchange_->ok, exchange_->chunk.data(), exchange_->got);
  }

  void start_reader() {
    exchange_ = std::make_shared<ReadExchange>();
    exchange_->input = input_;
    std::thread(read_on_request, exchange_).detach();
  }

  // A failed read (the writer of a pipe has gone) is the end of the input, as is one of no bytes.
  void take(bool ok, const char* bytes, DWORD got) {
    if (ok && got > 0) {
      decoder_.feed(std::string_view(bytes, got));
      return;
    }
    closed_ = true;
    decoder_.timeout();  // what the input held at its end, such as a lone Esc, is a key too
  }

  HANDLE input_;
  RunEndCheck run_end_check_;
  LineRefusedNote on_line_refused_;
  KeyDecoder decoder_{KeyDecoder::Mode::kPipe, KeyDecoder::Encoding::kAsMarked};
  TypedLineCheck typed_lines_;
  bool closed_ = false;
  std::shared_ptr<ReadExchange> exchange_;
  std::array<char, 4096> chunk_{};
};

}  // namespace

std::unique_ptr<KeySource> make_piped_keys(RunEndCheck run_end_check,
                                           LineRefusedNote on_line_refused) {
  return std::make_unique<PipedKeys>(std::move(run_end_check), std::move(on_line_refused));
}

}  // namespace zambro
