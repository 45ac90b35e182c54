#include "ops/common/WholeDownload.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "ftp/TransferNotification.h"
#include "ops/common/TransferCause.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

namespace fendrel::ops {
namespace {

/// The local end of the download, written through the platform's file, which keeps the first
/// failure with its reason: the run can then say that the disk is full or the folder cannot be
/// written. The file is made by the first bytes (or by Finish for an empty file), so a download
/// the server refuses leaves nothing behind.
class PartialFile : public nsFTP::ITransferNotification {
public:
    explicit PartialFile(std::string path) : path_(std::move(path)) {}

    std::string StreamName() const override { return path_; }
    /// What this download has written: nothing at first, so the client asks for the whole
    /// remote file; after a connection that dropped part-way, the bytes that arrived, so the
    /// client asks for the rest.
    std::int64_t StreamSize() const override { return written_; }
    void SeekTo(std::int64_t) override {}
    bool ConsumeReceived(const unsigned char* buffer, std::size_t count) override {
        if (error_) return false;
        if (!file_.IsOpen()) error_ = file_.Open(path_, platform::OpenMode::Replace);
        if (!error_) error_ = file_.Write(std::string_view(reinterpret_cast<const char*>(buffer), count));
        if (!error_) written_ += static_cast<std::int64_t>(count);
        return !error_;
    }
    bool FillForSend(unsigned char*, std::size_t, std::size_t& count) override {
        count = 0;
        return false;
    }

    /// Makes the file of an empty download and writes what is buffered; the first failure.
    std::error_code Finish() {
        if (!error_ && !file_.IsOpen()) error_ = file_.Open(path_, platform::OpenMode::Replace);
        if (std::error_code closed = file_.Close(); !error_) error_ = closed;
        return error_;
    }
    /// Closes without caring for what is buffered: the file is removed anyway.
    void Abandon() { file_.Close(); }

    const std::error_code& Error() const { return error_; }

private:
    std::string path_;
    platform::File file_;
    std::error_code error_;
    std::int64_t written_ = 0;
};

/// Removes `path` when it exists; the reason when it stays.
std::error_code RemoveIfPresent(const std::string& path) {
    if (!platform::PathExists(path)) return {};
    return platform::DeleteOneFile(path);
}

WholeDownload Failed(std::string cause, bool missingOnServer = false) {
    return {.done = false, .missingOnServer = missingOnServer, .cause = std::move(cause)};
}

/// The transfer into `target`; nullopt when every byte arrived, else the failure.
std::optional<WholeDownload> Transfer(nsFTP::CFTPClient& client, const std::string& remoteName, PartialFile& target) {
    const ClientErrors errors(client);
    if (client.DownloadToStream(remoteName, target, nsFTP::TransferRepresentation::Image())) return std::nullopt;
    target.Abandon();
    // Only the server's own answer to the request counts as "not there"; a reply read before a
    // failure of the client's (a name it could not send, say) answered something else.
    const bool missing = errors.First().empty() && !target.Error() && client.IsConnected() &&
                         client.LastReply().Code() == "550";
    return Failed(TransferCause(client, errors, target.Error()), missing);
}

}  // namespace

WholeDownload DownloadWhole(nsFTP::CFTPClient& client, const std::string& remoteName, const std::string& localPath) {
    if (std::error_code error = RemoveIfPresent(localPath)) return Failed(LocalCause("旧文件无法删除", error));
    const std::string partial = localPath + kPartialSuffix;
    if (std::error_code error = RemoveIfPresent(partial)) return Failed(LocalCause("临时文件无法删除", error));

    PartialFile target(partial);
    std::optional<WholeDownload> failed = Transfer(client, remoteName, target);
    if (!failed) {
        if (std::error_code error = target.Finish())
            failed = Failed(LocalCause("本地文件写入失败", error));
        else if (std::error_code renamed = platform::RenamePath(partial, localPath))
            failed = Failed(LocalCause("临时文件无法改名", renamed));
    }
    if (!failed) return {.done = true};
    platform::DeleteOneFile(partial);
    return *failed;
}

}  // namespace fendrel::ops
