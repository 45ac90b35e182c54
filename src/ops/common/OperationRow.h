#pragma once
// One operation described once: its place in the list, its label, where its work runs, the
// fields its selection enables, its presets, rights rule, parameter checks, link fields, type
// selector items, help text, and its work. Each area of operations keeps its rows beside the
// code they run; the catalogue only gathers them.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/LinkLaunch.h"
#include "ops/common/FieldGroups.h"
#include "ops/common/OperationContext.h"
#include "ops/common/ParameterChecks.h"
#include "ops/common/RightsRules.h"
#include "ops/common/RunContext.h"

namespace fendrel::ops {

/// Where Execute sends the operation.
enum class RunsOn {
    Worker,        ///< parameter check, then the work on a new worker thread
    Launcher,      ///< the row's launcher decides on the UI thread and may start a worker
    VersionCheck,  ///< operations 7 and 8: the version check's run, one at a time
    ClearLog,      ///< operation 31: the window empties its lists
    ClearNumbers,  ///< operation 32: the window empties the number list
};

/// The work of an operation: reads its snapshot, reports to its run context. It runs on a
/// worker thread; every report waits until the UI thread has applied it.
using OperationWork = std::function<void(const OperationInputs&, RunContext&)>;

/// What a launcher can use while it decides, on the UI thread.
class ILaunchContext {
public:
    virtual ~ILaunchContext() = default;
    /// The parameter check of the operation; logs its message when it fails.
    virtual bool CheckParameters() = 0;
    /// The values the worker would get, taken now (after CheckParameters, with its members).
    virtual OperationInputs Inputs() const = 0;
    virtual ILogSink& Log() = 0;
};

/// A launcher returns the work to start on a worker thread, or an empty function when it
/// refuses or the parameters are invalid (it has logged why; the dispatcher gives the controls
/// back).
using Launcher = std::function<OperationWork(ILaunchContext&)>;

/// A text of several lines, as a table of constant lines.
using TextLines = std::span<const char* const>;

struct OperationRow {
    int index = -1;
    const char* label = "";
    RunsOn runs = RunsOn::Worker;
    unsigned fieldGroups = 0;            ///< fields::k... the selection update enables
    int fileTypeShown = -1;              ///< item the file-type box shows; -1 leaves it
    const char* codeCaption = nullptr;   ///< caption 1029; nullptr keeps "项目编号"
    bool drawingKindByRole = false;      ///< operation 3: the type selector's item by role
    RightsRule allowed = nullptr;
    ParameterRule checks = nullptr;      ///< nullptr: nothing to check
    app::LinkFields linkFields = app::LinkFields::None;
    std::vector<std::string> typeItems;  ///< items of the type selector 1035; empty: hidden
    TextLines help;                      ///< the operation's own help lines
    OperationWork work;                  ///< Worker and VersionCheck rows; empty: not in this build
    Launcher launcher;                   ///< Launcher rows; empty: not in this build
};

/// Number of operations in the list.
inline constexpr int kOperationCount = 35;

}  // namespace fendrel::ops
