#pragma once
// Turns the FTP client's transfer counts into progress reports of a run, a few a second at most:
// the reports travel to the UI thread, and a transfer must never wait for the window.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "ftp/ClientObserver.h"
#include "ops/common/RunContext.h"
#include "ops/common/TransferProgress.h"

namespace fendrel::ops {

/// Time between two reports at least.
inline constexpr std::chrono::milliseconds kProgressInterval{250};

class ProgressObserver : public nsFTP::ClientObserver {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    /// `now` is the clock (tests pass their own).
    explicit ProgressObserver(RunContext& run, Now now = Clock::now);

    /// The run will move `count` files, and NextFile says when it turns to the next of them:
    /// its transfers are then shown as "k of count". A file the run passes over without a
    /// transfer still counts, so k is the file's place in the run.
    void SetFileCount(int count) {
        progress_.fileCount = count;
        progress_.fileNumber = 0;
    }
    void NextFile() { ++progress_.fileNumber; }

    /// Counts are all it needs: the bytes stay on the system's fast path.
    bool ReadsTransferBytes() const override { return false; }
    void OnPreReceiveFile(const std::string& remotePath, const std::string& streamName,
                          std::int64_t remoteSize) override;
    void OnPreSendFile(const std::string& streamName, const std::string& remotePath, std::int64_t localSize) override;
    void OnPostReceiveFile(const std::string&, const std::string&, std::int64_t) override { active_ = false; }
    void OnPostSendFile(const std::string&, const std::string&, std::int64_t) override { active_ = false; }
    void OnTransferProgress(std::int64_t bytesSoFar) override;

private:
    void BeginFile(const std::string& path, std::int64_t total);

    RunContext& run_;
    Now now_;
    TransferProgress progress_;
    bool active_ = false;
    Clock::time_point fileStart_{};
    Clock::time_point lastReport_{};
    bool reported_ = false;
};

}  // namespace fendrel::ops
