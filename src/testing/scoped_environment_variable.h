// An environment variable set (or unset) for the span of one test, for the host's lookups that
// read it and for the program runs that inherit it. The destructor puts back what was there
// before, set or unset. Tests that use it must not run their cases on several threads at once.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

namespace zambro {

class ScopedEnvironmentVariable {
 public:
  // nullopt unsets the variable.
  ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)) {
    if (const char* const old = ::getenv(name_.c_str())) saved_ = old;
    apply(value);
  }
  ~ScopedEnvironmentVariable() { apply(saved_); }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  void apply(const std::optional<std::string>& value) const {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace zambro
