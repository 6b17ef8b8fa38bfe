// Bad input end to end: the program run from a pipe on input files and paths that are empty,
// binary, huge, full of control bytes, not files at all, refused by the system, or in the way of
// the report. Every case states the message on the final screen, the exit status, the note on
// standard error (which names the file, the line and why) and what compare.rpt holds
// afterwards; every case also checks that the dump is clean text, that no input file changed
// and that the run ended before its deadline, generous for a loaded machine: one that hangs
// fails there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "program_run.h"
#include "testing/control_file_builder.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// ---- Input files ----

// A CONTROL.DAT with the given count line and the conferences after "0, Main Board", without
// closing lines, so that what a case appends follows the last pair.
std::string control_dat(const std::string& count, const ConferenceLines& pairs) {
  ControlFileBuilder list;
  list.conference("0", "Main Board");
  for (const auto& [number, name] : pairs) list.conference(number, name);
  return list.count(count).without_closing_lines().bytes();
}

// Bytes from a fixed seed; the engine's output is the same on every standard library.
std::string random_bytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 engine(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(engine() & 0xFF);
  return bytes;
}

// Writes `size` copies of `byte` without holding them all in memory.
void write_repeated(const fs::path& path, char byte, std::size_t size) {
  const std::string chunk(1 << 20, byte);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t left = size; left > 0;) {
    const std::size_t n = std::min(left, chunk.size());
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

void bind_socket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  ASSERT_LT(name.size(), sizeof address.sun_path);
  name.copy(address.sun_path, name.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // the socket file stays behind, with nobody listening
}

// The example configuration with more lines after it.
std::string example_config_then(const std::string& more) {
  return read_file(fs::path(ZAMBRO_EXAMPLES_DIR) / "RNET.CFG") + more;
}
constexpr int kExampleRows = 10;  // CONVERT lines of the example configuration

constexpr std::size_t kHugeLine = 100'000'000;

std::string many_lines(const std::string& line, int count) {
  std::string text;
  text.reserve(line.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// A path of `length` characters through nested directories to LOCAL.DAT.
std::string long_path(std::size_t length) {
  constexpr std::size_t kFileName = 9;    // "LOCAL.DAT"
  constexpr std::size_t kDirectory = 10;  // "ddddddddd/"
  std::string directories;
  while (directories.size() + 2 * kDirectory + kFileName < length) {
    directories += std::string(kDirectory - 1, 'd') + "/";
  }
  directories += std::string(length - directories.size() - 1 - kFileName, 'f') + "/";
  return directories + "LOCAL.DAT";
}
constexpr std::size_t kLongestField = 255;

void make_long_path(const ScratchDirectory& work) {
  const fs::path path = work.path() / long_path(kLongestField);
  fs::create_directories(path.parent_path());
  fs::copy_file(work.path() / "LOCAL.DAT", path);
}

// ---- What a case expects of compare.rpt ----

struct ReportAfter {
  enum Kind { kAbsent, kHeadingOnly, kRows, kWholeRows, kUnchanged } kind;
  int rows = 0;       // kWholeRows: at least this many
  std::string holds;  // bytes the report must contain, when not empty; kWholeRows: every row
};
ReportAfter absent() {
  return {ReportAfter::kAbsent, 0, ""};
}
ReportAfter heading_only() {
  return {ReportAfter::kHeadingOnly, 0, ""};
}
ReportAfter rows(int n, std::string holds = "") {
  return {ReportAfter::kRows, n, std::move(holds)};
}
// What a write that failed part way leaves: the heading, then copies of one row, all whole.
ReportAfter whole_rows(int at_least, std::string row) {
  return {ReportAfter::kWholeRows, at_least, std::move(row)};
}
ReportAfter unchanged() {
  return {ReportAfter::kUnchanged, 0, ""};
}

// What stands at a name: missing, a regular file's bytes, a link's target, or another kind.
std::string describe(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || status.type() == fs::file_type::not_found) return "";
  if (fs::is_symlink(status)) return "link to " + fs::read_symlink(path).string();
  if (fs::is_regular_file(status)) return "file " + read_file(path);
  return "kind " + std::to_string(static_cast<int>(status.type()));
}

// A short fingerprint of a file's bytes, read in pieces so that huge inputs cost no memory.
std::string fingerprint(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "unreadable";
  std::uint64_t hash = 0xcbf29ce484222325u;
  std::uint64_t size = 0;
  std::vector<char> buffer(1 << 20);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash =
          (hash ^ static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])) * 0x100000001b3u;
    }
    size += static_cast<std::uint64_t>(in.gcount());
  }
  return std::to_string(size) + ":" + std::to_string(hash);
}

// Every regular file below the work directory but the report, by relative name.
std::map<std::string, std::string> input_files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!fs::is_regular_file(entry.symlink_status())) continue;
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.path().filename() != "compare.rpt") files[name] = fingerprint(entry.path());
  }
  return files;
}

std::string report_heading() {
  const std::string golden = read_file(fs::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt");
  std::size_t end = 0;
  for (int line = 0; line < 3; ++line) end = golden.find("\r\n", end) + 2;
  return golden.substr(0, end);
}

// ---- Who runs the program ----

// kRoot: ourselves, when we are root, so that a case can give files to another user.
enum class User { kSelf, kRefused, kRoot };

// The command that runs zambro as a user whom permission bits refuse: nobody when we are root
// (root reads and writes everything), ourselves otherwise. Empty when that cannot be done here.
std::optional<std::vector<std::string>> refused_user_launcher() {
  if (::geteuid() != 0) return std::vector<std::string>{};
  static const std::optional<std::vector<std::string>> kLauncher =
      []() -> std::optional<std::vector<std::string>> {
    const std::vector<std::string> setpriv = {"setpriv", "--reuid=65534", "--regid=65534",
                                              "--clear-groups"};
    ScratchDirectory probe;
    fs::permissions(probe.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const ProgramResult result = run_program(probe.path(), {"--version"}, "", seconds(10), setpriv);
    if (result.exit_status != 0 || !result.out.starts_with("zambro ")) return std::nullopt;
    return setpriv;
  }();
  return kLauncher;
}

// Lets others read what its owner may read, so that the refused user meets only the refusals
// a case sets up.
void open_up_for_others(const fs::path& root) {
  const auto grant = [](const fs::path& path, bool directory) {
    const fs::perms perms = fs::status(path).permissions();
    if ((perms & fs::perms::owner_read) == fs::perms::none) return;
    fs::permissions(
        path, directory ? fs::perms::others_read | fs::perms::others_exec : fs::perms::others_read,
        fs::perm_options::add);
  };
  grant(root, true);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const fs::file_status status = entry.symlink_status();
    if (fs::is_directory(status) || fs::is_regular_file(status))
      grant(entry.path(), fs::is_directory(status));
  }
}

// ---- Where the report goes ----

// kTinyFileSystem: the run's directory is a tmpfs of 16 KiB below the work directory, so the
// inputs are typed as "../NAME". kFileSizeLimit: the run may write no file beyond 16 KiB, with
// SIGXFSZ ignored, so that the write fails instead of the signal ending the run.
enum class Medium { kDisk, kTinyFileSystem, kFileSizeLimit };
constexpr const char* kTinyDirectory = "tiny";

const std::vector<std::string> kFileSizeLimitLauncher = {
    "sh", "-c", "trap '' XFSZ; exec prlimit --fsize=16384 \"$@\"", "sh"};

// A tmpfs mounted for one case, detached again when the case ends.
class TinyMount {
 public:
  explicit TinyMount(fs::path path) : path_(std::move(path)) {
    fs::create_directory(path_);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=16k") == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~TinyMount() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  TinyMount(const TinyMount&) = delete;
  TinyMount& operator=(const TinyMount&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  bool mounted_ = false;
  std::string error_;
};

// Enough rows of one kind to fill 16 KiB several times over.
constexpr int kManyRows = 2000;
const std::string kSysopsRow =
    "SYSOPS                       1         Sysops                        101";
void write_big_config(const ScratchDirectory& w) {
  w.write("BIG.CFG", many_lines("CONVERT=1,101\r\n", kManyRows));
}

// The report as a link that nobody planted in the sticky, world-writable work directory, to a
// file only root may write: what a run as root must never follow.
void plant_foreign_link(const ScratchDirectory& w) {
  fs::permissions(w.path(), fs::perms::all | fs::perms::sticky_bit);
  w.write("VICTIM", "root's own file\n");
  fs::permissions(w.path() / "VICTIM", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("VICTIM", w.path() / "compare.rpt");
  ASSERT_EQ(::lchown((w.path() / "compare.rpt").c_str(), 65534, 65534), 0);
}

// The report as a link to a terminal that stays open for the rest of the tests.
void link_report_to_a_terminal(const ScratchDirectory& w) {
  static const int kController = [] {
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd >= 0 && (::grantpt(fd) != 0 || ::unlockpt(fd) != 0)) return -1;
    return fd;
  }();
  ASSERT_GE(kController, 0);
  fs::create_symlink(::ptsname(kController), w.path() / "compare.rpt");
}

// ---- The cases ----

struct BadInputCase {
  std::string name;
  // Writes the case's files into the work directory, which already holds LOCAL.DAT, HOST.DAT
  // and RNET.CFG; null when the examples are all the case needs.
  void (*prepare)(const ScratchDirectory& work);
  std::string typed;        // the three paths, one per line
  std::string screen_text;  // must stand in the dump (its rows joined, so it may wrap)
  int exit_status;
  // The whole of standard error after "zambro: ", without its line end; "" for a run that
  // writes nothing there. kAbove stands for the absolute directory above the run's.
  std::string note;
  ReportAfter report;
  User user = User::kSelf;
  milliseconds limit = seconds(20);
  Medium medium = Medium::kDisk;
  friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

constexpr std::string_view kAbove = "{above}";

std::string typed(const std::string& local, const std::string& host, const std::string& config) {
  return local + "\n" + host + "\n" + config + "\n";
}
const std::string kCompleted = "CONTROL.DAT comparision in COMPARE.RPT";
std::string not_found(const std::string& path) {
  return "    File:" + path + " not found";
}
// Random bytes with every Ctrl-Z taken out, so that the reader meets all of them.
std::string random_without_end_byte() {
  std::string bytes = random_bytes(1 << 16, 2);
  for (char& byte : bytes) {
    if (byte == '\x1a') byte = 'z';
  }
  return bytes;
}

constexpr fs::perms kReadOnlyFile =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadOnlyDirectory =
    kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// A copy of an example file that nobody may read.
void write_unreadable(const ScratchDirectory& w, const std::string& name,
                      const std::string& example) {
  w.write(name, w.read(example));
  fs::permissions(w.path() / name, fs::perms::none);
}

void write_config_as_report(const ScratchDirectory& w) {
  w.write("compare.rpt", w.read("RNET.CFG"));
}

// clang-format off
const BadInputCase kCases[] = {
    // Empty files.
    {"EmptyLocal", [](const ScratchDirectory& w) { w.write("E.DAT", ""); },
     typed("E.DAT", "HOST.DAT", "RNET.CFG"), "Input past end of file in module", 2,
     "E.DAT:1: the file ends where a line of the BBS's details is due (Input past end of file)",
     absent()},
    {"EmptyHost", [](const ScratchDirectory& w) { w.write("E.DAT", ""); },
     typed("LOCAL.DAT", "E.DAT", "RNET.CFG"), "Input past end of file in module", 2,
     "E.DAT:1: the file ends where a line of the BBS's details is due (Input past end of file)",
     absent()},
    {"EmptyConfig", [](const ScratchDirectory& w) { w.write("E.CFG", ""); },
     typed("LOCAL.DAT", "HOST.DAT", "E.CFG"), kCompleted, 0, "", heading_only()},

    // Binary files. Random bytes hold a Ctrl-Z within the first few hundred, which ends the
    // file long before the eleventh line of a list.
    {"RandomLocal", [](const ScratchDirectory& w) { w.write("R.DAT", random_bytes(1 << 16, 1)); },
     typed("R.DAT", "HOST.DAT", "RNET.CFG"), "Input past end of file in module", 2,
     "R.DAT:2: the file ends where a line of the BBS's details is due (Input past end of file)",
     absent()},
    {"RandomConfig", [](const ScratchDirectory& w) { w.write("R.CFG", random_bytes(1 << 16, 1)); },
     typed("LOCAL.DAT", "HOST.DAT", "R.CFG"), kCompleted, 0, "", heading_only()},
    // Without Ctrl-Z, random lines after a sound header are taken as pairs to the end of the
    // file: long names are kept, number lines without a number are skipped.
    {"RandomPairsAfterAHostHeader",
     [](const ScratchDirectory& w) {
       w.write("R.DAT", control_dat("200", {}) + random_without_end_byte());
     },
     typed("LOCAL.DAT", "R.DAT", "RNET.CFG"), kCompleted, 0, "", rows(kExampleRows)},
    {"RandomConfigWithoutCtrlZ",
     [](const ScratchDirectory& w) { w.write("R.CFG", random_without_end_byte()); },
     typed("LOCAL.DAT", "HOST.DAT", "R.CFG"), kCompleted, 0, "", heading_only()},
    {"NulsInsideNamesAreDropped",
     [](const ScratchDirectory& w) {
       w.write("N.DAT", control_dat("2", {{"1", std::string("Ma\0in", 5)},
                                          {std::string("\0" "2", 2), std::string("Two\0\0", 5)}}));
       w.write("N.CFG", "CONVERT=1,2\r\nCONVERT=2,1\r\n");
     },
     typed("N.DAT", "N.DAT", "N.CFG"),
     "Main                         1         Two                           2", 0, "",
     rows(2, "Main           ")},
    {"CtrlZBetweenNumberAndName",
     [](const ScratchDirectory& w) {
       w.write("Z.DAT", control_dat("2", {{"1", "One"}}) + "2\r\n\x1aTwo\r\n");
     },
     typed("Z.DAT", "HOST.DAT", "RNET.CFG"), "Input past end of file in module", 2,
     "Z.DAT:17: the file ends where a conference name is due (Input past end of file)", absent()},
    {"CtrlZInTheConfigEndsItsRows",
     [](const ScratchDirectory& w) {
       w.write("Z.CFG", "CONVERT=1,101\r\nCONVERT=2,1\x1a" "02\r\nCONVERT=3,103\r\n");
     },
     typed("LOCAL.DAT", "HOST.DAT", "Z.CFG"), kCompleted, 0, "", rows(2)},

    // A count that is no number: the fault is met once a pair follows, far below line 11, yet
    // the note names the count's line.
    {"CountBeyondAnyNumber",
     [](const ScratchDirectory& w) { w.write("C.DAT", control_dat("1E400", {{"1", "One"}})); },
     typed("C.DAT", "HOST.DAT", "RNET.CFG"), "Overflow in module", 2,
     "C.DAT:11: the conference count is too large a number (Overflow)", absent()},
    {"CountThatDoesNotSuitItsTypeMark",
     [](const ScratchDirectory& w) { w.write("C.DAT", control_dat("1.5%", {{"1", "One"}})); },
     typed("LOCAL.DAT", "C.DAT", "RNET.CFG"), "Type mismatch in module", 2,
     "C.DAT:11: the conference count does not suit its type mark (Type mismatch)", absent()},

    // One huge line: the reader gives up at the limit of a string instead of reading on.
    {"HugeLineAsLocal",
     [](const ScratchDirectory& w) { write_repeated(w.path() / "H.DAT", 'a', kHugeLine); },
     typed("H.DAT", "HOST.DAT", "RNET.CFG"), "Line longer than 32767 bytes in module", 2,
     "H.DAT:1: the line is longer than 32,767 bytes (Line longer than 32767 bytes)",
     absent(), User::kSelf, seconds(30)},
    {"HugeLineAsConfig",
     [](const ScratchDirectory& w) { write_repeated(w.path() / "H.CFG", 'a', kHugeLine); },
     typed("LOCAL.DAT", "HOST.DAT", "H.CFG"), "Line longer than 32767 bytes in module", 2,
     "H.CFG:1: the line is longer than 32,767 bytes (Line longer than 32767 bytes)",
     heading_only(), User::kSelf, seconds(30)},
    {"HugeLineAfterTheRowsKeepsThem",
     [](const ScratchDirectory& w) { w.write("H.CFG", example_config_then(std::string(40000, 'C'))); },
     typed("LOCAL.DAT", "HOST.DAT", "H.CFG"), "Line longer than 32767 bytes in module", 2,
     "H.CFG:21: the line is longer than 32,767 bytes (Line longer than 32767 bytes)",
     rows(kExampleRows)},

    // Many short lines.
    {"MillionLinesWithoutConvert",
     [](const ScratchDirectory& w) { w.write("M.CFG", many_lines("; not a pairing\r\n", 1'000'000)); },
     typed("LOCAL.DAT", "HOST.DAT", "M.CFG"), kCompleted, 0, "", heading_only(), User::kSelf,
     seconds(30)},
    {"HundredThousandRowsAllWritten",
     [](const ScratchDirectory& w) { w.write("M.CFG", many_lines("CONVERT=1,101\r\n", 100'000)); },
     typed("LOCAL.DAT", "HOST.DAT", "M.CFG"),
     "SYSOPS                       1         Sysops                        101", 0,
     "", rows(100'000),
     User::kSelf, seconds(30)},
    {"CountOfHalfAMillionReadsToTheEnd",
     [](const ScratchDirectory& w) {
       std::vector<std::pair<std::string, std::string>> pairs;
       for (int i = 1; i <= 100'000; ++i) {
         pairs.emplace_back(std::to_string(i % 1000), "Name " + std::to_string(i));
       }
       w.write("M.DAT", control_dat("500000", pairs));
       w.write("M.CFG", "CONVERT=999,1\r\nCONVERT=1,999\r\n");
     },
     typed("M.DAT", "M.DAT", "M.CFG"),
     "Name 99999                   999       Name 99001                    1", 0, "", rows(2),
     User::kSelf, seconds(30)},

    // Names with code page 437 bytes and control bytes: glyphs on screen, raw bytes in the report.
    {"HighBytesShowAsGlyphs",
     [](const ScratchDirectory& w) {
       w.write("C.DAT", control_dat("1", {{"1", "Caf\x82 \xae\xaf"}}));
       w.write("C.CFG", "CONVERT=1,1\r\n");
     },
     typed("C.DAT", "C.DAT", "C.CFG"), "Café «»", 0, "", rows(1, "Caf\x82 \xae\xaf")},
    {"ControlBytesShowAsGlyphs",
     [](const ScratchDirectory& w) {
       w.write("C.DAT", control_dat("1", {{"1", "E\x1bsc\x01\x7f\x10"}}));
       w.write("C.CFG", "CONVERT=1,1\r\n");
     },
     typed("C.DAT", "C.DAT", "C.CFG"), "E←sc☺⌂►", 0, "", rows(1, "E\x1bsc\x01\x7f\x10")},
    {"BellAndBackspaceInAName",
     [](const ScratchDirectory& w) {
       w.write("C.DAT", control_dat("1", {{"1", "Ring\x07\x08"}}));
       w.write("C.CFG", "CONVERT=1,1\r\n");
     },
     typed("C.DAT", "C.DAT", "C.CFG"), "Ring◘", 0, "", rows(1, "Ring\x07\x08")},
    {"FormFeedInANameClearsOnlyTheWindow",
     [](const ScratchDirectory& w) {
       w.write("C.DAT", control_dat("1", {{"1", "Page\x0c"}}));
       w.write("C.CFG", "CONVERT=1,1\r\nCONVERT=1,1\r\n");
     },
     typed("C.DAT", "C.DAT", "C.CFG"), "Host BBS Configured for    : 1 Conferences", 0, "",
     rows(2, "Page\x0c")},

    // Paths that name no regular file are missing: never opened, so nothing waits or reads on;
    // the screen says "not found", the note what stands there instead.
    {"Directory", [](const ScratchDirectory& w) { fs::create_directory(w.path() / "D"); },
     typed("D", "HOST.DAT", "RNET.CFG"), not_found("D"), 1,
     "D: is a directory", absent()},
    {"DevZero", nullptr, typed("LOCAL.DAT", "/dev/zero", "RNET.CFG"), not_found("/dev/zero"), 1,
     "/dev/zero: is not a regular file",
     absent()},
    {"DevNull", nullptr, typed("LOCAL.DAT", "HOST.DAT", "/dev/null"), not_found("/dev/null"), 1,
     "/dev/null: is not a regular file",
     absent()},
    {"UnixSocket", [](const ScratchDirectory& w) { bind_socket(w.path() / "S"); },
     typed("LOCAL.DAT", "S", "RNET.CFG"), not_found("S"), 1,
     "S: is not a regular file", absent()},
    {"SymlinkLoop", [](const ScratchDirectory& w) { fs::create_symlink("LOOP", w.path() / "LOOP"); },
     typed("LOCAL.DAT", "LOOP", "RNET.CFG"), not_found("LOOP"), 1, "LOOP: not found", absent()},
    {"MissingDirectory", nullptr, typed("LOCAL.DAT", "HOST.DAT", "nodir/x.cfg"),
     not_found("nodir/x.cfg"), 1, "nodir/x.cfg: not found", absent()},
    {"MissingOutsideTheCurrentDirectory", nullptr, typed("LOCAL.DAT", "../nope.dat", "RNET.CFG"),
     not_found("../nope.dat"), 1, std::string(kAbove) + "/nope.dat: not found", absent()},
    {"DrivePrefix", nullptr, typed("C:\\control\\control.dat", "HOST.DAT", "RNET.CFG"),
     not_found("C:\\control\\control.dat"), 1,
     "C:\\control\\control.dat: not found: a drive letter names nothing on this system",
     absent()},
    {"DeviceName", nullptr, typed("LOCAL.DAT", "CON:", "RNET.CFG"), not_found("CON:"), 1,
     "CON:: not found",
     absent()},

    // Paths as typed: a field takes 255 characters. Unattended, nobody hears the beep that
    // refuses more, nor one for a character the field cannot take, so such a line ends the run
    // before anything is opened instead of opening what is left of the name.
    {"Path256Characters", nullptr, typed(std::string(256, 'p'), "HOST.DAT", "RNET.CFG"),
     "input line 1: longer than 255 characters", 3,
     "input line 1: longer than 255 characters", absent()},
    {"Path5000Characters", nullptr, typed("LOCAL.DAT", "HOST.DAT", std::string(5000, 'p')),
     "input line 3: longer than 255 characters", 3,
     "input line 3: longer than 255 characters", absent()},
    {"TypedCharacterNotInTheCodePage",
     [](const ScratchDirectory& w) { fs::copy_file(w.path() / "HOST.DAT", w.path() / ".DAT"); },
     typed("LOCAL.DAT", "\u65e5\u672c.DAT", "RNET.CFG"),
     "input line 2: U+65E5 is not in code page 437", 3,
     "input line 2: U+65E5 is not in code page 437", absent()},
    {"TypedMalformedUtf8",
     [](const ScratchDirectory& w) { fs::copy_file(w.path() / "HOST.DAT", w.path() / "CAF.DAT"); },
     typed("LOCAL.DAT", "CAF\xe9.DAT", "RNET.CFG"), "input line 2: byte E9 is not UTF-8", 3,
     "input line 2: byte E9 is not UTF-8",
     absent()},
    {"UntypableLineAfterTheTypedOnesIsNeverRead", nullptr,
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG") + "\xe9" + std::string(300, 'p') + "\n",
     kCompleted, 0, "", rows(kExampleRows)},
    {"Path255CharactersUsedWhole", make_long_path,
     typed(long_path(kLongestField), "HOST.DAT", "RNET.CFG"), kCompleted, 0,
     "", rows(kExampleRows)},
    {"QuotedPathWithBlanksAndComma",
     [](const ScratchDirectory& w) {
       fs::create_directory(w.path() / "my dir");
       fs::copy_file(w.path() / "HOST.DAT", w.path() / "my dir" / "a, b.dat");
     },
     typed("LOCAL.DAT", "\"my dir/a, b.dat\"", "RNET.CFG"), kCompleted, 0, "", rows(kExampleRows)},
    {"QuotedTrailingBlankIsKept", nullptr, typed("LOCAL.DAT", "HOST.DAT", "\"RNET.CFG \""),
     not_found("RNET.CFG "), 1, "\"RNET.CFG \": not found", absent()},
    {"BlanksInsideNeedNoQuotes",
     [](const ScratchDirectory& w) {
       fs::create_directory(w.path() / "my dir");
       fs::copy_file(w.path() / "HOST.DAT", w.path() / "my dir" / "host  list.dat");
     },
     typed("LOCAL.DAT", "  my dir/host  list.dat ", "RNET.CFG"), kCompleted, 0, "",
     rows(kExampleRows)},
    {"LeadingBlanksAreDropped", nullptr, typed("   LOCAL.DAT", "\tHOST.DAT", " RNET.CFG  "),
     kCompleted, 0, "", rows(kExampleRows)},
    {"TypedNulIsNoKey", nullptr, typed(std::string("LOC\0AL.DAT", 10), "HOST.DAT", "RNET.CFG"),
     kCompleted, 0, "", rows(kExampleRows)},
    {"TypedUtf8NameFindsItsFile",
     [](const ScratchDirectory& w) {
       fs::copy_file(w.path() / "HOST.DAT", w.path() / "CAF\u00e9.DAT");
     },
     typed("LOCAL.DAT", "CAF\u00e9.DAT", "RNET.CFG"), kCompleted, 0, "", rows(kExampleRows)},
    {"OnlyBlanks", nullptr, typed("LOCAL.DAT", "     ", "RNET.CFG"), not_found(""), 1,
     "Host Control DAT: no path was given", absent()},

    // Refused by the system.
    {"UnreadableLocal", [](const ScratchDirectory& w) { write_unreadable(w, "U.DAT", "LOCAL.DAT"); },
     typed("U.DAT", "HOST.DAT", "RNET.CFG"), "Path/File access error in module", 2,
     "U.DAT: Permission denied (Path/File access error)", absent(),
     User::kRefused},
    {"UnreadableConfig", [](const ScratchDirectory& w) { write_unreadable(w, "U.CFG", "RNET.CFG"); },
     typed("LOCAL.DAT", "HOST.DAT", "U.CFG"), "Path/File access error in module", 2,
     "U.CFG: Permission denied (Path/File access error)", absent(),
     User::kRefused},

    // The report in the way.
    {"ConfigIsTheReport", write_config_as_report, typed("LOCAL.DAT", "HOST.DAT", "compare.rpt"),
     "File already open in module", 2,
     "compare.rpt: the file is open already, under this or another name (File already open)",
     unchanged()},
    {"ConfigIsTheReportInOtherCase", write_config_as_report,
     typed("LOCAL.DAT", "HOST.DAT", "./COMPARE.RPT"), "File already open in module", 2,
     "compare.rpt: the file is open already, under this or another name (File already open)",
     unchanged()},
    {"ConfigLinksToTheReport",
     [](const ScratchDirectory& w) {
       write_config_as_report(w);
       fs::create_symlink("compare.rpt", w.path() / "L.CFG");
     },
     typed("LOCAL.DAT", "HOST.DAT", "L.CFG"), "File already open in module", 2,
     "compare.rpt: the file is open already, under this or another name (File already open)",
     unchanged()},
    {"ReportLinksToTheConfig",
     [](const ScratchDirectory& w) { fs::create_symlink("RNET.CFG", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "File already open in module", 2,
     "compare.rpt: the file is open already, under this or another name (File already open)",
     unchanged()},
    {"ReportLinksToTheLocalList",
     [](const ScratchDirectory& w) { fs::create_symlink("LOCAL.DAT", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "compare.rpt would overwrite LOCAL.DAT", 2,
     "compare.rpt would overwrite the input LOCAL.DAT",
     unchanged()},
    {"ReportLinksToTheHostListThroughADirectoryLink",
     [](const ScratchDirectory& w) {
       fs::create_directory_symlink(".", w.path() / "here");
       fs::create_symlink("here/HOST.DAT", w.path() / "compare.rpt");
     },
     typed("LOCAL.DAT", "./HOST.DAT", "RNET.CFG"), "compare.rpt would overwrite ./HOST.DAT", 2,
     "compare.rpt would overwrite the input ./HOST.DAT",
     unchanged()},
    {"ReportIsAHardLinkToTheLocalList",
     [](const ScratchDirectory& w) { fs::create_hard_link(w.path() / "LOCAL.DAT", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "compare.rpt would overwrite LOCAL.DAT", 2,
     "compare.rpt would overwrite the input LOCAL.DAT",
     unchanged()},
    {"ReportIsAHardLinkToTheHostList",
     [](const ScratchDirectory& w) { fs::create_hard_link(w.path() / "HOST.DAT", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "compare.rpt would overwrite HOST.DAT", 2,
     "compare.rpt would overwrite the input HOST.DAT",
     unchanged()},
    {"ReportIsAHardLinkToTheConfig",
     [](const ScratchDirectory& w) { fs::create_hard_link(w.path() / "RNET.CFG", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "File already open in module", 2,
     "compare.rpt: the file is open already, under this or another name (File already open)",
     unchanged()},
    {"LocalListNamedCompareRpt",
     [](const ScratchDirectory& w) { fs::rename(w.path() / "LOCAL.DAT", w.path() / "COMPARE.RPT"); },
     typed("COMPARE.RPT", "HOST.DAT", "RNET.CFG"), "compare.rpt would overwrite COMPARE.RPT", 2,
     "the report would overwrite the input COMPARE.RPT",
     unchanged()},
    {"HostListNamedTheReport",
     [](const ScratchDirectory& w) { fs::rename(w.path() / "HOST.DAT", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "compare.rpt", "RNET.CFG"), "compare.rpt would overwrite compare.rpt", 2,
     "the report would overwrite the input compare.rpt",
     unchanged()},
    {"ReportLinksToATerminal", link_report_to_a_terminal, typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"),
     "compare.rpt is a terminal", 2,
     "compare.rpt: a terminal, which would take the bytes written as commands (compare.rpt is a "
     "terminal)",
     unchanged()},
    {"ReportIsAForeignLinkInAStickyDirectory", plant_foreign_link,
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"),
     "compare.rpt follows another user's link in a sticky directory", 2,
     "compare.rpt: a symbolic link that another user owns in a sticky, world-writable directory "
     "(compare.rpt follows another user's link in a sticky directory)",
     unchanged(), User::kRoot},
    {"ReportIsAForeignLinkToAnInputInAStickyDirectory",
     [](const ScratchDirectory& w) {
       plant_foreign_link(w);
       fs::remove(w.path() / "compare.rpt");
       fs::create_symlink("LOCAL.DAT", w.path() / "compare.rpt");
       ASSERT_EQ(::lchown((w.path() / "compare.rpt").c_str(), 65534, 65534), 0);
     },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"),
     "compare.rpt follows another user's link in a sticky directory", 2,
     "compare.rpt: a symbolic link that another user owns in a sticky, world-writable directory "
     "(compare.rpt follows another user's link in a sticky directory)",
     unchanged(), User::kRoot},
    {"ReportOnDevNullIsWritten",
     [](const ScratchDirectory& w) { fs::create_symlink("/dev/null", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), kCompleted, 0, "", unchanged()},

    // The medium fills up: the report keeps its heading and whole rows, the inputs stay as
    // they were.
    {"DiskFullOnATinyFileSystem", write_big_config,
     typed("../LOCAL.DAT", "../HOST.DAT", "../BIG.CFG"), "Disk full in module", 2,
     "compare.rpt: No space left on device (Disk full)",
     whole_rows(1, kSysopsRow), User::kSelf, seconds(30), Medium::kTinyFileSystem},
    {"FileSizeLimitReached", write_big_config, typed("LOCAL.DAT", "HOST.DAT", "BIG.CFG"),
     " in module ", 2,
     "compare.rpt: File too large (Disk full)", whole_rows(1, kSysopsRow), User::kSelf, seconds(30),
     Medium::kFileSizeLimit},

    {"ReportIsADirectory",
     [](const ScratchDirectory& w) { fs::create_directory(w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "Path/File access error in module", 2,
     "compare.rpt: Is a directory (Path/File access error)",
     unchanged()},
    {"ReportIsAFifoWithoutReader",
     [](const ScratchDirectory& w) { ::mkfifo((w.path() / "compare.rpt").c_str(), 0644); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "Device unavailable in module", 2,
     "compare.rpt: No such device or address (Device unavailable)", unchanged()},
    {"ReportOnAFullDevice",
     [](const ScratchDirectory& w) { fs::create_symlink("/dev/full", w.path() / "compare.rpt"); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "Disk full in module", 2,
     "compare.rpt: No space left on device (Disk full)", unchanged()},
    {"ReportInAReadOnlyDirectory",
     [](const ScratchDirectory& w) { fs::permissions(w.path(), kReadOnlyDirectory); },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "Path/File access error in module", 2,
     "compare.rpt: Permission denied (Path/File access error)", absent(),
     User::kRefused},
    {"ReadOnlyReportIsKept",
     [](const ScratchDirectory& w) {
       w.write("compare.rpt", "an older report\r\n");
       fs::permissions(w.path() / "compare.rpt", kReadOnlyFile);
     },
     typed("LOCAL.DAT", "HOST.DAT", "RNET.CFG"), "Path/File access error in module", 2,
     "compare.rpt: Permission denied (Path/File access error)",
     unchanged(), User::kRefused},
};
// clang-format on

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expect_report(const ReportAfter& expected, const std::string& before, const fs::path& path) {
  const std::string after = describe(path);
  switch (expected.kind) {
    case ReportAfter::kAbsent:
      EXPECT_EQ(after, "") << "compare.rpt should not exist";
      return;
    case ReportAfter::kUnchanged:
      EXPECT_EQ(after, before) << "compare.rpt changed";
      return;
    case ReportAfter::kHeadingOnly:
    case ReportAfter::kRows:
    case ReportAfter::kWholeRows:
      break;
  }
  ASSERT_TRUE(after.starts_with("file ")) << after;
  const std::string report = read_file(path);
  ASSERT_TRUE(report.starts_with(report_heading())) << report.substr(0, 300);
  const std::string body = report.substr(report_heading().size());
  EXPECT_TRUE(body.empty() || body.ends_with("\r\n"));
  std::size_t row_count = 0;
  for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at + 2))
    ++row_count;
  if (expected.kind == ReportAfter::kWholeRows) {
    EXPECT_GE(row_count, static_cast<std::size_t>(expected.rows));
    EXPECT_EQ(body, many_lines(expected.holds + "\r\n", static_cast<int>(row_count)));
    return;
  }
  EXPECT_EQ(row_count,
            static_cast<std::size_t>(expected.kind == ReportAfter::kRows ? expected.rows : 0));
  if (!expected.holds.empty()) {
    EXPECT_NE(body.find(expected.holds), std::string::npos) << body;
  }
}

// One run of a case: a work directory of its own set up as the case says, what stood there
// before, and what the program did in it.
struct CaseRun {
  ScratchDirectory work;
  fs::path run_directory;
  std::optional<TinyMount> tiny;  // unmounted before the work directory goes
  std::map<std::string, std::string> inputs_before;
  std::string report_before;
  ProgramResult result;
  fs::path report() const { return run_directory / "compare.rpt"; }
};

enum class Program { kUnderTest, kNative };

// Sets up `run` for the case and runs the program in it. Skips the test when the case's medium
// cannot be had here.
void run_case(const BadInputCase& c, const std::vector<std::string>& launcher, Program program,
              CaseRun& run) {
  copy_examples(run.work);
  if (c.prepare) c.prepare(run.work);
  if (c.user == User::kRefused) open_up_for_others(run.work.path());
  run.run_directory = run.work.path();
  if (c.medium == Medium::kTinyFileSystem) {
    run.run_directory /= kTinyDirectory;
    run.tiny.emplace(run.run_directory);
    if (!run.tiny->mounted())
      GTEST_SKIP() << "cannot mount a 16 KiB tmpfs here: " << run.tiny->error();
  }
  run.inputs_before = input_files(run.work.path());
  run.report_before = describe(run.report());
  run.result = program == Program::kNative
                   ? run_native_program(run.run_directory, {}, c.typed, c.limit, launcher)
                   : run_program(run.run_directory, {}, c.typed, c.limit, launcher);
}

class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, EndsWithItsMessageStatusAndReportLeavingTheInputsAlone) {
  const BadInputCase& c = GetParam();
  std::vector<std::string> launcher;
  if (c.user == User::kRefused) {
    const std::optional<std::vector<std::string>> refused = refused_user_launcher();
    // CI runs as root, where setpriv can always become nobody: a skip there would hide a fault.
    if (!refused && std::getenv("CI") != nullptr) FAIL() << "CI is set and cannot run as nobody";
    if (!refused) GTEST_SKIP() << "cannot run as a user whom permissions refuse";
    launcher = *refused;
  }
  if (c.user == User::kRoot && ::geteuid() != 0) {
    // CI runs as root: there the case must run.
    if (std::getenv("CI") != nullptr) FAIL() << "CI is set and the case needs root";
    GTEST_SKIP() << "only root can plant a file owned by another user";
  }
  if (c.medium == Medium::kFileSizeLimit) launcher = kFileSizeLimitLauncher;
  CaseRun run;
  run_case(c, launcher, Program::kUnderTest, run);
  if (IsSkipped()) return;
  const ProgramResult& result = run.result;

  EXPECT_EQ(result.signal_number, 0);
  EXPECT_EQ(result.exit_status, c.exit_status) << result.out << result.err;
  std::string note = c.note;
  if (const std::size_t above = note.find(kAbove); above != std::string::npos) {
    note.replace(above, kAbove.size(), fs::canonical(run.run_directory.parent_path()).string());
  }
  EXPECT_EQ(result.err, note.empty() ? "" : "zambro: " + note + "\n");
  const std::vector<std::string> lines = lines_of(result.out);
  EXPECT_EQ(lines.size(), 25u);
  std::string joined;
  for (const std::string& line : lines) joined += line;
  EXPECT_NE(joined.find(c.screen_text), std::string::npos) << "missing: " << c.screen_text << "\n"
                                                           << result.out;
  const auto is_raw_control = [](char byte) {
    return static_cast<unsigned char>(byte) < 0x20 && byte != '\n';
  };
  EXPECT_EQ(std::count_if(result.out.begin(), result.out.end(), is_raw_control), 0)
      << "raw control bytes in the dump";
  expect_report(c.report, run.report_before, run.report());
  EXPECT_EQ(input_files(run.work.path()), run.inputs_before) << "an input file changed";

  if (testing_another_build()) {
    // A build for another machine writes what the native program writes, byte for byte.
    CaseRun native;
    run_case(c, launcher, Program::kNative, native);
    EXPECT_EQ(result.out, native.result.out);
    EXPECT_EQ(describe(run.report()), describe(native.report()));
    EXPECT_EQ(result.exit_status, native.result.exit_status);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadInputCase>& test) {
                           return test.param.name;
                         });

}  // namespace
}  // namespace zambro::e2e
