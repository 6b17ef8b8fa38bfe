// For tests: runs an operation and hands back the Fault it raised, if any, so a test can check
// the message text and the location the operator would see.
#pragma once

#include <optional>

#include "text/fault.h"

namespace zambro {

template <typename Operation>
std::optional<Fault> fault_raised_by(Operation&& operation) {
  try {
    operation();
  } catch (const Fault& fault) {
    return fault;
  }
  return std::nullopt;
}

}  // namespace zambro
