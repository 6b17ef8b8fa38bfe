// The program on a slow terminal (a poor line): a pseudo-terminal whose reader takes only a few
// thousand bytes a second. The run must not wait for it, and what the terminal shows at the end
// must be the exact final screen: frames are skipped while the terminal is behind, never cut.
// The terminal's bytes go into a terminal emulator, whose screen is compared with the final
// screen that the same run prints from a pipe.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "testing/scratch_directory.h"
#include "text/utf8_append.h"

namespace zambro::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kDrainBytesPerSecond = 7000;

// A conference list of `count` conferences numbered from 0 by `step`.
std::string conference_list(int count, int step) {
  std::string list = "Slow BBS\r\nNowhere\r\n000\r\nSysop\r\n00000,SLOW\r\n01-01-2026,00:00:00\r\n";
  list += "SYSOP\r\n\r\n0\r\n00000\r\n" + std::to_string(count - 1) + "\r\n";
  for (int i = 0; i < count; ++i)
    list += std::to_string(i * step) + "\r\nConference " + std::to_string(i) + "\r\n";
  return list;
}

// Enough CONVERT lines that the frames outgrow what the terminal's buffer holds.
std::string long_configuration(int lines) {
  std::string config = "NODE=SLOW\r\n";
  for (int i = 0; i < lines; ++i)
    config += "CONVERT=" + std::to_string((i * 7) % 700) + "," + std::to_string(i % 1000) + "\r\n";
  return config;
}

// The emulator's rows as text, each without its trailing blanks.
std::vector<std::string> screen_rows(VTerm* vt, int rows) {
  VTermScreen* screen = vterm_obtain_screen(vt);
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < 80; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      append_utf8_code_point(line, cell.chars[0] == 0 ? U' ' : cell.chars[0]);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

struct SlowRun {
  bool ended = false;
  int exit_status = -1;
  std::vector<std::string> screen;
};

// Runs zambro with `arguments` in `directory` on an 80 x 26 pseudo-terminal drained slowly.
SlowRun run_on_slow_terminal(const std::filesystem::path& directory,
                             const std::vector<std::string>& arguments) {
  winsize size{};
  size.ws_row = 26;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(ZAMBRO_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    ::setenv("TERM", "xterm", 1);
    ::execv(ZAMBRO_BINARY, argv.data());
    ::_exit(127);
  }
  SlowRun run;
  if (child < 0) return run;
  VTerm* vt = vterm_new(26, 80);
  vterm_set_utf8(vt, 1);
  vterm_screen_reset(vterm_obtain_screen(vt), 1);
  const Clock::time_point start = Clock::now();
  const Clock::time_point give_up = start + std::chrono::seconds(40);
  long long bytes = 0;
  char piece[kDrainBytesPerSecond / 100];
  while (Clock::now() < give_up) {
    const ssize_t n = ::read(master, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO: the program has ended and closed the terminal
    vterm_input_write(vt, piece, static_cast<std::size_t>(n));
    bytes += n;
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    static_cast<double>(bytes) / kDrainBytesPerSecond)));
  }
  if (Clock::now() >= give_up) ::kill(child, SIGKILL);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  ::close(master);
  run.ended = WIFEXITED(wait_status);
  run.exit_status = run.ended ? WEXITSTATUS(wait_status) : -1;
  run.screen = screen_rows(vt, 25);
  vterm_free(vt);
  return run;
}

TEST(SlowTerminal, TheRunEndsOnTheExactFinalScreen) {
  ScratchDirectory work;
  work.write("LOCAL.DAT", conference_list(700, 1));
  work.write("HOST.DAT", conference_list(1000, 1));
  work.write("RNET.CFG", long_configuration(300000));
  const std::vector<std::string> paths{"LOCAL.DAT", "HOST.DAT", "RNET.CFG"};
  const ProgramResult piped = run_program(work.path(), paths, "");
  ASSERT_EQ(piped.exit_status, 0) << piped.err;
  std::vector<std::string> final_screen;
  std::size_t from = 0;
  while (final_screen.size() < 25 && from < piped.out.size()) {
    const std::size_t end = piped.out.find('\n', from);
    final_screen.push_back(piped.out.substr(from, end - from));
    from = end == std::string::npos ? piped.out.size() : end + 1;
  }

  const SlowRun slow = run_on_slow_terminal(work.path(), paths);
  ASSERT_TRUE(slow.ended) << "killed, still running 40 s after its start";
  EXPECT_EQ(slow.exit_status, 0);
  EXPECT_EQ(slow.screen, final_screen);
}

}  // namespace
}  // namespace zambro::e2e
