#pragma once
// The checks an operation's inputs must pass before it starts, with the messages the user sees.
// The functions only compute: the window model applies the result (log lines, members, focus).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fendrel::ops {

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
    int typeIndex = 0;        ///< the type selector 1035's selection, -1 without one
};

struct ParameterCheck {
    bool passed = true;
    std::vector<std::string> lines;          ///< log lines in order, folder lines included
    std::string code;                        ///< the code member: upper-cased, then trimmed
    std::optional<std::string> inputFolder;  ///< the input folder member, when it was checked
    std::optional<std::string> outputFolder; ///< the output folder member, when it was checked
    unsigned focusField = 0;                 ///< a field group to give the focus, 0 for none
    unsigned fieldsRead = 0;                 ///< the field groups the checks looked at
};

/// Builds a check step by step; the first failure makes every later step a no-op. An
/// operation's row names its steps as a function of this class.
class Checker {
public:
    Checker(ParameterCheck& result, const ParameterFields& fields);

    Checker& Folder(FolderRole role);
    /// Fails with `message` when `violated`.
    Checker& Rule(bool violated, std::string_view message);
    /// The code is given: a project number of 6 to 10 GBK bytes.
    Checker& ProjectNumber();
    /// The workstation's UID is neither empty nor "0".
    Checker& Login();
    /// The code is a material code of exactly 10 GBK bytes.
    Checker& MaterialCode();
    /// A record ID given in the code entry or as a list; a code must read as a number above 0.
    Checker& RecordId(const char* emptyMessage, const char* zeroMessage);
    /// The code entry is not empty.
    Checker& CodeGiven(const char* emptyMessage);
    /// The count of the list export: given, and at most kMaxExportCount.
    Checker& Count();
    /// An item of the type selector is chosen: the names a download asks for carry the type.
    Checker& TypeSelected();

    /// The code member as the checks see it (upper-cased, then trimmed).
    const std::string& Code() const { return r_.code; }

private:
    bool CodeHasGbkForm() const;
    Checker& ReadsCode();

    ParameterCheck& r_;
    const ParameterFields& f_;
};

/// An operation's checks in their order.
using ParameterRule = void (*)(Checker& check);

/// Runs `rule` (no rule: nothing to check, the check passes).
ParameterCheck RunParameterCheck(ParameterRule rule, const ParameterFields& fields);


/// Largest count the list export accepts.
inline constexpr unsigned kMaxExportCount = 500;

}  // namespace fendrel::ops
