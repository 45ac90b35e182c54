#include "ops/common/ProgressObserver.h"

namespace fendrel::ops {
namespace {

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ProgressObserver::ProgressObserver(RunContext& run, Now now) : run_(run), now_(std::move(now)) {}

void ProgressObserver::BeginFile(const std::string& path, std::int64_t total) {
    progress_.name = BaseName(path);
    progress_.total = total;
    progress_.done = 0;
    progress_.bytesPerSecond = 0;
    fileStart_ = now_();
    active_ = true;
}

void ProgressObserver::OnPreReceiveFile(const std::string& remotePath, const std::string&, std::int64_t remoteSize) {
    // The client hands 0 when the server did not answer SIZE; an empty file is done at once
    // and shows nothing anyway.
    BeginFile(remotePath, remoteSize > 0 ? remoteSize : -1);
}

void ProgressObserver::OnPreSendFile(const std::string& streamName, const std::string&, std::int64_t localSize) {
    // The local name: the remote one is often a temporary name.
    BeginFile(streamName, localSize);
}

void ProgressObserver::OnTransferProgress(std::int64_t bytesSoFar) {
    // Listings move bytes too; only files are shown.
    if (!active_) return;
    const Clock::time_point now = now_();
    if (reported_ && now - lastReport_ < kProgressInterval) return;
    progress_.done = bytesSoFar;
    const double seconds = std::chrono::duration<double>(now - fileStart_).count();
    progress_.bytesPerSecond = seconds > 0 ? static_cast<double>(bytesSoFar) / seconds : 0;
    lastReport_ = now;
    reported_ = true;
    run_.ReportProgress(progress_);
}

}  // namespace fendrel::ops
