/*
 * Computes a native path's code page 437 form once, when the path is built.
 */
#include "files/path_name.h"

#include "text/cp437.h"

namespace zambro {

PathName PathName::given(std::string_view native) {
  return {std::string(native), PathBytes::kNative, cp437::from_utf8_shown(native)};
}

}  // namespace zambro
