/*
 * Runs shown_path over a table of opened paths, current directories and expected results. The
 * function works on strings alone, so no case needs a file or directory on the host.
 */
#include "files/shown_path.h"

#include <gtest/gtest.h>

#include <string>

namespace zambro {
namespace {

struct ShownCase {
  const char* label;
  std::string opened;
  std::string current_directory;
  std::string shown;
};

// For "../reports/HOST.DAT" in "/bbs/reports", the ".." removes "reports" and leaves "bbs";
// pushing "reports" and "HOST.DAT" then gives three components, the first two equal to the current
// directory's, so "HOST.DAT" remains. "link/../x" comes back whole because "link" lies beyond the
// components that may be climbed out of.
const ShownCase kShownCases[] = {
    {"a relative name stays", "LOCAL.DAT", "/bbs", "LOCAL.DAT"},
    {"into a subdirectory", "sub/LOCAL.DAT", "/bbs", "sub/LOCAL.DAT"},
    {"dot components drop", "./sub/./LOCAL.DAT", "/bbs", "sub/LOCAL.DAT"},
    {"doubled slashes drop", "sub//LOCAL.DAT", "/bbs", "sub/LOCAL.DAT"},
    {"an absolute name inside", "/bbs/rnet/RNET.CFG", "/bbs", "rnet/RNET.CFG"},
    {"an absolute name outside", "/etc/RNET.CFG", "/bbs", "/etc/RNET.CFG"},
    {"a sibling that shares a prefix is outside", "/bbs2/HOST.DAT", "/bbs", "/bbs2/HOST.DAT"},
    {"up and out is absolute", "../HOST.DAT", "/bbs/reports", "/bbs/HOST.DAT"},
    {"up and back in is relative", "../reports/HOST.DAT", "/bbs/reports", "HOST.DAT"},
    {"up beyond the root stays there", "../../../x", "/bbs", "/x"},
    {"the current directory is the root", "/etc/passwd", "/", "etc/passwd"},
    {"a trailing slash on the directory", "/bbs/x", "/bbs/", "x"},
    // The component before ".." may be a link, whose parent is not the one the name spells.
    {"up after a component of its own stays as opened", "link/../x", "/bbs", "link/../x"},
    {"the same in an absolute name", "/bbs/link/../x", "/bbs", "/bbs/link/../x"},
    {"an unknown current directory", "../x", "", "../x"},
    {"an empty name", "", "/bbs", ""},
};

TEST(ShownPath, IsRelativeInsideTheCurrentDirectoryAndAbsoluteOutside) {
  for (const ShownCase& c : kShownCases) {
    // The label tells the cases apart in the output, since a failed EXPECT lets the loop go on.
    EXPECT_EQ(shown_path(c.opened, c.current_directory), c.shown) << c.label;
  }
}

}  // namespace
}  // namespace zambro
