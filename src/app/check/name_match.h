// How the check compares the two names of a pairing. Both are taken without their leading and
// trailing blanks (20h) and without regard to the case of the ASCII letters; bytes above 7Fh
// must match exactly. Mail doors cut names to 10 to 13 characters, so a name of 10 characters or
// more that is the other cut short is told apart from a name that differs. A shorter one is no
// door's cut ("DOS" for "DOS Help", "X" for "Xenix"): those names differ, and so does an empty
// name, which says nothing about the other.
#pragma once

#include <cstddef>
#include <string_view>

namespace zambro {

// The fewest characters a door leaves of a name it cuts.
inline constexpr std::size_t kShortestCut = 10;

enum class NameMatch {
  kSame,
  kLocalCut,  // the local name is the host name cut short
  kHostCut,   // the host name is the local name cut short
  kDiffer,
};

NameMatch match_names(std::string_view local, std::string_view host);

}  // namespace zambro
