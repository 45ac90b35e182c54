/*
 * Keeps one upload run's view of a server folder's names. Read lists the client's current
 * directory once and hands the lines to FromListing, which upper-cases each line and files it
 * under its last blank-separated word. MayExist first asks the run's own recorded changes, then
 * that index. When the listing cannot be read, listed_ stays false and every unchanged name may
 * exist.
 */
#include "ops/documents/FolderNames.h"

#include <fmt/printf.h>

#include "text/StringHelpers.h"

namespace fendrel::ops::documents {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

FolderNames FolderNames::Read(nsFTP::CFTPClient& client, std::string_view directory, ILogSink& log) {
    FolderNames names;
    std::vector<std::string> lines;
    // The empty path lists the current directory, and the lines come back without a prefix.
    if (!client.ListLines("", lines)) {
        log.AppendLog(fmt::sprintf("  @获取列表失败-%s%s，上传前逐个删除同名文件", std::string(directory),
                                   ServerCause(client)));
        return names;
    }
    return FromListing(lines);
}

FolderNames FolderNames::FromListing(const std::vector<std::string>& lines) {
    FolderNames names;
    names.listed_ = true;
    for (const std::string& line : lines) {
        std::string key = Key(line);
        names.linesByLastWord_[LastWord(key)].push_back(std::move(key));
    }
    return names;
}

bool FolderNames::MayExist(const std::string& name) const {
    const std::string key = Key(name);
    if (const auto change = changes_.find(key); change != changes_.end()) return change->second;
    // With no listing, a name the run never touched has to be treated as possibly present.
    if (!listed_) return true;
    const auto bucket = linesByLastWord_.find(LastWord(key));
    if (bucket == linesByLastWord_.end()) return false;
    for (const std::string& line : bucket->second) {
        if (!line.ends_with(key)) continue;
        const std::size_t start = line.size() - key.size();
        // A bare-name line starts the name at 0. The blank check keeps "XA.ZIP" from matching
        // "A.ZIP". For a listed "A B.ZIP", the name "B.ZIP" shares the bucket and is preceded by a
        // blank, so it counts as present: an extra delete, never a missed one.
        if (start == 0 || IsBlank(line[start - 1])) return true;
    }
    return false;
}

std::string FolderNames::Key(std::string_view name) { return text::AsciiUpper(name); }

std::string FolderNames::LastWord(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !IsBlank(text[start - 1])) --start;
    return std::string(text.substr(start, end - start));
}

}  // namespace fendrel::ops::documents
