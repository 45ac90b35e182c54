#pragma once
// A temporary folder for one test, removed with everything in it when the test ends.
#include <filesystem>
#include <string>

#include "support/Utf8Path.h"

namespace fendrel::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    /// path() and name joined as the program joins them on this system (see Native).
    std::string operator/(const std::string& name) const;

private:
    std::string path_;
};

/// A local path written the tests' way, with "/" between names, as the program writes it on
/// this system: a Windows program separates with "\\". Expectations of the paths in log lines
/// go through it.
std::string Native(std::string path);

/// The name of a folder entry as UTF-8, as the program names files on every system (a Windows
/// path's narrow form would be in the ANSI code page instead).
std::string EntryName(const std::filesystem::directory_entry& entry);

/// Writes a file with the given bytes, creating the parent folders.
void WriteFile(const std::string& path, const std::string& bytes);
/// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace fendrel::test
