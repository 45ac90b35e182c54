// The parts of the file-system interface that are rules on text, the same on every platform:
// wildcards, the NTFS order, joining and splitting paths.
#include "platform/FileSystem.h"

#include <algorithm>
#include <utility>

#include "platform/FolderSort.h"
#include "text/StringHelpers.h"

namespace fendrel::platform {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSeparator(char c) { return c == kPathSeparator || c == '/'; }

bool MatchFrom(std::string_view p, std::string_view n) {
    // Iterative glob with single-star backtracking; '?' matches exactly one byte of a name,
    // which keeps ASCII names exact and is what the callers' patterns use.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    // A '*' in the pattern is always the wildcard, even where the name holds a '*' itself.
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (pi < p.size() && (p[pi] == '?' || Upper(p[pi]) == Upper(n[ni]))) {
            ++pi, ++ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    // "*.PDF", the pattern of every typed enumeration, is a comparison of the name's end; a folder
    // of tens of thousands of drawings feels the general matcher.
    if (pattern.size() > 1 && pattern[0] == '*' && pattern.find_first_of("*?", 1) == std::string_view::npos) {
        const std::string_view end = pattern.substr(1);
        return name.size() >= end.size() && text::EqualsNoCase(name.substr(name.size() - end.size()), end);
    }
    if (MatchFrom(pattern, name)) return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return MatchFrom(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool FolderOrderLess(std::string_view a, std::string_view b) {
    // Byte order of the upper-cased names, as std::string compares them, without making them.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(Upper(a[i])), cb = static_cast<unsigned char>(Upper(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

void SortInFolderOrder(std::vector<FolderEntry>& entries) {
    // Sort on the upper-cased names, made once into one buffer: drawing names share long
    // prefixes, and upper-casing inside each comparison doubles the time of a large folder.
    std::string upper;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and length in `upper`
    spans.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
        spans.emplace_back(upper.size(), entry.name.size());
        upper += entry.name;
    }
    for (char& c : upper) c = Upper(c);
    std::vector<std::size_t> sorted(entries.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
    const auto key = [&](std::size_t i) { return std::string_view(upper).substr(spans[i].first, spans[i].second); };
    std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = key(a).compare(key(b));
        return byKey != 0 ? byKey < 0 : entries[a].name < entries[b].name;
    });
    std::vector<FolderEntry> ordered;
    ordered.reserve(entries.size());
    for (std::size_t i : sorted) ordered.push_back(std::move(entries[i]));
    entries = std::move(ordered);
}

std::string ParentFolder(std::string_view path) {
    std::size_t separator = path.size();
    while (separator > 0 && !IsSeparator(path[separator - 1])) --separator;
    if (separator == 0) return ".";
    const std::string_view folder = path.substr(0, separator - 1);
    // The root keeps its separator: "/" here, "C:\" on Windows.
    if (folder.empty() || (kPathSeparator == '\\' && folder.size() == 2 && folder[1] == ':'))
        return std::string(path.substr(0, separator));
    return std::string(folder);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && !IsSeparator(out.back())) out.push_back(kPathSeparator);
    out.append(name);
    return out;
}

}  // namespace fendrel::platform
