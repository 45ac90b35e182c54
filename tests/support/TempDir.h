#pragma once
// A temporary folder for one test, removed with everything in it when the test ends.
#include <string>

namespace fendrel::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    /// path() + "/" + name
    std::string operator/(const std::string& name) const;

private:
    std::string path_;
};

/// Writes a file with the given bytes, creating the parent folders.
void WriteFile(const std::string& path, const std::string& bytes);
/// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace fendrel::test
