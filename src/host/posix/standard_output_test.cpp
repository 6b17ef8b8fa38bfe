#include "host/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

namespace zambro {
namespace {

TEST(StandardOutputTest, BytesArriveWhileWritesSucceed) {
  std::array<int, 2> fds{};
  ASSERT_EQ(::pipe(fds.data()), 0);
  StandardOutput out(fds[1]);
  out.write("screen\n");
  out.write("check\n");
  ::close(fds[1]);
  std::string arrived(64, '\0');
  arrived.resize(static_cast<std::size_t>(::read(fds[0], arrived.data(), arrived.size())));
  ::close(fds[0]);
  EXPECT_EQ(arrived, "screen\ncheck\n");
  EXPECT_FALSE(out.failed());
}

TEST(StandardOutputTest, FirstFailureIsKeptWithTheSystemsReason) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  StandardOutput out(full);
  out.write("lost");
  ::close(full);
  ASSERT_TRUE(out.failed());
  EXPECT_EQ(out.failure(), "standard output: No space left on device");
  // The descriptor is gone now, but the writes after a failure are skipped: the reason stays.
  out.write("skipped");
  EXPECT_EQ(out.failure(), "standard output: No space left on device");
}

// A signal that came before the write started, into a pipe nobody reads: the write must still
// look at the run-end check rather than block for ever in write(2). The check stands for the
// signal's flag, already set.
TEST(StandardOutputTest, ARunEndBeforeTheWriteEndsAWriteThatWouldBlock) {
  std::array<int, 2> fds{};
  ASSERT_EQ(::pipe(fds.data()), 0);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  const std::string fill(4096, 'x');
  while (::write(fds[1], fill.data(), fill.size()) > 0) {
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) & ~O_NONBLOCK);
  struct RunEnded {};
  StandardOutput out(fds[1], [] { throw RunEnded{}; });
  EXPECT_THROW(out.write(fill), RunEnded);
  // The descriptor is blocking again, as it was found: it may be the shell's too.
  EXPECT_EQ(::fcntl(fds[1], F_GETFL) & O_NONBLOCK, 0);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(StandardOutputTest, ClosedDescriptorFails) {
  StandardOutput out(-1);
  out.write("x");
  ASSERT_TRUE(out.failed());
  EXPECT_EQ(out.failure(), "standard output: Bad file descriptor");
}

}  // namespace
}  // namespace zambro
