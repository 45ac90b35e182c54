#include "ops/local/SearchFilesByNumbers.h"

#include <unordered_map>
#include <unordered_set>

#include <fmt/printf.h>

#include "ops/common/FileNameRules.h"
#include "ops/common/RunContext.h"
#include "ops/local/LocalCopy.h"
#include "text/StringHelpers.h"

namespace fendrel::ops {
namespace {

std::string ComparisonForm(std::string_view s) { return text::AsciiUpper(text::Trim(s)); }

std::string_view ExtensionOf(NumberTypeFlag flag) { return flag == NumberTypeFlag::Dxf ? ".DXF" : ".PDF"; }

constexpr std::size_t kFieldsCompared = 4;
constexpr std::size_t kFieldsRequired = 5;

}  // namespace

bool MatchesWantedNumber(std::string_view name, std::string_view wanted, NumberTypeFlag flag) {
    const std::string want = ComparisonForm(wanted);
    if (want.empty() || text::Trim(name).empty()) return false;
    std::vector<std::string> fields = SplitFileNameFields(name);
    if (fields.size() >= kFieldsRequired)
        for (std::size_t i = 0; i < kFieldsCompared; ++i)
            if (ComparisonForm(fields[i]) == want) return true;
    const std::string whole = ComparisonForm(name);
    if (whole == want) return true;
    // The number is trimmed before the extension goes on, as the search trims every entry:
    // "ZX-0815 " names ZX-0815.PDF like "ZX-0815" does.
    return want + std::string(ExtensionOf(flag)) == whole;
}

namespace {

std::string_view TrimView(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

/// WantedNumberKeys as views into the upper-cased name, so that reading a folder of tens of
/// thousands of drawings makes no text per file. Upper-casing first changes no separator, so the
/// fields are those of the name.
void AppendWantedNumberKeys(std::string_view upperName, NumberTypeFlag flag, std::vector<std::string_view>& keys) {
    const std::string_view whole = TrimView(upperName);
    if (whole.empty()) return;
    // The fields as SplitFileNameFields makes them: pieces between separators, empty ones
    // included, and the rest after the last separator when it is not empty.
    const std::size_t doubleHash = upperName.find("##");
    const std::string_view separator = doubleHash != std::string_view::npos && doubleHash > 0 ? "##" : "_";
    std::string_view fields[kFieldsRequired];
    std::size_t count = 0;
    for (std::size_t pos = 0; count < kFieldsRequired;) {
        const std::size_t hit = upperName.find(separator, pos);
        if (hit == std::string_view::npos) {
            if (pos < upperName.size()) fields[count++] = upperName.substr(pos);
            break;
        }
        fields[count++] = upperName.substr(pos, hit - pos);
        pos = hit + separator.size();
    }
    if (count >= kFieldsRequired)
        for (std::size_t i = 0; i < kFieldsCompared; ++i) keys.push_back(TrimView(fields[i]));
    keys.push_back(whole);
    const std::string_view extension = ExtensionOf(flag);
    if (whole.size() > extension.size() && whole.ends_with(extension))
        keys.push_back(whole.substr(0, whole.size() - extension.size()));
}

}  // namespace

std::vector<std::string> WantedNumberKeys(std::string_view name, NumberTypeFlag flag) {
    const std::string upper = text::AsciiUpper(name);
    std::vector<std::string_view> views;
    AppendWantedNumberKeys(upper, flag, views);
    return {views.begin(), views.end()};
}

std::vector<std::string> SplitNumberList(std::string_view numberList) {
    std::vector<std::string> entries;
    // A list saved by a Windows editor starts with a byte-order mark, which would otherwise stay
    // in front of the first number, so that it never matches a file.
    text::SplitString(text::ReplaceAll(text::WithoutByteOrderMark(numberList), "\r\n", "\n"), entries, "\n", 1);
    return entries;
}

void SearchFilesByNumbers(const OperationInputs& inputs, ILogSink& log) {
    if (text::Trim(text::WithoutByteOrderMark(inputs.numberList)).empty()) {
        log.AppendLog("图号或物料号为空不能检索");
        return;
    }
    RunBanners banners(log);
    const std::string targetFolder = SubFolderPath(inputs.outputFolder, "获取指定文件");
    log.AppendLog("  @复制文件【" + targetFolder + "】");
    if (!CreateTargetFolder(targetFolder, log) || !EmptyTargetFolder(targetFolder, inputs.inputFolder, log)) return;

    const std::string fileType = SelectedFileType(inputs.fileTypeIndex);
    const NumberTypeFlag flag = fileType == "DXF" ? NumberTypeFlag::Dxf : NumberTypeFlag::Pdf;
    log.AppendLog("  @遍历文件类型：【" + fileType + "】");

    // The numbers in comparison form, in list order. The folder is read once: each number gets
    // the first file in folder order that carries it, as a scan of the folder per number would.
    const std::vector<std::string> entries = SplitNumberList(inputs.numberList);
    std::vector<std::string> wanted;
    wanted.reserve(entries.size());
    for (const std::string& entry : entries) wanted.push_back(ComparisonForm(entry));
    constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);
    std::unordered_map<std::string_view, std::size_t> fileOfNumber;
    // Most of a file's keys cannot be a number of the list by their length alone (a drawing's
    // fields, its whole name); asking the lengths first spares most of the hash lookups.
    std::vector<bool> wantedLength;
    for (const std::string& number : wanted) {
        if (number.empty()) continue;
        fileOfNumber.emplace(number, kNoFile);
        if (wantedLength.size() <= number.size()) wantedLength.resize(number.size() + 1);
        wantedLength[number.size()] = true;
    }

    // Every file is looked at, so the folder's stored order serves: where two files carry one
    // number, the one first in folder order keeps it. Sorting tens of thousands of names would
    // cost more than the comparisons of the few files that share a number.
    const std::optional<std::vector<platform::FolderEntry>> listed =
        ReadFilesOfType(inputs.inputFolder, fileType, log, platform::FolderOrder::AsStored);
    if (!listed) {
        // Every number would be "not found" in a folder nobody could read; the one line that
        // says why is the whole story.
        log.AppendLog(fmt::sprintf("  @复制文件%d个【%s】", 0, targetFolder));
        log.AppendLog(fmt::sprintf("  @共计个数【%d】个【%s】", 0, fileType));
        return;
    }
    const std::vector<platform::FolderEntry>& candidates = *listed;
    std::string upperName;
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        upperName.assign(candidates[i].name);
        for (char& c : upperName)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        keys.clear();
        AppendWantedNumberKeys(upperName, flag, keys);
        for (std::string_view key : keys) {
            if (key.size() >= wantedLength.size() || !wantedLength[key.size()]) continue;
            auto found = fileOfNumber.find(key);
            if (found == fileOfNumber.end()) continue;
            std::size_t& file = found->second;
            if (file == kNoFile || platform::FolderOrderLess(candidates[i].name, candidates[file].name)) file = i;
        }
    }

    int filesCopied = 0;
    int entriesProcessed = 0;
    std::unordered_set<std::size_t> alreadyCopied;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string& number = wanted[e];
        const std::size_t file = number.empty() ? kNoFile : fileOfNumber.at(number);
        if (file != kNoFile) {
            const std::string& name = candidates[file].name;
            // A number listed twice (or two numbers of one file) selects a file this run has
            // copied already: it is in place, so there is nothing to report.
            if (alreadyCopied.insert(file).second)
                CopyReportingFailure(platform::JoinPath(inputs.inputFolder, name),
                                     platform::JoinPath(targetFolder, name), log);
            ++filesCopied;
        } else if (!number.empty()) {
            // The typed case when no file was examined, as the search upper-cases a number only
            // while it compares it with a file.
            LogFailure(log, fmt::sprintf("  @【%s】未找到", candidates.empty() ? text::Trim(entries[e]) : number));
        }
        ++entriesProcessed;
    }

    log.AppendLog(fmt::sprintf("  @复制文件%d个【%s】", filesCopied, targetFolder));
    log.AppendLog(fmt::sprintf("  @共计个数【%d】个【%s】", entriesProcessed, fileType));
}

}  // namespace fendrel::ops
