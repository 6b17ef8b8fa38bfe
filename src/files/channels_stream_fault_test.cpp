// Faults of the medium that a real disk will not produce on demand: a failing read, write or
// close. They must reach the caller, and the file concerned must be closed before they do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/channels.h"
#include "text/fault.h"

namespace zambro {
namespace {

const Fault kMediumFault(fault_text::kDeviceIoError, {fault_segment::kHost, 1});

struct StreamLog {
  bool released = false;  // closed or destroyed
};

class FailingInput : public InputStream {
 public:
  explicit FailingInput(StreamLog& log) : log_(log) {}
  ~FailingInput() override { log_.released = true; }
  std::size_t read(char*, std::size_t) override { throw kMediumFault; }
  FileIdentity identity() const override { return {1, 1}; }
  void close() override { log_.released = true; }

 private:
  StreamLog& log_;
};

class FailingOutput : public OutputStream {
 public:
  FailingOutput(StreamLog& log, bool fail_write) : log_(log), fail_write_(fail_write) {}
  ~FailingOutput() override { log_.released = true; }
  std::size_t write(const char*, std::size_t size) override {
    if (fail_write_) throw kMediumFault;
    return size;
  }
  void truncate() override {}
  FileIdentity identity() const override { return {1, 2}; }
  void close() override {
    log_.released = true;
    throw kMediumFault;
  }

 private:
  StreamLog& log_;
  bool fail_write_;
};

class FailingMedium : public FileSystem {
 public:
  FileKind kind(const std::string&) override { return FileKind::kRegular; }
  std::optional<FileIdentity> identity(const std::string&) override { return std::nullopt; }
  std::vector<std::string> list_directory(const std::string&) override { return {}; }
  std::string native_name(std::string_view bytes) override { return std::string(bytes); }
  std::unique_ptr<InputStream> open_for_reading(const std::string&) override {
    return std::make_unique<FailingInput>(log);
  }
  std::unique_ptr<OutputStream> open_for_writing(const std::string& path) override {
    return std::make_unique<FailingOutput>(log, path == "write.fails");
  }

  StreamLog log;
};

std::string_view fault_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.message() == kMediumFault.message() ? "medium" : "other";
  }
  return "none";
}

TEST(ChannelsStreamFault, AFailedReadClosesTheFileAndFreesTheChannel) {
  for (const bool by_end_test : {false, true}) {
    FailingMedium medium;
    Channels channels(medium);
    channels.open_for_reading("a", 1);
    EXPECT_EQ(fault_of([&] {
                if (by_end_test)
                  channels.end_of_file(1);
                else
                  channels.read_line(1);
              }),
              "medium");
    EXPECT_TRUE(medium.log.released);
    channels.open_for_reading("a", 1);  // free again
  }
}

TEST(ChannelsStreamFault, AFailedWriteOutClosesTheFileAndFreesTheChannel) {
  FailingMedium medium;
  Channels channels(medium);
  channels.open_for_writing("write.fails", 3);
  channels.write_item(3, "buffered");
  EXPECT_EQ(fault_of([&] { channels.close(3); }), "medium");
  EXPECT_TRUE(medium.log.released);
  EXPECT_EQ(fault_of([&] { channels.end_line(3); }), "other");
}

TEST(ChannelsStreamFault, AFailedCloseStillFreesTheChannel) {
  FailingMedium medium;
  Channels channels(medium);
  channels.open_for_writing("close.fails", 3);
  EXPECT_EQ(fault_of([&] { channels.close(3); }), "medium");
  channels.open_for_writing("close.fails", 3);
}

TEST(ChannelsStreamFault, TheDestructorSwallowsAFailedClose) {
  FailingMedium medium;
  {
    Channels channels(medium);
    channels.open_for_writing("close.fails", 3);
  }
  EXPECT_TRUE(medium.log.released);
}

}  // namespace
}  // namespace zambro
