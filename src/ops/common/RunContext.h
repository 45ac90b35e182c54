#pragma once
// What a running operation talks to besides its log: the status field, the files it fetched,
// its counts, and the request to stop. The window hands one to every run; tests record it.
#include <stop_token>
#include <string>
#include <string_view>

#include "ops/common/OperationContext.h"
#include "ops/common/TransferProgress.h"

namespace fendrel::ops {

/// How a run ended, as the window and the headless host read it.
enum class Outcome {
    Ran,      ///< the work ran and reported no failure
    Failed,   ///< the work ran and reported at least one failure
    Refused,  ///< not run: not permitted, parameters invalid, or the work is not in this build
    Stopped,  ///< asked to stop before it was done
};

/// The figures of a run that copies or transfers files, for hosts that summarise runs.
struct RunCounts {
    int succeeded = 0;
    int failed = 0;
    int skipped = 0;
};

class RunContext : public ILogSink {
public:
    /// Sets the status field 1021 ("启动", "在线", "离线", "检查", "更新").
    virtual void SetStatus(std::string_view text) = 0;
    /// Appends `line` to the activity log; selecting that line later opens `path`.
    virtual void ReportFetchedFile(std::string_view line, const std::string& path) = 0;
    virtual void ReportCounts(const RunCounts& counts) = 0;
    /// Shows item `item` of the file-type box 1001 (0 PDF, 1 DXF, 2 ZIP): a run that uses
    /// another file type than the one chosen says so where the user chose it. A host without
    /// the box has nothing to show.
    virtual void SetFileType(int /*item*/) {}
    /// How far the running transfer has come. Called on the transfer's own thread, a few
    /// times a second at most; it must return at once (the window is told later, through its
    /// queue), so progress never slows a transfer. A host without a place to show it ignores it.
    virtual void ReportProgress(const TransferProgress& /*progress*/) {}
    /// Set when the window closes or the host asks the run to stop. Check it between files;
    /// a running transfer is aborted through the FTP client (see RunFtpClient).
    virtual std::stop_token StopToken() const = 0;

    bool StopRequested() const { return StopToken().stop_requested(); }
};

/// The line a run writes when it gives up because it was asked to stop.
inline constexpr std::string_view kStoppedLine = "★★★操作已停止";

/// Writes the start banner now and the end banner when the scope ends, on every path.
class RunBanners {
public:
    explicit RunBanners(ILogSink& log) : log_(log) { log_.WriteStartBanner(); }
    ~RunBanners() { log_.WriteEndBanner(); }
    RunBanners(const RunBanners&) = delete;
    RunBanners& operator=(const RunBanners&) = delete;

private:
    ILogSink& log_;
};

/// Writes kStoppedLine and returns true when the run has been asked to stop.
bool StoppedHere(RunContext& run);

}  // namespace fendrel::ops
