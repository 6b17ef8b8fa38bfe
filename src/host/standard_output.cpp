/*
 * Passes bytes on until a write fails, then keeps that errno and words it on request.
 */
#include "host/standard_output.h"

#include <cstring>

#include "host/fd_write.h"

namespace zambro {

void StandardOutput::write(std::string_view bytes) {
  if (failed()) return;
  error_ = write_all_or_errno(fd_, bytes, run_end_check_);
}

std::string StandardOutput::failure() const {
  return std::string("standard output: ") + std::strerror(error_);
}

}  // namespace zambro
