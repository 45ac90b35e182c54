#pragma once
// Which names a file or folder may be given in a local folder. The users' workstations store
// files on NTFS, where some names that other systems take are read as something else: "a:b"
// is the stream "b" of the file "a", "CON.dxf" is the console, a trailing dot or space is
// dropped. The program writes none of them, on any system, so a name from a server or a field
// never lands anywhere but under the name the log shows.
#include <string_view>
#include <system_error>

namespace fendrel::platform {

enum class NameFault {
    None,
    Empty,               ///< no name at all
    DotName,             ///< "." or "..", which name a folder, not an entry of it
    Separator,           ///< "/" or "\", which lead into another folder
    ControlCharacter,    ///< a byte below 0x20
    ReservedCharacter,   ///< one of : < > " | ? *  (":" opens an alternate data stream)
    TrailingDotOrSpace,  ///< dropped by Windows, so the file would get another name
    DeviceName,          ///< CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$, also with an extension
};

/// The first fault of a name for a new entry of a local folder; None when the name is fine.
NameFault CheckStorableName(std::string_view name);

/// CheckStorableName of the path's last part (after the last "/" or "\").
NameFault CheckStorablePath(std::string_view path);

/// The reason for a refused name, as the file calls return it: equivalent to
/// std::errc::invalid_argument, with a message that says which rule the name breaks.
std::error_code MakeErrorCode(NameFault fault);

}  // namespace fendrel::platform
