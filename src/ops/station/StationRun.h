#pragma once
// What the station operations share: the station folder of a project, the launcher that
// checks rights and parameters, the local files of a folder, and the one line that ends a run
// whose connection is gone.
#include <string>
#include <string_view>
#include <vector>

#include "ftp/ClientObserver.h"
#include "ftp/FTPClient.h"
#include "ops/common/OperationRow.h"
#include "ops/common/RunFtpClient.h"

namespace fendrel::ops::station {

/// The station keeps laser-cutting files only.
inline constexpr std::string_view kFileType = "DXF";

/// "/" + project + "/".
std::string StationFolder(std::string_view project);

/// True when the project number names exactly one folder: the station folder and the local
/// project folder are built from it, so it must not climb out of them or be a wildcard.
bool IsOneFolderName(std::string_view project);

/// A launcher that refuses with "非授权电脑，请与Quenby联系！" unless the workstation's
/// department is `department` or it is the administrator workstation (no test when
/// `department` is empty), runs the parameter check, refuses a project number that is not one
/// folder name when `projectFolder` is set, and otherwise starts `work`.
enum class ProjectFolder { Used, Unused };
Launcher StationLauncher(std::string department, ProjectFolder projectFolder, OperationWork work);

struct LocalFile {
    std::string path;  ///< full path
    std::string name;  ///< bare file name
};

/// Files (no folders) directly inside `folder` whose names match `pattern`, in folder order.
std::vector<LocalFile> LocalFiles(const std::string& folder, const std::string& pattern);

/// Keeps the last error the client reported, so the line of a lost connection can name it.
class LastClientError : public nsFTP::ClientObserver {
public:
    explicit LastClientError(nsFTP::CFTPClient& client) : client_(client) { client_.AttachObserver(this); }
    ~LastClientError() override { client_.DetachObserver(this); }
    LastClientError(const LastClientError&) = delete;
    LastClientError& operator=(const LastClientError&) = delete;

    void OnInternalError(const std::string& message, const std::string&, int) override { message_ = message; }
    /// Errors only: the station's transfers keep the client's fast path.
    bool ReadsTransferBytes() const override { return false; }
    const std::string& Message() const { return message_; }

private:
    nsFTP::CFTPClient& client_;
    std::string message_;
};

/// When the client has lost its connection: writes one failure line naming the client's last
/// error and returns true. Every later command would fail the same way, so the run ends there
/// instead of writing a failure line per remaining file.
bool ConnectionLost(nsFTP::CFTPClient& client, const LastClientError& error, RunContext& run);

/// "  @开始连接...", the logon with the laser-station profile, then "  @登录FTP成功", or the
/// failure line; false when the run cannot go on.
bool LogOnToStation(RunFtpClient& client, const OperationInputs& inputs, RunContext& run);

/// LogOff when still connected.
void LogOffIfConnected(nsFTP::CFTPClient& client);

}  // namespace fendrel::ops::station
