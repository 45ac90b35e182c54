#pragma once
// The 35 operations as one table: label, where the work runs, the fields the selection update
// enables, the presets, the rights rule and the handler. Wiring an operation's work into the
// program is a change of its row's handler.
#include <functional>
#include <string>
#include <vector>

#include "ops/common/OperationContext.h"
#include "ui/RightsRules.h"

namespace fendrel::ui {

/// Where Execute sends the operation.
enum class RunsOn {
    UiThread,      ///< parameter check, then the work on the UI thread, then the controls back
    Worker,        ///< parameter check, then the work on a new worker thread
    Launcher,      ///< the row's launcher decides on the UI thread and may start a worker
    VersionCheck,  ///< operations 7 and 8: the version-check worker
    ClearLog,      ///< operation 31
    ClearNumbers,  ///< operation 32
};

/// Field groups that the selection update enables (all others are disabled).
namespace fields {
inline constexpr unsigned kInputFolder = 1u << 0;   ///< 1011 with buttons 1009 and 1016
inline constexpr unsigned kOutputFolder = 1u << 1;  ///< 1012 with buttons 1010 and 1017
inline constexpr unsigned kCode = 1u << 2;          ///< 1007 with caption 1029
inline constexpr unsigned kNumberList = 1u << 3;    ///< 1008 with caption 1030
inline constexpr unsigned kCount = 1u << 4;         ///< 1033
inline constexpr unsigned kFileType = 1u << 5;      ///< 1001
inline constexpr unsigned kMode = 1u << 6;          ///< 1031
inline constexpr unsigned kTypeSelector = 1u << 7;  ///< 1035
}  // namespace fields

/// The work of an operation: reads its snapshot, writes its lines. On a worker thread the sink
/// waits for each line to be appended on the UI thread.
using OperationWork = std::function<void(const ops::OperationInputs&, ops::ILogSink&)>;

/// What a launcher can use while it decides, on the UI thread.
class ILaunchContext {
public:
    virtual ~ILaunchContext() = default;
    /// The parameter check of the operation; logs its message when it fails.
    virtual bool CheckParameters() = 0;
    /// The values the worker would get, taken now (after CheckParameters, with its members).
    virtual ops::OperationInputs Inputs() const = 0;
    virtual ops::ILogSink& Log() = 0;
};

/// A launcher returns the work to start on a worker thread, or an empty function when it
/// refuses or the parameters are invalid (it has logged why; the dispatcher gives the controls
/// back).
using Launcher = std::function<OperationWork(ILaunchContext&)>;

struct OperationRow {
    int index = -1;
    const char* label = "";
    RunsOn runs = RunsOn::UiThread;
    unsigned fieldGroups = 0;
    int fileTypeShown = -1;            ///< item the file-type box shows; -1 leaves it
    const char* codeCaption = nullptr; ///< caption 1029; nullptr keeps "项目编号"
    bool drawingKindByRole = false;    ///< operation 3: the type selector's item by role
    RightsRule allowed = nullptr;
    OperationWork work;                ///< empty: the work is not in this build
    Launcher launcher;                 ///< RunsOn::Launcher rows; empty: not in this build
};

/// The catalogue of this build, in index order (35 rows).
std::vector<OperationRow> BuiltInCatalogue();

/// The label of an operation; the empty text outside 0..34.
std::string OperationLabel(int index);

/// The type selector's items for an operation; empty when the operation has none.
std::vector<std::string> TypeSelectorItems(int operationIndex);

/// The items of the file-type box and the mode box.
std::vector<std::string> FileTypeItems();
std::vector<std::string> ModeItems();

}  // namespace fendrel::ui
