/*
 * Makes a uniquely named folder under the system's temporary folder and removes as much of it as
 * it can on destruction. Also holds helpers that write, read and name files, passing UTF-8 paths
 * through U8Path.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/FileSystem.h"
#include "support/Utf8Path.h"

namespace fendrel::test {

TempDir::TempDir() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A random number below 10^12 names the folder; when it already exists, create_directory
        // returns false and another number is tried, up to 100 times before throwing.
        const std::filesystem::path candidate = base / ("fendrel-test-" + std::to_string(random() % 1000000000000ull));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = U8String(candidate);
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

namespace {

// Removes what it can and leaves the rest. Under Wine a test's folder can hold a name that a
// Linux process made and the Windows file calls cannot address ('<' in it); mingw's remove_all
// never returns from such a folder.
void RemoveWhatCanBeRemoved(const std::filesystem::path& folder) {
    std::error_code ec;
    // Iterating with an error code stops at the first failure instead of throwing, so an
    // unreadable folder ends its walk and only the folder's own removal is tried.
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        std::error_code ignored;
        // Links to folders are removed as links and never followed, so nothing outside the test's
        // folder is emptied.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) RemoveWhatCanBeRemoved(entry->path());
        else std::filesystem::remove(entry->path(), ignored);
    }
    std::filesystem::remove(folder, ec);
}

}  // namespace

TempDir::~TempDir() { RemoveWhatCanBeRemoved(U8Path(path_)); }

std::string TempDir::operator/(const std::string& name) const { return Native(path_ + "/" + name); }

std::string Native(std::string path) {
    // With "/" as the platform's separator this changes nothing; otherwise "a/b" takes that
    // separator between the names.
    std::replace(path.begin(), path.end(), '/', platform::kPathSeparator);
    return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path file = U8Path(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(U8Path(path), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string EntryName(const std::filesystem::directory_entry& entry) {
    const std::u8string name = entry.path().filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace fendrel::test
