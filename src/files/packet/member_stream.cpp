#include "files/packet/member_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "files/packet/compression_method.h"
#include "files/packet/fault_sites.h"
#include "files/packet/packet_fault.h"
#include "text/fault.h"
#include "text/out_of_memory.h"

namespace zambro {
namespace {

[[noreturn]] void fail_member(FaultLocation site, const ZipEntry& entry, std::string_view why) {
  fail_packet(fault_text::kDeviceIoError, site,
              std::string("the packet is damaged: ").append(entry.name).append(why));
}

// zlib counts its buffers in unsigned ints.
uInt zlib_length(std::size_t length) {
  return static_cast<uInt>(std::min<std::size_t>(length, UINT_MAX));
}

}  // namespace

// zlib's state for a raw deflate stream (a ZIP member carries no zlib header), with the chunk
// of compressed bytes it inflates from.
struct MemberStream::Inflation {
  Inflation() : input(std::make_unique<char[]>(kInputChunk)) {
    const int status = ::inflateInit2(&stream, -MAX_WBITS);
    if (status == Z_MEM_ERROR) fault_out_of_memory();
    if (status != Z_OK) throw std::runtime_error("zlib cannot start inflating");
  }
  ~Inflation() { ::inflateEnd(&stream); }
  Inflation(const Inflation&) = delete;
  Inflation& operator=(const Inflation&) = delete;

  z_stream stream{};
  std::unique_ptr<char[]> input;
};

MemberStream::MemberStream(std::unique_ptr<InputStream> archive, const ZipEntry& entry,
                           std::uint64_t data_offset)
    : archive_(std::move(archive)),
      identity_(archive_->identity()),
      entry_(entry),
      compressed_left_(entry.compressed_size) {
  if (entry_.method == compression_method::kDeflated) inflation_ = std::make_unique<Inflation>();
  archive_->seek(data_offset);
}

MemberStream::~MemberStream() = default;

std::size_t MemberStream::read(char* buffer, std::size_t size) {
  if (failure_) std::rethrow_exception(failure_);
  if (ended_ || size == 0) return 0;
  // For a deflated member one byte more than the entry's size, so that one that inflates longer
  // is found.
  const std::uint64_t left = entry_.size - yielded_;
  try {
    std::size_t count = 0;
    if (inflation_) {
      count = read_inflated(buffer, left < size ? static_cast<std::size_t>(left) + 1 : size);
    } else {
      count = read_stored(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)));
    }
    check(buffer, count);
    return count;
  } catch (...) {
    failure_ = std::current_exception();
    throw;
  }
}

std::size_t MemberStream::read_stored(char* buffer, std::size_t limit) {
  if (limit == 0) return 0;
  const std::size_t count = archive_->read(buffer, limit);
  if (count == 0) fail_cut_short();
  return count;
}

std::size_t MemberStream::read_inflated(char* buffer, std::size_t limit) {
  z_stream& stream = inflation_->stream;
  const uInt room = zlib_length(limit);
  stream.next_out = reinterpret_cast<Bytef*>(buffer);
  stream.avail_out = room;
  // Inflates until something comes out: a block's header alone yields nothing.
  while (stream.avail_out == room) {
    if (stream.avail_in == 0) take_compressed();
    const int status = ::inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      compressed_end_ = true;
      break;
    }
    if (status == Z_OK) continue;
    if (status == Z_MEM_ERROR) fault_out_of_memory();
    if (status == Z_BUF_ERROR && stream.avail_in == 0) {
      fail_member(packet_fault_site::kCompressedData, entry_,
                  " is cut short: its compressed data ends early");
    }
    fail_member(packet_fault_site::kCompressedData, entry_, " does not inflate");
  }
  return room - stream.avail_out;
}

// The next chunk of compressed bytes, none once the entry's compressed size has been read.
void MemberStream::take_compressed() {
  const auto wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(compressed_left_, kInputChunk));
  if (wanted == 0) return;
  const std::size_t count = archive_->read(inflation_->input.get(), wanted);
  if (count == 0) fail_cut_short();
  compressed_left_ -= count;
  inflation_->stream.next_in = reinterpret_cast<Bytef*>(inflation_->input.get());
  inflation_->stream.avail_in = zlib_length(count);
}

// Takes the bytes about to be handed out into the size and the CRC-32, and faults before they
// go out when they break either.
void MemberStream::check(const char* bytes, std::size_t count) {
  crc32_ =
      static_cast<std::uint32_t>(::crc32_z(crc32_, reinterpret_cast<const Bytef*>(bytes), count));
  yielded_ += count;
  if (yielded_ > entry_.size) {
    fail_member(packet_fault_site::kMemberSize, entry_,
                " holds more bytes than its directory says");
  }
  // The bytes of a deflated member may all be there before its compressed data says that it
  // has ended: they are checked when the last one comes.
  if (yielded_ == entry_.size && !crc_checked_) {
    if (crc32_ != entry_.crc32) {
      fail_member(packet_fault_site::kCrc, entry_, " does not match its CRC-32");
    }
    crc_checked_ = true;
  }
  const bool at_end = inflation_ ? compressed_end_ : yielded_ == entry_.size;
  if (at_end && yielded_ < entry_.size) {
    fail_member(packet_fault_site::kMemberSize, entry_,
                " holds fewer bytes than its directory says");
  }
  ended_ = at_end;
}

// The archive's file has shrunk since its directory was read.
void MemberStream::fail_cut_short() const {
  fail_member(packet_fault_site::kCompressedData, entry_, " is cut short by the end of the file");
}

void MemberStream::drain() {
  std::array<char, std::size_t{16} * 1024> scratch;
  while (read(scratch.data(), scratch.size()) != 0) {
  }
}

void MemberStream::close() {
  if (!failure_ && !ended_) drain();
  archive_->close();
}

}  // namespace zambro
