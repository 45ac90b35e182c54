/*
 * Maps UTF-8 paths below the home folder to their GBK spelling on disk and reads, writes and lists
 * files there. Each method goes through DiskPath, and every path handed to std::filesystem goes
 * through U8Path so its bytes pass unchanged.
 */
#include "support/RemoteTree.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "support/TempDir.h"
#include "support/RealFtpServer.h"

namespace fendrel::test {

std::string RemoteTree::DiskPath(std::string_view utf8Path) const {
    if (utf8Path.empty()) return home_;
    std::string onDisk = RealFtpServer::DiskName(utf8Path);
    // Since an empty path returned early, an empty result here can only mean the name has no GBK
    // form.
    if (onDisk.empty()) throw std::invalid_argument("no GBK form: " + std::string(utf8Path));
    // "/" is the same byte in both encodings and never the second byte of a GBK character.
    return home_ + "/" + onDisk;
}

void RemoteTree::Put(std::string_view utf8Path, const std::string& bytes) const { WriteFile(DiskPath(utf8Path), bytes); }

void RemoteTree::MakeFolder(std::string_view utf8Path) const { std::filesystem::create_directories(U8Path(DiskPath(utf8Path))); }

std::optional<std::string> RemoteTree::Get(std::string_view utf8Path) const {
    const std::string path = DiskPath(utf8Path);
    if (!std::filesystem::is_regular_file(U8Path(path))) return std::nullopt;
    return ReadFile(path);
}

bool RemoteTree::Exists(std::string_view utf8Path) const { return std::filesystem::exists(U8Path(DiskPath(utf8Path))); }

std::vector<std::string> RemoteTree::Names(std::string_view utf8Folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    // Through ec, a missing or unreadable folder yields an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(U8Path(DiskPath(utf8Folder)), ec)) {
        const std::filesystem::path name = entry.path().filename();
        // Names that are not GBK are still listed, behind a '?'.
        names.push_back(RealFtpServer::NameOnDisk(name).value_or("?" + U8String(name)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fendrel::test
