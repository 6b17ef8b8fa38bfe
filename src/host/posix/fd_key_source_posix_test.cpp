#include "host/posix/fd_key_source_posix.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/interrupted.h"
#include "screen/input_refused.h"
#include "testing/task_state_posix.h"
#include "testing/wait_until.h"

namespace zambro {
namespace {

using Mode = KeyDecoder::Mode;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

Key ch(char c) {
  return {KeyKind::kCharacter, static_cast<std::uint8_t>(c)};
}
const Key kEndOfInput{KeyKind::kEndOfInput};

// A pipe whose read end stands for the keyboard.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Pipe() {
    close_writer();
    ::close(fds_[0]);
  }
  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  void write(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void close_writer() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// True while thread `tid` of this process sleeps: between the source's before_wait hook and its
// poll nothing else can sleep, so in a read_key() that is its poll. (Only the state is looked
// at, not the call: under an emulator /proc tells the host's calls, not this build's.)
bool sleeping(pid_t tid) {
  return task_state(::getpid(), tid).sleeping;
}

// The bytes written to a pipe that its reader has not taken yet.
int unread_bytes(int fd) {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

milliseconds time_of(const std::function<void()>& action) {
  const auto start = Clock::now();
  action();
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// Ctrl-Z at a terminal goes to the suspend hook and never reaches the caller; without a hook
// it is a key without function, as in a pipe.
TEST(FdKeySource, CtrlZAtATerminalSuspendsInsteadOfBeingAKey) {
  for (const bool hooked : {true, false}) {
    Pipe input;
    int suspends = 0;
    KeySourceHooks hooks;
    if (hooked) hooks.on_suspend = [&] { ++suspends; };
    FdKeySource source(input.reader(), Mode::kTerminal, hooks);
    input.write(
        "a\x1a"
        "b");
    EXPECT_EQ(source.read_key(), ch('a'));
    if (!hooked) {
      EXPECT_EQ(source.read_key(), Key{KeyKind::kNoFunction});
    }
    EXPECT_EQ(source.read_key(), ch('b'));
    EXPECT_EQ(suspends, hooked ? 1 : 0);
  }
}

TEST(FdKeySource, GivesKeysInOrderThenEndOfInputForGood) {
  for (Mode mode : {Mode::kPipe, Mode::kTerminal}) {
    Pipe input;
    int waits = 0;
    FdKeySource source(input.reader(), mode, {.before_wait = [&] { ++waits; }});
    input.write("ab\x1b[A\r\n\x1b");
    input.close_writer();
    EXPECT_EQ(source.read_key(), ch('a'));
    EXPECT_EQ(source.read_key(), ch('b'));
    EXPECT_EQ(source.read_key(), Key{KeyKind::kUp});
    EXPECT_EQ(source.read_key(), Key{KeyKind::kEnter});
    EXPECT_EQ(source.read_key(), Key{KeyKind::kEscape});  // the Esc the input ended with
    const int waits_at_end = waits;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(source.read_key(), kEndOfInput);
    EXPECT_EQ(waits, waits_at_end) << "polled after the end of input";
  }
}

TEST(FdKeySource, BuffersKeysOfOneReadWithoutWaitingAgain) {
  Pipe input;
  int waits = 0;
  FdKeySource source(input.reader(), Mode::kPipe, {.before_wait = [&] {
                       if (++waits == 1) input.write("xy");
                     }});
  EXPECT_EQ(source.read_key(), ch('x'));
  EXPECT_EQ(source.read_key(), ch('y'));
  EXPECT_EQ(waits, 1);
}

TEST(FdKeySource, UnreadableDescriptorIsEndOfInput) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  ::close(fds[1]);
  for (int fd : {fds[0], -1}) {
    FdKeySource source(fd, Mode::kPipe);
    EXPECT_EQ(source.read_key(), kEndOfInput);
    EXPECT_EQ(source.read_key(), kEndOfInput);
  }
}

// No pause either: the wait for a key press never waits at all once the input has ended.
TEST(FdKeySource, WaitForKeyPressAtEndOfInputReturnsAtOnce) {
  for (Mode mode : {Mode::kPipe, Mode::kTerminal}) {
    Pipe input;
    input.close_writer();
    int waits = 0;
    FdKeySource source(input.reader(), mode, {.before_wait = [&] { ++waits; }});
    EXPECT_EQ(source.read_key(), kEndOfInput);
    const int waits_at_end = waits;
    source.wait_for_key_press();
    EXPECT_EQ(waits, waits_at_end) << "waited after the end of input";
  }
}

TEST(FdKeySource, PipeWaitForKeyPressTakesOneKey) {
  Pipe input;
  input.write("ab");
  input.close_writer();
  FdKeySource source(input.reader(), Mode::kPipe);
  source.wait_for_key_press();
  EXPECT_EQ(source.read_key(), ch('b'));
}

TEST(FdKeySource, TerminalWaitForKeyPressPausesDropsTypeaheadAndTakesOneKey) {
  Pipe input;
  int waits = 0;
  // The first wait is the pause; the key pressed comes during the second.
  FdKeySource source(input.reader(), Mode::kTerminal, {.before_wait = [&] {
                       if (++waits == 2) input.write("k");
                     }});
  input.write("typed ahead");
  const milliseconds took = time_of([&] { source.wait_for_key_press(); });
  EXPECT_GE(took, milliseconds(FdKeySource::kKeyPressPauseMs));
  input.write("z");
  input.close_writer();
  EXPECT_EQ(source.read_key(), ch('z'));
  EXPECT_EQ(source.read_key(), kEndOfInput);
}

TEST(FdKeySource, PipeDiscardDropsOnlyWhatWasRead) {
  Pipe input;
  // More than one read takes, so that the pipe still holds the rest; in lines a field takes.
  std::string rest;
  while (rest.size() < 10000) rest += std::string(99, 'b') + "\n";
  input.write("a" + rest + "Z");
  input.close_writer();
  FdKeySource source(input.reader(), Mode::kPipe);
  EXPECT_EQ(source.read_key(), ch('a'));
  source.discard_typeahead();
  Key key = source.read_key();
  EXPECT_EQ(key, ch('b'));
  while (key != kEndOfInput && key != ch('Z')) key = source.read_key();
  EXPECT_EQ(key, ch('Z'));
}

TEST(FdKeySource, TerminalDiscardDropsWhatIsReadable) {
  Pipe input;
  FdKeySource source(input.reader(), Mode::kTerminal);
  input.write("abc");
  EXPECT_EQ(source.read_key(), ch('a'));
  input.write("def");
  source.discard_typeahead();
  input.write("g");
  EXPECT_EQ(source.read_key(), ch('g'));
}

TEST(FdKeySource, TerminalLoneEscAfterShortWait) {
  Pipe input;
  int waits = 0;
  // Should the Esc wait never end, a third wait gets a key so that the test fails, not hangs.
  FdKeySource source(input.reader(), Mode::kTerminal, {.before_wait = [&] {
                       if (++waits == 3) input.write("!");
                     }});
  input.write("\x1b");
  const milliseconds took = time_of([&] { EXPECT_EQ(source.read_key(), Key{KeyKind::kEscape}); });
  EXPECT_GE(took, milliseconds(FdKeySource::kEscapeWaitMs));
  input.write("\x1b[D");
  EXPECT_EQ(source.read_key(), Key{KeyKind::kLeft});
}

TEST(FdKeySource, WakeDescriptorCallsOnWakeAndTheWaitGoesOn) {
  Pipe input;
  Pipe wake;
  std::vector<int> woken;
  FdKeySource source(input.reader(), Mode::kPipe,
                     {.wake_fds = {wake.reader()}, .on_wake = [&](int fd) {
                        char byte;
                        EXPECT_EQ(::read(fd, &byte, 1), 1);
                        woken.push_back(fd);
                        input.write("k");
                      }});
  wake.write("w");
  EXPECT_EQ(source.read_key(), ch('k'));
  EXPECT_EQ(woken, std::vector<int>{wake.reader()});
}

TEST(FdKeySource, OnWakeMayEndTheWaitByThrowing) {
  Pipe input;
  Pipe wake;
  FdKeySource source(input.reader(), Mode::kTerminal,
                     {.wake_fds = {wake.reader()}, .on_wake = [](int) { throw Interrupted{15}; }});
  wake.write("s");
  EXPECT_THROW(source.read_key(), Interrupted);
}

TEST(FdKeySource, ClosedWakeDescriptorIsNoLongerPolled) {
  Pipe input;
  Pipe wake;
  int woken = 0;
  int waits = 0;
  FdKeySource source(input.reader(), Mode::kPipe,
                     {.before_wait = [&] { ++waits; },
                      .wake_fds = {wake.reader()},
                      .on_wake = [&](int) { ++woken; }});
  wake.close_writer();
  // The key comes only once the read sleeps in its wait: a wake descriptor that kept waking it
  // would keep it from ever sleeping there, and the waits would pile up meanwhile.
  const pid_t reader = current_thread_id();
  std::thread typist([&] {
    EXPECT_TRUE(wait_until([&] { return sleeping(reader); })) << "the read never slept in its wait";
    input.write("k");
  });
  EXPECT_EQ(source.read_key(), ch('k'));
  typist.join();
  EXPECT_EQ(woken, 0);
  EXPECT_LE(waits, 2) << "a hung-up wake descriptor kept waking the wait";
}

// While the input is held (the screen cannot be seen) no key is read or handed out, a break
// included: typed keys wait in the input, and a wake that ends the hold lets them in, in order.
TEST(FdKeySource, HeldInputWaitsUnreadUntilAWakeEndsTheHold) {
  Pipe input;
  Pipe resizes;  // each byte a resize: 's' leaves the terminal too small, 'r' gives it room
  bool held = true;
  std::string seen;
  FdKeySource source(input.reader(), Mode::kTerminal,
                     {.wake_fds = {resizes.reader()},
                      .on_wake =
                          [&](int fd) {
                            char byte = 0;
                            EXPECT_EQ(::read(fd, &byte, 1), 1);
                            seen += byte;
                            held = byte != 'r';
                          },
                      .input_held = [&] { return held; }});
  input.write("\x03");
  EXPECT_FALSE(source.break_pending());
  input.write("ab");
  // Each resize comes once the source sleeps in its wait with the resize before it taken, so
  // that a key read too early is read before the resize that would have let it in.
  const pid_t reader = current_thread_id();
  const auto resize_when_waiting = [&](std::string_view resize) {
    EXPECT_TRUE(wait_until([&] { return sleeping(reader) && unread_bytes(resizes.reader()) == 0; }))
        << "the source never slept in its wait before resize " << resize;
    resizes.write(resize);
  };
  std::thread resizer([&] {
    resize_when_waiting("s");
    resize_when_waiting("r");
  });
  EXPECT_EQ(source.read_key(), Key{KeyKind::kBreak});
  resizer.join();
  EXPECT_EQ(seen, "sr") << "a key was read before the terminal had room";
  EXPECT_EQ(source.read_key(), ch('a'));

  // A key already read when a hold begins waits for its end too.
  held = true;
  std::thread second([&] { resize_when_waiting("r"); });
  EXPECT_EQ(source.read_key(), ch('b'));
  second.join();
  EXPECT_EQ(seen, "srr");
}

// While no field waits, a terminal's Ctrl-C is found without waiting, and the keys typed with
// it are dropped; from a pipe a Ctrl-C byte is no break and stays a key for the next field.
TEST(FdKeySource, BreakPendingOnlyAtTheTerminal) {
  Pipe typed;
  FdKeySource terminal(typed.reader(), Mode::kTerminal);
  EXPECT_FALSE(terminal.break_pending());  // nothing typed: no wait either
  typed.write("ab");
  EXPECT_FALSE(terminal.break_pending());
  typed.write(
      "c\x03"
      "d");
  EXPECT_TRUE(terminal.break_pending());
  typed.write("e");
  EXPECT_EQ(terminal.read_key(), ch('e'));

  // Ctrl-Z among the keys dropped still asks for a stop.
  int stops = 0;
  FdKeySource with_stops(typed.reader(), Mode::kTerminal, {.on_suspend = [&stops] { ++stops; }});
  typed.write(
      "h\x1A"
      "i");
  EXPECT_FALSE(with_stops.break_pending());
  EXPECT_EQ(stops, 1);

  Pipe file;
  file.write(
      "\x03"
      "f");
  file.close_writer();
  FdKeySource pipe(file.reader(), Mode::kPipe);
  EXPECT_FALSE(pipe.break_pending());
  EXPECT_EQ(pipe.read_key(), Key{KeyKind::kBreak});
  EXPECT_EQ(pipe.read_key(), ch('f'));
}

// The host paces the looks for a break: a call between looks answers false and reads nothing,
// so the break typed meanwhile is found at the next look, and no key is lost to a skipped one.
TEST(FdKeySource, ABreakWaitsForTheNextLookThatIsDue) {
  Pipe typed;
  bool due = false;
  int asked = 0;
  FdKeySource terminal(typed.reader(), Mode::kTerminal, {.break_look_due = [&] {
                         ++asked;
                         return due;
                       }});
  typed.write("\x03");
  EXPECT_FALSE(terminal.break_pending());
  EXPECT_FALSE(terminal.break_pending());
  EXPECT_EQ(asked, 2);
  due = true;
  EXPECT_TRUE(terminal.break_pending());
  EXPECT_FALSE(terminal.break_pending()) << "a break is found once";

  due = false;
  typed.write("g");
  EXPECT_FALSE(terminal.break_pending());
  EXPECT_EQ(terminal.read_key(), ch('g')) << "a key left unread by a skipped look";
}

}  // namespace
}  // namespace zambro

namespace zambro {
namespace {

TEST(FdKeySource, OnClosedIsToldOnceWhenTheInputEndsAndMayEndTheRun) {
  Pipe input;
  int closings = 0;
  FdKeySource counting(input.reader(), Mode::kPipe, {.on_closed = [&] { ++closings; }});
  input.write("a");
  input.close_writer();
  EXPECT_EQ(counting.read_key(), ch('a'));
  EXPECT_EQ(counting.read_key(), kEndOfInput);
  EXPECT_EQ(counting.read_key(), kEndOfInput);
  EXPECT_EQ(closings, 1);

  Pipe hung_up;
  FdKeySource throwing(hung_up.reader(), Mode::kTerminal,
                       {.on_closed = [] { throw Interrupted{1}; }});
  hung_up.close_writer();
  EXPECT_THROW(throwing.read_key(), Interrupted);
}

// Unattended, a line that no field could take ends the run, naming the line and what it held;
// the keys before it are read as usual. At the terminal the same bytes are keys that beep.
TEST(FdKeySource, PipeLineThatCannotBeTypedIsRefused) {
  struct Refusal {
    std::string bytes;
    std::string message;
  };
  const Refusal refusals[] = {
      {"ok\r\n\xe6\x97\xa5", "input line 2: U+65E5 is not in code page 437"},
      {"\n\n\ncaf\xe9", "input line 4: byte E9 is not UTF-8"},
      {std::string(256, 'p'), "input line 1: longer than 255 characters"},
      // The Tab would type six blanks after the 250th character.
      {"a\n" + std::string(250, 'p') + "\t", "input line 2: longer than 255 characters"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.message);
    for (Mode mode : {Mode::kPipe, Mode::kTerminal}) {
      Pipe input;
      input.write(refusal.bytes);
      input.close_writer();
      FdKeySource source(input.reader(), mode);
      std::string refused;
      try {
        while (source.read_key() != kEndOfInput) {
        }
      } catch (const InputRefused& e) {
        refused = e.message;
      }
      EXPECT_EQ(refused, mode == Mode::kPipe ? refusal.message : "");
    }
  }
}

TEST(FdKeySource, PipeLineOfTheFieldsLengthAndTheKeyWaitAreTaken) {
  Pipe input;
  input.write(std::string(247, 'p') + "\t\r\n\xe9");
  input.close_writer();
  FdKeySource source(input.reader(), Mode::kPipe);
  for (int i = 0; i < 247; ++i) EXPECT_EQ(source.read_key(), ch('p'));
  EXPECT_EQ(source.read_key(), Key{KeyKind::kTab});  // up to the 255th character
  EXPECT_EQ(source.read_key(), Key{KeyKind::kEnter});
  source.wait_for_key_press();  // any key ends the wait, one no field could take too
  EXPECT_EQ(source.read_key(), kEndOfInput);
}

// A refused line is named by its number in the input, the lines counted by their ends (CR LF
// being one) and the last one counted without an end; at a terminal nobody is told.
TEST(FdKeySource, PipeNamesTheLineThatAFieldRefused) {
  for (Mode mode : {Mode::kPipe, Mode::kTerminal}) {
    SCOPED_TRACE(mode == Mode::kPipe ? "pipe" : "terminal");
    Pipe input;
    input.write("ok\r\na,b\r\n\n\"a\"b\r\nx,");
    input.close_writer();
    std::vector<std::string> notes;
    KeySourceHooks hooks;
    hooks.on_line_refused = [&](const std::string& note) { notes.push_back(note); };
    FdKeySource source(input.reader(), mode, hooks);
    const auto read_line = [&] {
      Key key = source.read_key();
      while (key.kind != KeyKind::kEnter && key != kEndOfInput) key = source.read_key();
    };
    read_line();  // ok
    read_line();  // a,b
    source.line_refused(ItemRefusal::kUnquotedComma);
    read_line();  // the empty line 3
    read_line();  // "a"b
    source.line_refused(ItemRefusal::kTextAfterQuote);
    read_line();  // x, up to the end of the input
    source.line_refused(ItemRefusal::kUnquotedComma);
    const std::vector<std::string> expected = {
        "input line 2 refused: put a path with a comma in double quotes",
        "input line 4 refused: put the whole path in double quotes",
        "input line 5 refused: put a path with a comma in double quotes",
    };
    EXPECT_EQ(notes, mode == Mode::kPipe ? expected : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace zambro
