// The wildcards of a DOS file name: "*" stands for any run of characters, "?" for exactly one.
// Matching ignores ASCII letter case, as DOS did. Names are native (UTF-8) bytes, so "?" takes a
// whole UTF-8 sequence: a name typed with one code page 437 letter matches it on disk.
#pragma once

#include <string_view>

namespace zambro {

bool has_wildcards(std::string_view pattern);

bool matches_wildcards(std::string_view pattern, std::string_view name);

}  // namespace zambro
