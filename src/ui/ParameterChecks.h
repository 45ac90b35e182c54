#pragma once
// The checks an operation's inputs must pass before it starts, with the messages the user sees.
// The functions only compute: the window model applies the result (log lines, members, focus).
#include <optional>
#include <string>
#include <vector>

namespace fendrel::ui {

enum class FolderRole { Input = 0, Output = 1 };

struct FolderCheck {
    bool failed = false;
    std::string logLine;  ///< the failure message, or "文件夹存在[%s]" on success
};

/// An empty folder text or a folder that does not exist fails.
FolderCheck CheckFolder(FolderRole role, const std::string& folder);

/// The field texts the checks read, and the workstation's UID.
struct ParameterFields {
    std::string inputFolder;  ///< field 1011
    std::string outputFolder; ///< field 1012
    std::string code;         ///< field 1007 as typed
    std::string numberList;   ///< field 1008
    std::string countText;    ///< field 1033
    std::string uid;
};

struct ParameterCheck {
    bool passed = true;
    std::vector<std::string> lines;          ///< log lines in order, folder lines included
    std::string code;                        ///< the code member: upper-cased, then trimmed
    std::optional<std::string> inputFolder;  ///< the input folder member, when it was checked
    std::optional<std::string> outputFolder; ///< the output folder member, when it was checked
    int focusControl = 0;                    ///< a control to give the focus, 0 for none
};

/// The checks of one operation in their order; the first failure ends them. Indexes without
/// checks (7, 8, 31, 32, none selected) pass.
ParameterCheck CheckParameters(int operationIndex, const ParameterFields& fields);

/// Largest count the list export accepts.
inline constexpr unsigned kMaxExportCount = 500;

}  // namespace fendrel::ui
