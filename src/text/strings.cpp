#include "text/strings.h"

#include <algorithm>

#include "text/byte_string.h"
#include "text/fault.h"
#include "text/fault_sites.h"
#include "text/out_of_memory.h"

namespace zambro {
namespace {

[[noreturn]] void fault_illegal_call(FaultLocation site) {
  throw Fault(fault_text::kIllegalFunctionCall, site);
}

// Every string an operation builds passes here first, so none can outgrow the limit.
void require_string_length(std::size_t n) {
  if (n > kMaxStringLength) fault_illegal_call(text_fault_site::kStringLength);
}

// An empty string that can take capacity bytes without allocating again, so each operation
// allocates at most once and in one place that turns exhausted memory into the fault.
std::string string_with_capacity(std::size_t capacity) {
  require_string_length(capacity);
  return converting_out_of_memory([capacity] {
    std::string result;
    result.reserve(capacity);
    return result;
  });
}

std::string copy_of(std::string_view s) {
  std::string result = string_with_capacity(s.size());
  result.append(s);
  return result;
}

constexpr bool is_blank(char c) {
  return c == ' ';
}

}  // namespace

std::string concatenate(std::string_view a, std::string_view b) {
  // Compared one side at a time so that the sum cannot wrap around.
  if (a.size() > kMaxStringLength || b.size() > kMaxStringLength - a.size()) {
    fault_illegal_call(text_fault_site::kConcatenate);
  }
  std::string result = string_with_capacity(a.size() + b.size());
  result.append(a);
  result.append(b);
  return result;
}

std::string pad(std::string_view s, int width) {
  if (width < 0 || static_cast<std::size_t>(width) < s.size()) {
    fault_illegal_call(text_fault_site::kPad);
  }
  const auto total = static_cast<std::size_t>(width);
  if (total > kMaxStringLength) fault_illegal_call(text_fault_site::kPad);
  std::string result = string_with_capacity(total);
  result.append(s);
  result.append(total - s.size(), ' ');
  return result;
}

std::string fill(int n, std::uint8_t v) {
  if (n < 0 || static_cast<std::size_t>(n) > kMaxStringLength) {
    fault_illegal_call(text_fault_site::kFill);
  }
  const auto count = static_cast<std::size_t>(n);
  std::string result = string_with_capacity(count);
  result.append(count, static_cast<char>(v));
  return result;
}

std::string upper_case(std::string_view s) {
  std::string result = copy_of(s);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return result;
}

std::string trim_right(std::string_view s) {
  const auto last = std::find_if_not(s.rbegin(), s.rend(), is_blank);
  return copy_of(s.substr(0, static_cast<std::size_t>(s.rend() - last)));
}

}  // namespace zambro
