// The fields of a ZIP record: unsigned integers of 2, 4 or 8 bytes, least significant byte
// first, whatever the byte order of the machine that reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zambro {

// The `Width`-byte field at `offset` of `record`.
// REQUIRES: offset + Width <= record.size()
template <std::size_t Width>
constexpr std::uint64_t little_endian_field(std::string_view record, std::size_t offset) {
  std::uint64_t value = 0;
  for (std::size_t i = Width; i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(record[offset + i]);
  }
  return value;
}

constexpr std::uint16_t field16(std::string_view record, std::size_t offset) {
  return static_cast<std::uint16_t>(little_endian_field<2>(record, offset));
}
constexpr std::uint32_t field32(std::string_view record, std::size_t offset) {
  return static_cast<std::uint32_t>(little_endian_field<4>(record, offset));
}
constexpr std::uint64_t field64(std::string_view record, std::size_t offset) {
  return little_endian_field<8>(record, offset);
}

}  // namespace zambro
