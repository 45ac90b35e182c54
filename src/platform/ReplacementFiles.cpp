/*
 * Names the temporary files that an atomic replacement writes beside its target, and removes those
 * left by processes that have ended. A temporary is the target's path plus ".tmp-", the writer's
 * process id, "-" and a serial. WriterOf reads that id back from a folder entry, and
 * RemoveAbandonedReplacements deletes each temporary whose writer no longer runs, so a replacement
 * still in progress keeps its file.
 */
#include "platform/ReplacementFiles.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/FileSystem.h"

namespace fendrel::platform {
namespace {

constexpr std::string_view kMarker = ".tmp-";

// The decimal number that is all of `digits`; nullopt for anything else (signs, spaces, a
// number too large for a process id).
std::optional<unsigned> WholeNumber(std::string_view digits) {
    unsigned value = 0;
    const char* end = digits.data() + digits.size();
    // The first byte must be a digit, so empty text is refused; from_chars must then consume every
    // byte, which refuses "12a" as well as a value past unsigned's range.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// The process that wrote `name`, when `name` is a temporary of the file named `base`.
std::optional<ProcessId> WriterOf(std::string_view name, std::string_view base) {
    if (!name.starts_with(base) || !name.substr(base.size()).starts_with(kMarker)) return std::nullopt;
    const std::string_view rest = name.substr(base.size() + kMarker.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<unsigned> process = WholeNumber(rest.substr(0, dash));
    // A process id of 0 is refused too.
    if (!process || !WholeNumber(rest.substr(dash + 1)) || *process == 0 ||
        *process > static_cast<unsigned>(std::numeric_limits<ProcessId>::max()))
        return std::nullopt;
    return static_cast<ProcessId>(*process);
}

}  // namespace

std::string ReplacementTemporaryName(std::string_view path, ProcessId process, unsigned serial) {
    return std::string(path) + std::string(kMarker) + std::to_string(process) + "-" + std::to_string(serial);
}

int RemoveAbandonedReplacements(std::string_view path) {
    const std::size_t separator = path.find_last_of(kPathSeparator);
    const std::string_view base = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::string folder = ParentFolder(path);
    int removed = 0;
    for (const FolderEntry& entry : EnumerateFolder(folder, "*", EntryDetails::KindOnly)) {
        if (entry.isDirectory) continue;
        const std::optional<ProcessId> writer = WriterOf(entry.name, base);
        if (!writer || IsProcessRunning(*writer)) continue;
        // DeleteOneFile returns an empty error_code on success, so only files actually deleted are
        // counted.
        if (!DeleteOneFile(JoinPath(folder, entry.name))) ++removed;
    }
    return removed;
}

}  // namespace fendrel::platform
