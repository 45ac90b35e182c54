#pragma once
// Pieces every local file operation uses: the files of one type in a folder, the path of a
// fixed target sub-folder, and a copy that tells the user when it did not happen.
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ops/common/OperationContext.h"
#include "platform/FileSystem.h"

namespace fendrel::ops {

/// The entries of one folder as platform::ListFolder gives them. A folder that cannot be read
/// is a failure of the run, not an empty folder: "  @★★★文件夹无法读取【folder】：reason" goes to
/// both lists and there are no entries.
std::vector<platform::FolderEntry> ListFolderReporting(std::string_view folder, std::string_view pattern,
                                                       platform::EntryDetails details, ILogSink& log,
                                                       platform::FolderOrder order = platform::FolderOrder::Ntfs);

/// Files (no folders) directly inside `folder` whose names end in "." + fileType, compared
/// without regard to case, in the folder's enumeration order; an unreadable folder is reported
/// as ListFolderReporting does.
std::vector<platform::FolderEntry> ListFilesOfType(std::string_view folder, std::string_view fileType, ILogSink& log,
                                                   platform::FolderOrder order = platform::FolderOrder::Ntfs);

/// ListFilesOfType for a run that must not go on as if the folder were empty: nullopt when it
/// could not be read (reported as ListFolderReporting does).
std::optional<std::vector<platform::FolderEntry>> ReadFilesOfType(std::string_view folder, std::string_view fileType,
                                                                  ILogSink& log, platform::FolderOrder order);

/// The reason of a failure as the failure lines end: "：" and the system's words.
std::string ReasonSuffix(const std::error_code& error);

/// folder + separator + name + separator: the form in which the operations log a target folder.
std::string SubFolderPath(std::string_view folder, std::string_view name);

/// Copies `from` to `to` without replacing an existing file. When the copy does not happen the
/// reason and both paths go to the activity log and the error list, so no file goes missing
/// unnoticed. True when the copy was made.
bool CopyReportingFailure(std::string_view from, std::string_view to, ILogSink& log);

enum class CollectOutcome { Copied, AlreadyCollected, Failed };

/// For a target folder that gathers files over several runs: a target that already holds the
/// same file (same size and bytes) has it collected, which is no failure and writes no line; a
/// different file under the name, or a copy that fails, is reported as CopyReportingFailure does.
CollectOutcome CollectFile(std::string_view from, std::string_view to, ILogSink& log);

/// Creates one folder level; when that fails, says so in both lists and answers false.
bool CreateTargetFolder(std::string_view folder, ILogSink& log);

/// Empties a target folder before a run fills it, unless that would destroy more than the run's
/// own earlier copies: a target that is the input folder (however the two paths are spelled) or
/// a symbolic link is refused in both lists and nothing is deleted. True when the run may go on.
bool EmptyTargetFolder(std::string_view targetFolder, std::string_view inputFolder, ILogSink& log);

/// The start of a run that copies the input folder's files of one type into a fixed sub-folder
/// of the output folder, after the caller's start banner: the sub-folder emptied and made, and the
/// lines naming the two folders and the type. The sub-folder's path, or nullopt when it cannot
/// be emptied safely or made (its message is written).
std::optional<std::string> BeginCopyIntoSubFolder(const OperationInputs& inputs, ILogSink& log,
                                                  std::string_view subFolder, std::string_view fileType);

}  // namespace fendrel::ops
