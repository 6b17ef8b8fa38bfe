// Standard output on Windows: the bytes reach a pipe as written, line ends untranslated, and a
// reader that has gone is heard of with the reason a POSIX host gives.
#include "host/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <string>

namespace zambro {
namespace {

struct Pipe {
  HANDLE read_end = nullptr;
  int write_fd = -1;
  Pipe() {
    HANDLE write_end = nullptr;
    if (::CreatePipe(&read_end, &write_end, nullptr, 1 << 16) == 0) return;
    write_fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY);
  }
  ~Pipe() {
    if (write_fd >= 0) ::_close(write_fd);
    if (read_end != nullptr) ::CloseHandle(read_end);
  }
  std::string read_some() const {
    std::string bytes(256, '\0');
    DWORD got = 0;
    ::ReadFile(read_end, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
  }
};

TEST(StandardOutputWin32, BytesArriveAsWritten) {
  Pipe pipe;
  ASSERT_GE(pipe.write_fd, 0);
  StandardOutput out(pipe.write_fd);
  out.write("screen\nrow\r\n");
  EXPECT_FALSE(out.failed());
  EXPECT_EQ(pipe.read_some(), "screen\nrow\r\n");
}

TEST(StandardOutputWin32, AReaderThatHasGoneIsABrokenPipe) {
  Pipe pipe;
  ASSERT_GE(pipe.write_fd, 0);
  ::CloseHandle(pipe.read_end);
  pipe.read_end = nullptr;
  StandardOutput out(pipe.write_fd);
  out.write("lost");
  out.write("skipped");
  ASSERT_TRUE(out.failed());
  EXPECT_EQ(out.failure(), "standard output: Broken pipe");
}

}  // namespace
}  // namespace zambro
