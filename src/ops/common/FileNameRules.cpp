#include "ops/common/FileNameRules.h"

#include <optional>
#include <utility>

#include <fmt/printf.h>

#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::ops {

std::vector<std::string> SplitFileNameFields(std::string_view name) {
    std::vector<std::string> fields;
    std::size_t doubleHash = name.find("##");
    if (doubleHash != std::string_view::npos && doubleHash > 0)
        text::SplitString(name, fields, "##", 2);
    else
        text::SplitString(name, fields, "_", 1);
    return fields;
}

std::string DrawingNumberFromFileName(std::string_view name, ILogSink& log) {
    std::vector<std::string> fields = SplitFileNameFields(name);
    if (fields.size() <= 4) {
        log.AppendLog(fmt::sprintf("-无效2【%s】", std::string(name)));
        return {};
    }
    if (fields[1].empty() && fields[2].empty()) {
        log.AppendLog(fmt::sprintf("-无效1【%s】", std::string(name)));
        return {};
    }
    std::string position = text::Trim(fields[1]);
    std::string number = text::Trim(fields[2]);
    if (!number.empty() && !position.empty())
        return text::GbkLength(number) == 10 ? position : number;
    return position.empty() ? number : position;
}

namespace {

struct Token {
    std::size_t begin;
    std::size_t end;
};

std::vector<Token> Tokens(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i == line.size()) break;
        std::size_t begin = i;
        while (i < line.size() && line[i] != ' ') ++i;
        tokens.push_back({begin, i});
    }
    return tokens;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

bool IsMonth(std::string_view s) {
    static constexpr std::string_view kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::string upper = text::AsciiUpper(s);
    for (std::string_view month : kMonths)
        if (upper == month) return true;
    return false;
}

// "12月": the month as a Chinese locale writes it.
bool IsLocaleMonth(std::string_view s) {
    constexpr std::string_view kMonthSign = "月";
    if (!s.ends_with(kMonthSign)) return false;
    const std::string_view digits = s.substr(0, s.size() - kMonthSign.size());
    if (digits.empty() || digits.size() > 2 || !AllDigits(digits)) return false;
    const int month = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
    return month >= 1 && month <= 12;
}

bool IsDay(std::string_view s) { return s.size() <= 2 && AllDigits(s); }

// "14:07" or "9:07".
bool IsClockTime(std::string_view s) {
    std::size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2) return false;
    return AllDigits(s.substr(0, colon)) && s.size() - colon - 1 == 2 && AllDigits(s.substr(colon + 1));
}

// "14:07" or "9:07": the time of a recent file; "2023": the year of an older one.
bool IsTimeOrYear(std::string_view s) { return (s.size() == 4 && AllDigits(s)) || IsClockTime(s); }

// "2025-03-05".
bool IsIsoDate(std::string_view s) {
    return s.size() == 10 && s[4] == '-' && s[7] == '-' && AllDigits(s.substr(0, 4)) && AllDigits(s.substr(5, 2)) &&
           AllDigits(s.substr(8, 2));
}

bool IsUnixMode(std::string_view s) {
    if (s.size() < 10) return false;
    if (std::string_view("-dlbcpsD").find(s[0]) == std::string_view::npos) return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (std::string_view("rwxsStTlL-").find(s[i]) == std::string_view::npos) return false;
    return true;
}

// A name taken from a server is used as a file name on both sides, so it must name exactly one
// entry inside its folder.
ListingEntry NamedFile(std::string name) {
    if (name.empty() || name == "." || name == "..") return {};
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return {};
    return {ListingEntryKind::File, std::move(name)};
}

std::optional<ListingEntry> ReadUnixLine(std::string_view line) {
    std::vector<Token> tokens = Tokens(line);
    auto at = [&](std::size_t i) { return line.substr(tokens[i].begin, tokens[i].end - tokens[i].begin); };
    if (tokens.size() == 2 && at(0) == "total" && AllDigits(at(1))) return ListingEntry{ListingEntryKind::NotAFile, {}};
    if (tokens.empty() || tokens[0].begin != 0 || !IsUnixMode(at(0))) return std::nullopt;
    const char type = line[0];
    const bool isFile = type == '-' || type == 'l';
    // The number of tokens of a date that starts at token i, 0 when none does: "Mar 05 14:07"
    // or "Mar 05 2023", the same with a Chinese locale's month ("12月 13 00:21"), or the
    // long ISO form "2025-03-05 14:07".
    auto dateLength = [&](std::size_t i) -> std::size_t {
        if (i + 2 < tokens.size() && (IsMonth(at(i)) || IsLocaleMonth(at(i))) && IsDay(at(i + 1)) &&
            IsTimeOrYear(at(i + 2)))
            return 3;
        if (i + 1 < tokens.size() && IsIsoDate(at(i)) && IsClockTime(at(i + 1))) return 2;
        return 0;
    };
    // Owner and group are free text and some servers leave the group out, so the date is found
    // by its shape: the size, then a date.
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        if (!AllDigits(at(i - 1))) continue;
        const std::size_t length = dateLength(i);
        if (length == 0) continue;
        if (!isFile) return ListingEntry{ListingEntryKind::NotAFile, {}};
        std::size_t nameBegin = tokens[i + length - 1].end + 1;
        if (nameBegin >= line.size()) return ListingEntry{};
        std::string name(line.substr(nameBegin));
        if (type == 'l') {
            std::size_t arrow = name.find(" -> ");
            if (arrow != std::string::npos) name.resize(arrow);
        }
        return NamedFile(std::move(name));
    }
    // A date of another shape: a folder stays a folder, a file's name is left to the colon rule.
    if (!isFile) return ListingEntry{ListingEntryKind::NotAFile, {}};
    return std::nullopt;
}

// "03-05-25  02:07PM       40960 NAME" or "03-05-2025  14:07  <DIR>  NAME".
std::optional<ListingEntry> ReadDosLine(std::string_view line) {
    std::vector<Token> tokens = Tokens(line);
    auto at = [&](std::size_t i) { return line.substr(tokens[i].begin, tokens[i].end - tokens[i].begin); };
    if (tokens.size() < 3 || tokens[0].begin != 0) return std::nullopt;
    std::string_view date = at(0);
    if ((date.size() != 8 && date.size() != 10) || date[2] != '-' || date[5] != '-' ||
        !AllDigits(date.substr(0, 2)) || !AllDigits(date.substr(3, 2)) || !AllDigits(date.substr(6)))
        return std::nullopt;
    std::string time = text::AsciiUpper(at(1));
    if (time.ends_with("AM") || time.ends_with("PM")) time.resize(time.size() - 2);
    if (time.find(':') == std::string::npos || !IsTimeOrYear(time)) return std::nullopt;
    if (at(2) == "<DIR>") return ListingEntry{ListingEntryKind::NotAFile, {}};
    if (!AllDigits(at(2))) return std::nullopt;
    std::size_t nameBegin = tokens[2].end + 1;
    if (nameBegin >= line.size()) return ListingEntry{};
    return NamedFile(std::string(line.substr(nameBegin)));
}

std::optional<ListingEntry> ReadLine(std::string_view line) {
    if (auto entry = ReadUnixLine(line)) return entry;
    return ReadDosLine(line);
}

// The rule the station has always used, for lines of a shape no rule above knows: the name is
// what follows the first ":" after its two minute digits and a blank (three bytes of the GBK
// form). A line without a time has no name; a name with a ":" in it is cut there.
std::string NameAfterFirstColon(std::string_view entry) {
    std::vector<std::string> parts;
    if (text::SplitString(entry, parts, ":", 1) < 2) return {};
    std::string_view rest = parts[1];
    std::size_t dropped = 0;
    while (dropped < 3 && !rest.empty()) {
        // Whole characters only, so what is left is still UTF-8.
        std::size_t length = 1;
        while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) ++length;
        dropped += text::GbkLength(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return std::string(rest);
}

}  // namespace

ListingEntry ReadListingEntry(std::string_view entry) {
    // The entry starts with the listed path. Its end is not marked, so the line is taken to
    // start after the first "/" behind which a listing line of a known shape begins.
    if (auto read = ReadLine(entry)) return *read;
    for (std::size_t slash = entry.find('/'); slash != std::string_view::npos; slash = entry.find('/', slash + 1))
        if (auto read = ReadLine(entry.substr(slash + 1))) return *read;
    return NamedFile(NameAfterFirstColon(entry));
}

std::string FileNameFromListingLine(std::string_view entry) {
    ListingEntry read = ReadListingEntry(entry);
    return read.kind == ListingEntryKind::File ? read.name : std::string();
}

}  // namespace fendrel::ops
