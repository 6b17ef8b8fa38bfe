// The global allocation functions of a test-only build of zambro, which can make one of the
// program's allocations fail, as an exhausted machine would, so that a test can show that every
// allocation's failure ends the run with "Out of memory" and never with an abort.
//
//   ZAMBRO_FAIL_ALLOCATION=N        the Nth allocation (counting from 1) fails: operator new
//                                   throws std::bad_alloc, a nothrow form returns nullptr
//   ZAMBRO_FAIL_ALLOCATIONS_FROM=N  the Nth and every later one fails, as when memory stays short
//   ZAMBRO_ALLOCATION_COUNT=PATH    at the exit, the number of allocations made goes to PATH, so
//                                   that the test knows how far N need go
//
// Every form of operator new and delete is replaced, the nothrow and aligned ones included, all
// on malloc and free, so that every allocation is counted. Nothing here allocates through
// operator new itself.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

struct Plan {
  long fail_at = 0;  // 0: none
  bool fail_after = false;
  const char* count_path = nullptr;
};

long number_in(const char* name) {
  const char* text = std::getenv(name);
  return text == nullptr ? 0 : std::strtol(text, nullptr, 10);
}

std::atomic<long> allocations{0};

const Plan& plan() {
  static const Plan kPlan = [] {
    Plan p;
    if (const long from = number_in("ZAMBRO_FAIL_ALLOCATIONS_FROM"); from > 0) {
      p.fail_at = from;
      p.fail_after = true;
    } else {
      p.fail_at = number_in("ZAMBRO_FAIL_ALLOCATION");
    }
    p.count_path = std::getenv("ZAMBRO_ALLOCATION_COUNT");
    if (p.count_path != nullptr) {
      std::atexit([] {
        const int fd = ::open(plan().count_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
        char text[32];
        const int length = std::snprintf(text, sizeof text, "%ld\n", allocations.load());
        if (length > 0) (void)!::write(fd, text, static_cast<std::size_t>(length));
        ::close(fd);
      });
    }
    return p;
  }();
  return kPlan;
}

// The storage, or nullptr when this allocation is to fail.
void* allocate(std::size_t size, std::size_t alignment) {
  const Plan& p = plan();
  const long number = ++allocations;
  if (p.fail_at > 0 && (number == p.fail_at || (p.fail_after && number > p.fail_at))) {
    return nullptr;
  }
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* storage = nullptr;
  return ::posix_memalign(&storage, alignment, size) == 0 ? storage : nullptr;
}

void* allocate_or_throw(std::size_t size, std::size_t alignment) {
  void* storage = allocate(size, alignment);
  if (storage == nullptr) throw std::bad_alloc();
  return storage;
}

std::size_t alignment_of(std::align_val_t alignment) {
  return static_cast<std::size_t>(alignment);
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate_or_throw(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
  return allocate_or_throw(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(size, alignment_of(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(size, alignment_of(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignment_of(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignment_of(alignment));
}

void operator delete(void* storage) noexcept {
  std::free(storage);
}
void operator delete[](void* storage) noexcept {
  std::free(storage);
}
void operator delete(void* storage, std::size_t) noexcept {
  std::free(storage);
}
void operator delete[](void* storage, std::size_t) noexcept {
  std::free(storage);
}
void operator delete(void* storage, const std::nothrow_t&) noexcept {
  std::free(storage);
}
void operator delete[](void* storage, const std::nothrow_t&) noexcept {
  std::free(storage);
}
void operator delete(void* storage, std::align_val_t) noexcept {
  std::free(storage);
}
void operator delete[](void* storage, std::align_val_t) noexcept {
  std::free(storage);
}
void operator delete(void* storage, std::size_t, std::align_val_t) noexcept {
  std::free(storage);
}
void operator delete[](void* storage, std::size_t, std::align_val_t) noexcept {
  std::free(storage);
}
void operator delete(void* storage, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(storage);
}
void operator delete[](void* storage, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(storage);
}
