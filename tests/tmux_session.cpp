#include "tmux_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "program_run.h"
#include "testing/task_state_posix.h"

extern char** environ;

namespace zambro::e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::milliseconds kCommandLimit{10'000};
// One fixed name is enough, because each TmuxSession talks to a server of its own.
constexpr const char kSession[] = "zambro";

// The script the pane runs. zambro is started by a shell that records its own pid and then
// becomes zambro, so the recorded pid is zambro's. The final sleep keeps the pane, and so its
// screen and cursor, alive until the server is killed.
std::string pane_script(const std::vector<std::string>& arguments, bool job_control,
                        const std::string& shell_setup) {
  std::string words;
  for (const std::string& argument : arguments) words += " " + argument;
  // 148 is the status of a job that SIGTSTP stopped.
  const std::string while_stopped = job_control ? "while [ \"$status\" = 148 ]; do\n"
                                                  "  stty -a > stty.stopped\n"
                                                  "  echo STOPPED\n"
                                                  "  read -r command\n"
                                                  "  eval \"$command\"\n"
                                                  "  status=$?\n"
                                                  "done\n"
                                                : "";
  // Wine's console leaves Ctrl-C to the Unix terminal, which sends SIGINT to the pane's shell
  // as well as to the program: the shell traps it (a trap is not handed on) to record the
  // status.
  const std::string windows_console = ZAMBRO_WINDOWS_CONSOLE != 0 ? "trap true INT\n" : "";
  // Wine's console (a conhost.exe of its own, not a child of the shell) turns what the program
  // writes into the terminal's bytes and gives the terminal its modes back, and ends after the
  // program in its own time: what the shell writes and records waits until it has let go of
  // the terminal, or it could land before the program's last bytes.
  const std::string after_windows_console =
      ZAMBRO_WINDOWS_CONSOLE != 0
          ? "terminal=$(tty)\n"
            "console_holds_terminal() {\n"
            "  for c in $(grep -l conhost.exe /proc/[0-9]*/cmdline 2>/dev/null); do\n"
            "    for fd in ${c%/cmdline}/fd/*; do\n"
            "      [ \"$(readlink \"$fd\" 2>/dev/null)\" = \"$terminal\" ] && return 0\n"
            "    done\n"
            "  done\n"
            "  return 1\n"
            "}\n"
            "tries=0\n"
            "while console_holds_terminal && [ $tries -lt 1000 ]; do\n"
            "  sleep 0.01; tries=$((tries + 1))\n"
            "done\n"
          : "";
  return std::string(job_control ? "set -m\n" : "") + windows_console + shell_setup +
         "\n"
         "stty -a > stty.before\n"
         "sh -c 'echo $$ > zambro.pid.new && mv zambro.pid.new zambro.pid && exec $LAUNCHER \"$0\" "
         "\"$@\"' '" +
         ZAMBRO_BINARY + "'" + words +
         "\n"
         "status=$?\n" +
         while_stopped + after_windows_console +
         "stty -a > stty.after\n"
         "echo \"EXIT=$status\"\n"
         "echo \"$status\" > exit.status.new && mv exit.status.new exit.status\n"
         "exec sleep 120\n";
}

// The environment without TMUX, so that a test run from inside tmux starts a server of its own.
std::vector<char*> environment_without_tmux() {
  // The entries point into environ itself, so they are valid only while the environment is
  // unchanged.
  std::vector<char*> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with("TMUX=")) continue;
    entries.push_back(*entry);
  }
  entries.push_back(nullptr);
  return entries;
}

// exit_status stays -1 when the command couldn't be started or was ended by a signal, including
// the kill at the time limit; out keeps whatever was read until then.
struct CommandResult {
  int exit_status = -1;
  std::string out;
};

// Runs a command found in PATH, with standard input and error on /dev/null; kills it when it
// runs longer than kCommandLimit.
CommandResult run_command(std::vector<std::string> argv_strings) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  argv.reserve(argv_strings.size() + 1);
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env = environment_without_tmux();
  pid_t pid = 0;
  // The parent's write end has to be closed after the spawn, or the read loop would never see end
  // of file.
  const int spawned = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  CommandResult result;
  if (spawned != 0) {
    ::close(out[0]);
    return result;
  }
  // One deadline covers the whole run, so a command that keeps trickling output can't extend it.
  const auto deadline = Clock::now() + kCommandLimit;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{out[0], POLLIN, 0};
    // The count is tested first because poll takes a negative timeout as "wait for ever".
    if (left.count() <= 0 || (::poll(&p, 1, static_cast<int>(left.count())) == 0)) {
      ::kill(pid, SIGKILL);
      break;
    }
    char buffer[65536];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  // Reaps the child on both ways out of the loop, so a killed command leaves no zombie.
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  return result;
}

// A final newline adds no extra line, while blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The pid separates test processes running at once, the counter the sessions within one process.
std::string unique_socket_name() {
  static std::atomic<int> counter{0};
  return "zambro-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Text without its closing newline counts as not written yet, and so does anything stoi rejects or
// finds out of range; callers simply poll again.
std::optional<int> read_number(const std::filesystem::path& path) {
  const std::string text = read_file(path);
  if (text.empty() || text.back() != '\n') return std::nullopt;
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool TmuxSession::available() {
  return run_command({"tmux", "-V"}).exit_status == 0;
}

TmuxSession::TmuxSession(const std::filesystem::path& directory, int columns, int rows,
                         const std::vector<std::string>& arguments, bool job_control,
                         const std::string& shell_setup)
    : TmuxSession(directory, Script{pane_script(arguments, job_control, shell_setup)}, columns,
                  rows) {}

TmuxSession::TmuxSession(const std::filesystem::path& directory, const Script& script, int columns,
                         int rows)
    : directory_(directory), socket_name_(unique_socket_name()) {
  {
    std::ofstream(directory_ / "run.sh", std::ios::binary) << "ZAMBRO='" << ZAMBRO_BINARY << "'\n"
                                                           << script.text;
  }
  tmux({"new-session", "-d", "-s", kSession, "-x", std::to_string(columns), "-y",
        std::to_string(rows), "-c", directory_.string(), "sh run.sh"});
  socket_path_ = format("#{socket_path}");
}

TmuxSession::~TmuxSession() {
  tmux({"kill-server"});
  // The server leaves its socket behind.
  if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
}

// -l sends the text literally: "Enter" types five letters here, whereas press("Enter") hits the
// key.
void TmuxSession::type(std::string_view text) const {
  tmux({"send-keys", "-t", kSession, "-l", std::string(text)});
}

void TmuxSession::press(const std::string& key_name) const {
  tmux({"send-keys", "-t", kSession, key_name});
}

void TmuxSession::resize(int columns, int rows) const {
  tmux(
      {"resize-window", "-t", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// With -o a second call closes the open pipe instead of adding another. The path is put in single
// quotes, so it must not contain one.
void TmuxSession::log_output_to(const std::filesystem::path& file) const {
  tmux({"pipe-pane", "-o", "-t", kSession, "cat >> '" + file.string() + "'"});
}

void TmuxSession::kill_pane() const {
  tmux({"kill-pane", "-t", kSession});
}

// With history, index 0 is the oldest line kept, not the top row of the screen.
std::vector<std::string> TmuxSession::lines(bool history) const {
  return history ? capture({"-S", "-"}) : capture({});
}

// Rows count from 0. A row out of range gives an empty string, just like a blank row.
std::string TmuxSession::line(int y) const {
  const std::vector<std::string> rows = lines();
  return y >= 0 && static_cast<std::size_t>(y) < rows.size() ? rows[static_cast<std::size_t>(y)]
                                                             : std::string();
}

std::vector<std::string> TmuxSession::lines_with_colours(bool history) const {
  return history ? capture({"-e", "-S", "-"}) : capture({"-e"});
}

// shown is set only if all three numbers parse: "12 3 1" means column 12, row 3, visible.
PaneCursor TmuxSession::cursor() const {
  std::istringstream in(format("#{cursor_x} #{cursor_y} #{cursor_flag}"));
  PaneCursor cursor;
  int flag = 0;
  if (in >> cursor.x >> cursor.y >> flag) cursor.shown = flag == 1;
  return cursor;
}

std::string TmuxSession::format(const std::string& text) const {
  std::string out = tmux({"display-message", "-p", "-t", kSession, text});
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The condition is checked before the deadline, so even a zero limit gives it one try.
bool TmuxSession::wait_until(const std::function<bool()>& ready, Milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// Looks at the visible screen row by row, so text that wraps onto a second row isn't found.
bool TmuxSession::wait_for_text(std::string_view text, Milliseconds limit) const {
  return wait_until(
      [&] {
        for (const std::string& line : lines()) {
          if (line.find(text) != std::string::npos) return true;
        }
        return false;
      },
      limit);
}

bool TmuxSession::wait_for_cursor(int x, int y, Milliseconds limit) const {
  return wait_until(
      [&] {
        const PaneCursor c = cursor();
        return c.shown && c.x == x && c.y == y;
      },
      limit);
}

std::optional<pid_t> TmuxSession::zambro_pid(Milliseconds limit) const {
  std::optional<int> pid;
  wait_until([&] { return (pid = read_number(directory_ / "zambro.pid")).has_value(); }, limit);
  if (!pid) return std::nullopt;
  return static_cast<pid_t>(*pid);
}

std::optional<int> TmuxSession::exit_status(Milliseconds limit) const {
  std::optional<int> status;
  wait_until([&] { return (status = read_number(directory_ / "exit.status")).has_value(); }, limit);
  if (!status) return status;
  // The shell prints its marker before it records the status, but tmux shows it in its own
  // time: the screen is taken as the run left it once the marker is there and the screen has
  // settled around it. The marker may follow what the terminal echoed on the same row (^C).
  const std::string marker = "EXIT=" + std::to_string(*status);
  const bool marked = wait_until([&] {
    const std::vector<std::string> rows = settled_lines(true, limit);
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.ends_with(marker); });
  });
  if (!marked) ADD_FAILURE() << "the shell's line " << marker << " was not shown";
  return status;
}

std::vector<std::string> TmuxSession::settled_lines(bool history, Milliseconds limit) const {
  std::vector<std::string> before = lines(history);
  std::vector<std::string> now;
  const auto deadline = Clock::now() + limit;
  for (;;) {
    std::this_thread::sleep_for(kPollInterval);
    now = lines(history);
    if (now == before) return now;
    if (Clock::now() >= deadline) break;
    before = std::move(now);
  }
  ADD_FAILURE() << "the screen did not settle within " << limit.count() << " ms";
  return now;
}

bool TmuxSession::waits_for_input(Milliseconds limit) const {
  const std::optional<pid_t> pid = zambro_pid(limit);
  if (!pid) return false;
  // A wait with a timeout is a pause (the one before a key wait drops the keys typed in it) or
  // a frame still to draw. Wine's program waits through its server, in whatever calls that
  // takes.
  const auto waiting = [&] {
    const TaskState state = task_state(*pid);
    return ZAMBRO_WINDOWS_CONSOLE != 0 ? state.sleeping && !state.ended
                                       : sleeps_in_wait(state) && sleeps_without_timeout(state);
  };
  return wait_until(
      [&] {
        if (!waiting()) return false;
        const std::vector<std::string> before = lines();
        std::this_thread::sleep_for(kPollInterval);
        return waiting() && lines() == before;
      },
      limit);
}

int TmuxSession::unread_input() const {
  const std::string terminal = format("#{pane_tty}");
  const int fd = ::open(terminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  int count = 0;
  const bool told = ::ioctl(fd, FIONREAD, &count) == 0;
  ::close(fd);
  return told ? count : -1;
}

// Written before the program starts, so it is complete once zambro_pid has returned a pid.
std::string TmuxSession::stty_before() const {
  return read_file(directory_ / "stty.before");
}

// Exists only under job control and is rewritten at each stop; wait for the text STOPPED, which is
// printed after it.
std::string TmuxSession::stty_stopped() const {
  return read_file(directory_ / "stty.stopped");
}

// Complete once exit_status has returned a value.
std::string TmuxSession::stty_after() const {
  return read_file(directory_ / "stty.after");
}

// -L selects this session's server and -f /dev/null keeps the user's configuration out. The exit
// status is dropped, so a failed command usually shows up as empty output.
std::string TmuxSession::tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> argv = {"tmux", "-L", socket_name_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_command(std::move(argv)).out;
}

std::vector<std::string> TmuxSession::capture(const std::vector<std::string>& options) const {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-t", kSession};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return split_lines(tmux(arguments));
}

}  // namespace zambro::e2e
