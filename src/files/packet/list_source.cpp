/*
 * Opens a list as the plain file or, when its bytes are a ZIP archive, as the CONTROL.DAT inside
 * it. The opening of the member and its later reads and close run through one wrapper, which marks
 * packet faults as concerning the whole packet and lets others pass unchanged. A plain file gets
 * no such wrapper and an empty member name.
 */
#include "files/packet/list_source.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "files/packet/fault_sites.h"
#include "files/packet/packet.h"
#include "text/fault.h"

namespace zambro {
namespace {

bool is_packet_fault(const Fault& fault) {
  // The location decides, not the segment, which packet faults share with the files layer's own.
  return std::ranges::find(packet_fault_site::kAll, fault.location()) !=
         packet_fault_site::kAll.end();
}

// Runs an operation on the packet; a packet fault it raises concerns the packet as a whole.
template <typename Operation>
auto on_packet(const std::string& packet, Operation operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (Fault& fault) {
    // Caught by reference and rethrown with a bare throw, so the mark stays on the fault that
    // travels on.
    if (is_packet_fault(fault)) fault.concern_whole(packet);
    throw;
  }
}

// A packet's CONTROL.DAT, whose packet faults name the packet alone.
class PacketList final : public InputStream {
 public:
  PacketList(std::unique_ptr<InputStream> member, std::string packet)
      : member_(std::move(member)), packet_(std::move(packet)) {}

  std::size_t read(char* buffer, std::size_t size) override {
    return on_packet(packet_, [&] { return member_->read(buffer, size); });
  }
  FileIdentity identity() const override { return member_->identity(); }
  void close() override {
    // Closing can raise a packet fault too, since a member not read to its end is read on to check
    // its CRC-32.
    on_packet(packet_, [&] { member_->close(); });
  }

 private:
  std::unique_ptr<InputStream> member_;
  std::string packet_;
};

}  // namespace

OpenedInput open_list_source(FileSystem& files, const std::string& native_path) {
  std::unique_ptr<InputStream> file = files.open_for_reading(native_path);
  if (!is_zip_archive(*file)) return {std::move(file), {}};
  std::string member;
  std::unique_ptr<InputStream> control_file =
      on_packet(native_path, [&] { return open_control_file(std::move(file), &member); });
  return {std::make_unique<PacketList>(std::move(control_file), native_path), std::move(member)};
}

}  // namespace zambro
