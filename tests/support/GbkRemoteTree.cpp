/*
 * Test helpers that reach a real FTP server's files straight through its disk, turning each UTF-8
 * remote path into on-disk names with RealFtpServer::DiskName and reading names back through
 * NameOnDisk. A file whose name the local system cannot create is stored over FTP instead.
 */
#include "support/GbkRemoteTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "ftp/FTPClient.h"
#include "ftp/socket/BlockingSocket.h"
#include "support/TempDir.h"
#include "text/StringHelpers.h"

namespace fendrel::test {

namespace fs = std::filesystem;

namespace {

// Sends a file to the server as a client would: for names that the test's own system cannot
// make on a disk (a Windows program cannot make '<' or '|'), which the server's system keeps as
// they are, as a real station does.
void StoreOverFtp(const RealFtpServer& server, std::string_view utf8Path, const std::string& bytes) {
    // An upload lands relative to the account's home, so the uploaded path and the disk path agree
    // only when that home is the root.
    if (server.HomeOf("") != server.Root()) {
        ADD_FAILURE() << "a name Windows cannot hold goes to the server over FTP, which needs an account at its root";
        return;
    }
    TempDir scratch;
    const std::string local = scratch / "upload.bin";
    WriteFile(local, bytes);
    nsFTP::CFTPClient client(nsSocket::CreateBlockingSocket(), 5);
    ASSERT_TRUE(client.LogOn(server.Logon())) << "logon to store " << utf8Path;
    EXPECT_EQ(client.UploadFromFile(local, std::string(utf8Path), nsFTP::TransferRepresentation::Image()), 0)
        << "could not store " << utf8Path;
}

}  // namespace

std::string RemoteDiskPath(const RealFtpServer& server, std::string_view utf8Path) {
    std::vector<std::string> parts;
    text::SplitString(utf8Path, parts, "/", 1);
    std::string path = server.Root();
    // Empty parts are skipped, so "/a//b" becomes Root + "/" + DiskName("a") + "/" +
    // DiskName("b").
    for (const std::string& part : parts)
        if (!part.empty()) path += "/" + RealFtpServer::DiskName(part);
    return path;
}

void PutRemoteFile(const RealFtpServer& server, std::string_view utf8Path, const std::string& bytes,
                   std::optional<std::time_t> modified) {
    const std::string path = RemoteDiskPath(server, utf8Path);
    WriteFile(path, bytes);
    // The file is missing after the write when the local system could not make its name; the
    // upload is then the only way to store it, and it cannot set the time.
    if (!fs::exists(U8Path(path))) {
        EXPECT_FALSE(modified) << "a file stored over FTP gets the time it arrived";
        StoreOverFtp(server, utf8Path, bytes);
        return;
    }
    if (modified) {
        // The wanted time becomes an offset from now, added to the file clock's now, because the
        // system clock and the file clock need not share an epoch.
        auto since = std::chrono::system_clock::from_time_t(*modified) - std::chrono::system_clock::now();
        fs::last_write_time(U8Path(path), fs::file_time_type::clock::now() + since);
    }
}

void MakeRemoteFolder(const RealFtpServer& server, std::string_view utf8Path) {
    fs::create_directories(U8Path(RemoteDiskPath(server, utf8Path)));
}

std::vector<std::string> RemoteNames(const RealFtpServer& server, std::string_view utf8Folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error code keeps a missing folder from throwing; the loop then yields no names.
    for (const auto& entry : fs::directory_iterator(U8Path(RemoteDiskPath(server, utf8Folder)), ec)) {
        const fs::path disk = entry.path().filename();
        // A name that does not decode is kept with a "<not GBK> " prefix rather than dropped, and
        // the list is then sorted so disk order does not matter.
        names.push_back(RealFtpServer::NameOnDisk(disk).value_or("<not GBK> " + U8String(disk)));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool RemoteExists(const RealFtpServer& server, std::string_view utf8Path) {
    return fs::exists(U8Path(RemoteDiskPath(server, utf8Path)));
}

std::string ReadRemoteFile(const RealFtpServer& server, std::string_view utf8Path) {
    return ReadFile(RemoteDiskPath(server, utf8Path));
}

}  // namespace fendrel::test
