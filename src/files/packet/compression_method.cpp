/*
 * Turns a ZIP method number into display text by scanning a small constant table from the front,
 * falling back to the number in digits, so that every input yields a non-empty string.
 */
#include "files/packet/compression_method.h"

#include <array>
#include <string_view>

namespace zambro {
namespace {

struct NamedMethod {
  std::uint16_t method;
  std::string_view name;
};

// The methods that the ZIP format assigns, as its writers' users know them.
constexpr std::array kNamedMethods = {
    NamedMethod{1, "Shrink"},
    NamedMethod{2, "Reduce"},
    NamedMethod{3, "Reduce"},
    NamedMethod{4, "Reduce"},
    NamedMethod{5, "Reduce"},
    NamedMethod{6, "Implode"},
    NamedMethod{8, "Deflate"},
    NamedMethod{9, "Deflate64"},
    NamedMethod{10, "PKWARE DCL Implode"},
    NamedMethod{12, "bzip2"},
    NamedMethod{14, "LZMA"},
    NamedMethod{16, "IBM z/OS CMPSC"},
    NamedMethod{18, "IBM TERSE"},
    NamedMethod{19, "IBM LZ77 z"},
    NamedMethod{20, "zstd"},
    NamedMethod{93, "zstd"},
    NamedMethod{94, "MP3"},
    NamedMethod{95, "xz"},
    NamedMethod{96, "JPEG"},
    NamedMethod{97, "WavPack"},
    NamedMethod{98, "PPMd"},
    NamedMethod{99, "AES encryption"},
};

}  // namespace

// Names are not unique: 2 to 5 all give "Reduce", and 20 and 93 both give "zstd", so the number
// cannot be recovered from the text.
std::string compression_method_name(std::uint16_t method) {
  for (const NamedMethod& named : kNamedMethods) {
    if (named.method == method) return std::string(named.name);
  }
  // Method 0 has no row either, so it comes out as "method 0".
  return "method " + std::to_string(method);
}

}  // namespace zambro
