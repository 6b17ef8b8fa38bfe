// The check reads a list that came in a packet again through the packet's CONTROL.DAT: the same
// lines are the same list however the archive now holds them, and a packet changed since the
// run is told as a changed file is, at the first line of its list found changed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/completed_run.h"
#include "testing/control_file_builder.h"
#include "testing/fault_testing.h"
#include "testing/zip_builder.h"
#include "text/fault.h"

namespace zambro {
namespace {

const std::string kLocal =
    ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}}).bytes();
const std::string kHost =
    ControlFileBuilder({{"0", "Main"}, {"101", "Sysops"}, {"102", "Chatter"}}).bytes();
const std::string kConfig = "CONVERT=1,101\r\nCONVERT=2,102\r\nCONVERT=3,103\r\n";

std::string packet_of(const std::string& list) {
  return ZipBuilder().add("MESSAGES.DAT", std::string(500, 'm')).add("CONTROL.DAT", list).bytes();
}

TEST(PacketReading, FindingsNameTheMemberAndAnArchiveMadeAnewIsNoChange) {
  CompletedRun plain({kLocal, kHost, kConfig});
  CompletedRun packet({kLocal, packet_of(kHost), kConfig});
  std::vector<std::string> expected = plain.check_lines();
  for (std::string& line : expected) {
    if (line.starts_with("H.DAT:")) line.insert(5, "(CONTROL.DAT)");
  }
  EXPECT_EQ(packet.check_lines(), expected);
  // Stored now, where the run read it deflated: the same lines.
  packet.files().add_file("H.DAT", ZipBuilder().add("CONTROL.DAT", kHost).stored().bytes());
  EXPECT_EQ(packet.check_lines(), expected);
}

TEST(PacketReading, APacketChangedSinceTheRunIsAChangedFile) {
  struct Case {
    const char* what;
    std::string now;
    const char* member;  // named with the fault: the member the run read
    long line;
  };
  const Case cases[] = {
      {"a conference name",
       packet_of(ControlFileBuilder({{"0", "Main"}, {"101", "Sysops"}, {"102", "Chat"}}).bytes()),
       "CONTROL.DAT", 17},
      {"unpacked in its place", kHost, "CONTROL.DAT", 1},
      {"the list by another name", ZipBuilder().add("control.dat", kHost).bytes(), "CONTROL.DAT",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompletedRun run({kLocal, packet_of(kHost), kConfig});
    run.files().add_file("H.DAT", c.now);
    const std::optional<Fault> fault = fault_raised_by([&] { run.check_lines(); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message(), "the file changed since the run read it");
    EXPECT_EQ(fault->file(), "H.DAT");
    EXPECT_EQ(fault->member(), c.member);
    EXPECT_EQ(fault->line(), c.line);
  }
}

}  // namespace
}  // namespace zambro
