#pragma once
// The file names that this program and the company's web platform agree on for the typed
// documents: the name under which an upload is stored on the document server, and the name of
// the file the platform prepares in "/temp" for a download. Both sides depend on every byte of
// these names, so they are formed in this one place.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ops/common/OperationContext.h"

namespace fendrel::ops::documents {

/// What the naming rules read: the operation, who runs it and what was entered.
struct NamingInputs {
    int operation = -1;
    std::string uid{};            ///< empty or "0": not logged in
    std::uint32_t rights = 0;   ///< the roster's rights word
    std::string code{};           ///< the code entry, upper-cased and trimmed by the parameter check
    int typeIndex = -1;         ///< zero-based item of the type selector, -1 without a selection
    std::string linkExtension{};  ///< empty when the run was started by hand
    std::string linkName{};       ///< empty when the run was started by hand
};

NamingInputs NamingInputsOf(const OperationInputs& inputs);

/// The remote name of `fileName` (uploads: the bare local name; downloads: ignored, pass "")
/// under the rules of `in.operation`, or the empty text when the input is rejected. Every
/// rejection is logged except the silent ones: an operation outside the typed documents, a
/// data-sheet download with a type other than 0, 1 or 2, and an empty code for the
/// downloads by record ID. Operation 28 also writes the name to save the file under locally
/// to `localSaveName` (when given).
std::string MakeRemoteName(const NamingInputs& in, std::string_view fileName, ILogSink& log,
                           std::string* localSaveName = nullptr);

/// True for the downloads that fall back to the number list (software, bid, interview,
/// certificate).
bool DownloadsByRecordId(int operation);

/// The name to fetch for one line of the number list of a download by record ID: the name the
/// code entry would give for the same ID and type, so a line and the entry fetch the same
/// prepared file. A line that does not read as an ID is logged with its text and gives nullopt.
std::optional<std::string> NameForListLine(const NamingInputs& in, std::string_view line, ILogSink& log);

}  // namespace fendrel::ops::documents
