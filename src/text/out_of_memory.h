// Running out of memory ends the run like any other fault, with "Out of memory", instead of
// escaping as std::bad_alloc. Wrap an operation that allocates in converting_out_of_memory; the
// wrapper costs nothing unless the allocation fails.
#pragma once

#include <new>
#include <utility>

#include "text/fault.h"
#include "text/fault_sites.h"

namespace zambro {

[[noreturn]] inline void fault_out_of_memory() {
  throw Fault(fault_text::kOutOfMemory, text_fault_site::kOutOfMemory);
}

// Runs operation() and returns its result; a std::bad_alloc from it becomes the fault.
template <typename Operation>
decltype(auto) converting_out_of_memory(Operation&& operation) {
  try {
    return std::forward<Operation>(operation)();
  } catch (const std::bad_alloc&) {
    fault_out_of_memory();
  }
}

}  // namespace zambro
