// Maps a name as the operator types it onto this host's file system.
//
// A name has "\" or "/" between its components and is relative to the current directory unless
// it starts with a separator. A typed name's components are code page 437 and become their native
// bytes (FileSystem::native_name); a name given in native bytes keeps them (see path_name.h). A
// component that does not exist as typed is looked up in its directory without regard to ASCII
// letter case, so a name typed the DOS way finds the file that the BBS software created in any
// case. "." and ".." go to the host unchanged. On a host without drive letters
// (FileSystem::has_drive_letters) a name starting with "X:" names nothing; on one with them the
// drive stays in front of the mapped name, "X:" without a separator after it being the drive's
// current directory.
//
// As in a shell, "~" at the start of a typed name, up to the first separator, is the home directory
// of the user who runs the program (FileSystem::home_directory), and "~user" that of the user so
// named: "~\LOCAL.DAT", "~/bbs/HOST.DAT", "~sysop/RNET.CFG", "~" alone. The home directory is
// the host's path as it stands (only the components typed after it are looked up); a user that
// is not known leaves the name as typed, "~" included. Every caller (the existence probe, the
// opening, the report's refusals) thus sees the same path for the same typed name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "files/path_name.h"

namespace zambro {

// A typed name with its directory mapped and its last component converted but not looked up.
struct NativeName {
  // "" for the current directory, "X:" for a drive's current directory, otherwise ending in "/"
  std::string directory;
  std::string last;

  // The directory as a path the host can list.
  std::string directory_path() const { return directory.empty() ? "." : directory; }
};

// Why a name with a drive prefix names nothing on a host without drive letters, as the notes on
// standard error say it: a name typed on a DOS machine ("C:\BBS\LOCAL.DAT") must be typed anew.
inline constexpr std::string_view kDriveLetterNamesNothing =
    "a drive letter names nothing on this system";

// Maps every component before the last one. nullopt when the name has a drive prefix on a host
// without drive letters.
std::optional<NativeName> map_directory_part(FileSystem& fs, const PathName& name);
inline std::optional<NativeName> map_directory_part(FileSystem& fs, std::string_view typed) {
  return map_directory_part(fs, PathName::typed(typed));
}

// The entry of `directory` (as in NativeName) that `component` names: the component itself when
// it exists, else the first entry in byte order that equals it but for ASCII case, else the
// component unchanged.
std::string look_up_component(FileSystem& fs, const std::string& directory,
                              const std::string& component);

// True when no open could take the name's bytes: a typed name with a byte below 20h, which the
// PC never accepted in a file name, or a NUL in any name, where the host's calls would cut it
// short. A name given in native bytes is the host's own and may hold any other control
// character (a Tab, ESC, a newline) that the host allows.
bool holds_unopenable_byte(const PathName& name);

// The native path of a name that is about to be opened, every component looked up.
// Throws "Bad file name or number" for an empty name, "Bad file name" for an unopenable byte
// (above) or a wildcard ("*", "?") in the last component, and "Path not found" for a drive
// prefix.
std::string native_path_for_opening(FileSystem& fs, const PathName& name);
inline std::string native_path_for_opening(FileSystem& fs, std::string_view typed) {
  return native_path_for_opening(fs, PathName::typed(typed));
}

}  // namespace zambro
