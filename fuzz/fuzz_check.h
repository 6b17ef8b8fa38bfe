// The fuzz targets' assertion: a violated invariant prints where and what, then aborts, which
// libFuzzer reports as a crash and saves the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)

// For a place the code under test must never reach: prints where and why, then aborts.
#define FUZZ_FAIL(message)                                                              \
  do {                                                                                  \
    std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, message); \
    std::abort();                                                                       \
  } while (false)
