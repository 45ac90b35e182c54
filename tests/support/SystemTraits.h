#pragma once
// What differs between the systems the suite runs on, for expectations that follow the system
// rather than the program.
#include <cstddef>
#include <string>

namespace fendrel::test {

/// True where the file system takes two names that differ only in case for one (Windows).
bool FileNamesIgnoreCase();

/// Whether a file name may end with a dot: Windows drops the dot, so "odd." is made as "odd".
bool NamesKeepATrailingDot();

/// Whether the tests can make symbolic links, their way to a name that cannot be opened or a
/// second spelling of a folder: not on Windows, where mingw's library does not make them and
/// the system asks for a privilege.
bool CanMakeSymlinks();
inline constexpr const char* kNoSymlinks = "no symbolic links here: mingw's std::filesystem does not make them";

/// Whether the tests can give a file a name whose bytes are not text in the server's GBK: a
/// Windows program names files in Unicode, so under Wine it cannot.
bool CanWriteNonTextNames();
inline constexpr const char* kNoNonTextNames = "a Windows program cannot write a name that is not GBK text";

/// The system's error number of a refused connection, as the socket layer reports it.
int ConnectionRefusedCode();

/// Whether this user may run the file: its run permission on POSIX; on Windows, where a
/// program runs by its name, whether it exists.
bool MayRun(const std::string& path);

/// The process's open files and sockets: its descriptors on POSIX, its handles on Windows.
std::size_t OpenHandles();

}  // namespace fendrel::test
