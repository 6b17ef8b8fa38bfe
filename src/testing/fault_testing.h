// For tests: runs an operation and hands back the Fault it raised, if any, so a test can check
// the message text and the location the operator would see.
#pragma once

#include <optional>
#include <string>
#include <utility>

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

// The message of the fault that `operation` raises, or "" when it raises none.
template <typename Operation>
std::string fault_message_of(Operation&& operation) {
  const std::optional<Fault> fault = fault_raised_by(std::forward<Operation>(operation));
  return fault ? std::string(fault->message()) : std::string();
}

}  // namespace zambro
