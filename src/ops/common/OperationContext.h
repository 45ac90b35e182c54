#pragma once
// What an operation gets from the window: a snapshot of the values it reads, taken when it
// starts, and a sink for its log lines. Operations never touch the window model itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/SiteData.h"
#include "ftp/socket/IBlockingSocket.h"
#include "identity/Roster.h"

namespace fendrel::ops {

/// Where an operation writes its lines. On a worker thread each call hands the line to the UI
/// thread and returns once it is appended; on the UI thread it appends at once. A run counts as
/// failed when it says so through MarkFailed (LogFailure does), never because of a line's text.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    /// One line of the activity log (the sink adds the time prefix).
    virtual void AppendLog(std::string_view text) = 0;
    /// One line of the error list.
    virtual void AppendErrorLog(std::string_view text) = 0;
    /// "●<label>←＃＃＃＃＃＃＃＃＃＃＃＃＃＃＃开始" with the label of the running operation.
    virtual void WriteStartBanner() = 0;
    /// The end banner followed by the separator line.
    virtual void WriteEndBanner() = 0;
    /// 40 "※".
    virtual void WriteSeparator() = 0;
    /// The run has failed (it goes on or ends as it sees fit); its outcome will say so.
    virtual void MarkFailed() = 0;
};

/// A failure the user must act on: written to the activity log and, so it is not lost among
/// the run's lines, to the error list as well. The run counts as failed.
void LogFailure(ILogSink& log, std::string_view line);

/// A failure reported in the activity log only. The run counts as failed.
void LogFailureLine(ILogSink& log, std::string_view line);

/// How a run's FTP clients are made.
struct FtpOptions {
    /// Limits every wait for a server.
    std::uint32_t timeoutSeconds = 30;
    /// Makes each client's control socket; empty for the real blocking socket. Tests put a
    /// socket with a failure countdown here.
    std::function<std::unique_ptr<nsSocket::IBlockingSocket>()> makeControlSocket;
};

/// Everything an operation reads from the window, copied when it starts.
struct OperationInputs {
    int operationIndex = -1;
    std::string operationLabel;
    std::string inputFolder;    ///< field 1011
    std::string outputFolder;   ///< field 1012
    std::string code;           ///< field 1007: project number, material code or record ID
    std::string numberList;     ///< field 1008: one number per line, as typed
    std::string countText;      ///< field 1033, as typed
    int fileTypeIndex = 0;      ///< combo box 1001: 0 PDF, 1 DXF, 2 ZIP
    int typeIndex = -1;         ///< type selector 1035, -1 without a selection
    std::string typeText;       ///< the selected item's text of 1035
    int modeIndex = 0;          ///< mode box 1031: 0 full, 1 incremental
    identity::Identity identity;
    std::string cpuId;          ///< trimmed and upper-cased, as the window holds it
    std::string computerName;   ///< trimmed and upper-cased
    app::ServerProfile documentServer;
    app::ServerProfile laserStation;
    std::string updateKey;      ///< the publisher's public key (DER); empty: updates are not signed
    std::string linkExtension;  ///< parameter 3 of the launching link
    std::string linkName;       ///< parameter 4 of the launching link, decoded
    std::string programDirectory;
    std::string mainSettingsPath;
    std::string versionCheckPath;  ///< "FendrelFtp.ini" in the program directory
    bool automaticCheck = true;    ///< the window's automatic-check flag (cleared by operation 7)
    FtpOptions ftp;
};

/// "DXF" for index 1, "ZIP" for index 2, "PDF" for any other.
std::string SelectedFileType(int fileTypeIndex);

}  // namespace fendrel::ops
