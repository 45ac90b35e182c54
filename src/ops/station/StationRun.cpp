/*
 * Shared pieces of the station operations: the remote folder of a project number, the test that
 * the number names a single folder, and a launcher that gates work on department, parameter check
 * and that test. It also lists local files and writes the lines around an FTP run. Callers log on
 * with LogOnToStation, end early through ConnectionLost, and finish with LogOffIfConnected.
 */
#include "ops/station/StationRun.h"

#include <utility>

#include <fmt/printf.h>

#include "platform/FileSystem.h"

namespace fendrel::ops::station {

// Example: project "P12" gives "/P12/".
std::string StationFolder(std::string_view project) { return "/" + std::string(project) + "/"; }

bool IsOneFolderName(std::string_view project) {
    if (project.empty() || project == "." || project == "..") return false;
    for (char c : project)
        if (c == '/' || c == '\\' || c == '*' || c == '?' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

Launcher StationLauncher(std::string department, ProjectFolder projectFolder, OperationWork work) {
    // The checks run in order: department, then parameters, then the project name. An empty
    // OperationWork return means nothing starts.
    return [department = std::move(department), projectFolder, work = std::move(work)](ILaunchContext& launch) -> OperationWork {
        if (!department.empty()) {
            const identity::Identity who = launch.Inputs().identity;
            if (who.department != department && !who.administratorWorkstation) {
                launch.Log().AppendLog("非授权电脑，请与Quenby联系！");
                return {};
            }
        }
        if (!launch.CheckParameters()) return {};
        if (projectFolder == ProjectFolder::Used && !IsOneFolderName(launch.Inputs().code)) {
            launch.Log().AppendLog("★★★项目编号不合法！");
            return {};
        }
        return work;
    };
}

std::vector<LocalFile> LocalFiles(const std::string& folder, const std::string& pattern) {
    std::vector<LocalFile> files;
    for (const platform::FolderEntry& entry : platform::EnumerateFolder(folder, pattern, platform::EntryDetails::KindOnly))
        if (!entry.isDirectory) files.push_back({platform::JoinPath(folder, entry.name), entry.name});
    return files;
}

bool ConnectionLost(nsFTP::CFTPClient& client, const LastClientError& error, RunContext& run) {
    if (client.IsConnected()) return false;
    LogFailure(run, fmt::sprintf("  @★★★连接中断【%s】", error.Message()));
    return true;
}

bool LogOnToStation(RunFtpClient& client, const OperationInputs& inputs, RunContext& run) {
    run.AppendLog("  @开始连接...");
    if (!client.LogOn(inputs.laserStation)) {
        LogFailureLine(run, "  @★★★连接失败");
        return false;
    }
    run.AppendLog("  @登录FTP成功");
    return true;
}

void LogOffIfConnected(nsFTP::CFTPClient& client) {
    if (client.IsConnected()) client.LogOff();
}

}  // namespace fendrel::ops::station
