#pragma once
// Files and folders on the disk of a RealFtpServer under their GBK names, as the company's
// servers hold them, so a test can lay out a station before a run and read it back after.
// Paths are UTF-8 and relative to the server's root; each component is written in GBK bytes.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/RealFtpServer.h"

namespace fendrel::test {

/// The path on disk of `utf8Path` under the server's root.
std::string RemoteDiskPath(const RealFtpServer& server, std::string_view utf8Path);

/// Writes a file (creating its folders); `modified` sets its time, for listings that show a
/// year instead of a time.
void PutRemoteFile(const RealFtpServer& server, std::string_view utf8Path, const std::string& bytes,
                   std::optional<std::time_t> modified = std::nullopt);
void MakeRemoteFolder(const RealFtpServer& server, std::string_view utf8Path);

/// The names in a remote folder, back in UTF-8, sorted; empty when the folder does not exist.
std::vector<std::string> RemoteNames(const RealFtpServer& server, std::string_view utf8Folder);
bool RemoteExists(const RealFtpServer& server, std::string_view utf8Path);
std::string ReadRemoteFile(const RealFtpServer& server, std::string_view utf8Path);

}  // namespace fendrel::test
