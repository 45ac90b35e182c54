#include "ops/local/LocalCopy.h"

#include <fmt/printf.h>

#include "platform/FileIdentity.h"

namespace fendrel::ops {

std::string ReasonSuffix(const std::error_code& error) { return "：" + error.message(); }

namespace {

void ReportUnreadableFolder(std::string_view folder, const std::error_code& error, ILogSink& log) {
    LogFailure(log, fmt::sprintf("  @★★★文件夹无法读取【%s】%s", std::string(folder), ReasonSuffix(error)));
}

}  // namespace

std::vector<platform::FolderEntry> ListFolderReporting(std::string_view folder, std::string_view pattern,
                                                       platform::EntryDetails details, ILogSink& log,
                                                       platform::FolderOrder order) {
    platform::FolderListing listing = platform::ListFolder(folder, pattern, details, order);
    if (listing.error) ReportUnreadableFolder(folder, listing.error, log);
    return std::move(listing.entries);
}

std::optional<std::vector<platform::FolderEntry>> ReadFilesOfType(std::string_view folder, std::string_view fileType,
                                                                  ILogSink& log, platform::FolderOrder order) {
    platform::FolderListing listing =
        platform::ListFolder(folder, "*." + std::string(fileType), platform::EntryDetails::KindOnly, order);
    if (listing.error) {
        ReportUnreadableFolder(folder, listing.error, log);
        return std::nullopt;
    }
    std::vector<platform::FolderEntry> files;
    files.reserve(listing.entries.size());
    for (auto& entry : listing.entries)
        if (!entry.isDirectory) files.push_back(std::move(entry));
    return files;
}

std::vector<platform::FolderEntry> ListFilesOfType(std::string_view folder, std::string_view fileType, ILogSink& log,
                                                   platform::FolderOrder order) {
    return ReadFilesOfType(folder, fileType, log, order).value_or(std::vector<platform::FolderEntry>{});
}

std::string SubFolderPath(std::string_view folder, std::string_view name) {
    std::string path = platform::JoinPath(folder, name);
    path.push_back(platform::kPathSeparator);
    return path;
}

namespace {

void ReportCopyFailure(std::string_view from, std::string_view to, const std::error_code& error, ILogSink& log) {
    // Tell a name already taken (two sources mapping to one name, an earlier run's file) from a
    // copy that broke, because the user acts differently on each.
    if (error == std::errc::file_exists)
        LogFailure(log, fmt::sprintf("  @★★★文件已存在未复制【%s】→【%s】", std::string(from), std::string(to)));
    else
        LogFailure(log, fmt::sprintf("  @★★★复制文件失败【%s】→【%s】%s", std::string(from), std::string(to),
                                     ReasonSuffix(error)));
}

}  // namespace

bool CopyReportingFailure(std::string_view from, std::string_view to, ILogSink& log) {
    const std::error_code error = platform::CopyFileIfAbsent(from, to);
    if (!error) return true;
    ReportCopyFailure(from, to, error, log);
    return false;
}

CollectOutcome CollectFile(std::string_view from, std::string_view to, ILogSink& log) {
    const std::error_code error = platform::CopyFileIfAbsent(from, to);
    if (!error) return CollectOutcome::Copied;
    if (error == std::errc::file_exists && platform::HaveSameContent(from, to)) return CollectOutcome::AlreadyCollected;
    ReportCopyFailure(from, to, error, log);
    return CollectOutcome::Failed;
}

bool CreateTargetFolder(std::string_view folder, ILogSink& log) {
    const std::error_code error = platform::CreateOneFolder(folder);
    if (!error) return true;
    LogFailure(log, fmt::sprintf("  @★★★创建文件夹失败【%s】%s", std::string(folder), ReasonSuffix(error)));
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
    // The folder is read here rather than by ClearFolderFiles, which reads an unreadable folder as
    // an empty one: the earlier run's files would stay and pass for this run's. A target that
    // does not exist yet has nothing to clear.
    platform::FolderListing listing = platform::ListFolder(targetFolder, "*.*", platform::EntryDetails::KindOnly);
    if (listing.error == std::errc::no_such_file_or_directory) return true;
    if (listing.error) {
        ReportUnreadableFolder(targetFolder, listing.error, log);
        return false;
    }
    for (const auto& entry : listing.entries)
        if (!entry.isDirectory) platform::DeleteOneFile(platform::JoinPath(targetFolder, entry.name));
    return true;
}

std::optional<std::string> BeginCopyIntoSubFolder(const OperationInputs& inputs, ILogSink& log,
                                                  std::string_view subFolder, std::string_view fileType) {
    std::string targetFolder = SubFolderPath(inputs.outputFolder, subFolder);
    if (!EmptyTargetFolder(targetFolder, inputs.inputFolder, log) || !CreateTargetFolder(targetFolder, log))
        return std::nullopt;
    log.AppendLog("  @遍历文件【" + inputs.inputFolder + "】");
    log.AppendLog("  @保存文件【" + targetFolder + "】");
    log.AppendLog("  @文件类型【" + std::string(fileType) + "】");
    return targetFolder;
}

}  // namespace fendrel::ops
