#include "ops/local/LocalCopy.h"

#include <fmt/printf.h>

#include "ops/common/ClearFolderFiles.h"
#include "platform/FileIdentity.h"

namespace fendrel::ops {

std::vector<platform::FolderEntry> ListFilesOfType(std::string_view folder, std::string_view fileType) {
    std::vector<platform::FolderEntry> files;
    for (auto& entry : platform::EnumerateFolder(folder, "*." + std::string(fileType), platform::EntryDetails::KindOnly))
        if (!entry.isDirectory) files.push_back(std::move(entry));
    return files;
}

std::string SubFolderPath(std::string_view folder, std::string_view name) {
    std::string path = platform::JoinPath(folder, name);
    path.push_back(platform::kPathSeparator);
    return path;
}

bool CopyReportingFailure(std::string_view from, std::string_view to, ILogSink& log) {
    if (platform::CopyFileIfAbsent(from, to)) return true;
    // Tell a name already taken (two sources mapping to one name, an earlier run's file) from a
    // copy that broke, because the user acts differently on each.
    if (platform::PathExists(to))
        LogFailure(log, fmt::sprintf("  @★★★文件已存在未复制【%s】→【%s】", std::string(from), std::string(to)));
    else
        LogFailure(log, fmt::sprintf("  @★★★复制文件失败【%s】→【%s】", std::string(from), std::string(to)));
    return false;
}

bool CreateTargetFolder(std::string_view folder, ILogSink& log) {
    if (platform::CreateOneFolder(folder)) return true;
    LogFailure(log, fmt::sprintf("  @★★★创建文件夹失败【%s】", std::string(folder)));
    return false;
}

bool EmptyTargetFolder(std::string_view targetFolder, std::string_view inputFolder, ILogSink& log) {
    // The target's files are deleted; when the target is the input folder those are the very
    // files the run is about to read, and through a link they are some other folder's files.
    if (platform::IsSymbolicLink(targetFolder)) {
        LogFailure(log, fmt::sprintf("  @★★★输出文件夹是符号链接【%s】", std::string(targetFolder)));
        return false;
    }
    if (platform::IsSameFileObject(targetFolder, inputFolder)) {
        LogFailure(log, fmt::sprintf("  @★★★输出文件夹与输入文件夹相同【%s】", std::string(targetFolder)));
        return false;
    }
    ClearFolderFiles(targetFolder);
    return true;
}

std::optional<std::string> BeginCopyIntoSubFolder(const OperationInputs& inputs, ILogSink& log,
                                                  std::string_view subFolder, std::string_view fileType) {
    log.WriteStartBanner();
    std::string targetFolder = SubFolderPath(inputs.outputFolder, subFolder);
    if (!EmptyTargetFolder(targetFolder, inputs.inputFolder, log) || !CreateTargetFolder(targetFolder, log)) {
        log.WriteEndBanner();
        return std::nullopt;
    }
    log.AppendLog("  @遍历文件【" + inputs.inputFolder + "】");
    log.AppendLog("  @保存文件【" + targetFolder + "】");
    log.AppendLog("  @文件类型【" + std::string(fileType) + "】");
    return targetFolder;
}

}  // namespace fendrel::ops
