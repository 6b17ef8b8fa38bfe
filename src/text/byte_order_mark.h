// The byte-order mark that may open a stream of text, and what it says of the stream's encoding.
// Windows tools open what they write with one: Notepad and PowerShell write UTF-8 after EF BB
// BF, and PowerShell 5.1's `>` writes UTF-16, little-endian, after FF FE. A stream without a
// mark is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zambro {

enum class TextEncoding { kUtf8, kUtf16LittleEndian, kUtf16BigEndian };

struct ByteOrderMark {
  TextEncoding encoding = TextEncoding::kUtf8;
  std::size_t length = 0;  // of the mark; 0 for a stream without one
};

// What `start`, the first bytes of a stream, opens with. nullopt while more bytes may come and
// `start` is too short to tell: it is the beginning of a mark (EF, EF BB, FF, FE), or empty.
constexpr std::optional<ByteOrderMark> byte_order_mark(std::string_view start, bool more_may_come) {
  struct Mark {
    std::string_view bytes;
    TextEncoding encoding;
  };
  constexpr Mark kMarks[] = {{"\xEF\xBB\xBF", TextEncoding::kUtf8},
                             {"\xFF\xFE", TextEncoding::kUtf16LittleEndian},
                             {"\xFE\xFF", TextEncoding::kUtf16BigEndian}};
  for (const Mark& mark : kMarks) {
    if (start.starts_with(mark.bytes)) return ByteOrderMark{mark.encoding, mark.bytes.size()};
    if (more_may_come && mark.bytes.starts_with(start)) return std::nullopt;
  }
  return ByteOrderMark{};
}

}  // namespace zambro
