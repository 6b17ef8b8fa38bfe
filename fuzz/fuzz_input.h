// Reads the decisions of a fuzz run out of its input bytes, front to back. Once the bytes are
// used up every answer is zero, so a target never has to check the length itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zambro {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }

  std::uint8_t byte() {
    if (bytes_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }

  // A value from `low` to `high`. REQUIRES: low <= high
  int in_range(int low, int high) {
    const auto span = static_cast<unsigned>(high - low) + 1;
    unsigned raw = byte();
    if (span > 256) raw = raw << 8 | byte();  // the first byte is the high one
    return low + static_cast<int>(raw % span);
  }

  // Any int, but small ones most of the time, since those reach the interesting paths.
  int any_int() {
    const std::uint8_t selector = byte();
    if (selector < 0xF0) return static_cast<int>(selector) - 40;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw = raw << 8 | byte();
    int value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }

  // Up to `count` bytes, fewer at the end of the input.
  std::string_view take(std::size_t count) {
    const std::string_view taken = bytes_.substr(0, count);
    bytes_.remove_prefix(taken.size());
    return taken;
  }

  std::string_view rest() { return take(bytes_.size()); }

 private:
  std::string_view bytes_;
};

}  // namespace zambro
