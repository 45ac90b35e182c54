#include "ops/local/SearchFilesByNumbers.h"

#include <unordered_map>
#include <unordered_set>

#include <fmt/printf.h>

#include "ops/common/FileNameRules.h"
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

std::vector<std::string> WantedNumberKeys(std::string_view name, NumberTypeFlag flag) {
    std::vector<std::string> keys;
    const std::string whole = ComparisonForm(name);
    if (whole.empty()) return keys;
    std::vector<std::string> fields = SplitFileNameFields(name);
    if (fields.size() >= kFieldsRequired)
        for (std::size_t i = 0; i < kFieldsCompared; ++i) keys.push_back(ComparisonForm(fields[i]));
    keys.push_back(whole);
    std::string_view extension = ExtensionOf(flag);
    if (whole.size() > extension.size() && whole.ends_with(extension))
        keys.push_back(whole.substr(0, whole.size() - extension.size()));
    return keys;
}

std::vector<std::string> SplitNumberList(std::string_view numberList) {
    std::vector<std::string> entries;
    text::SplitString(text::ReplaceAll(numberList, "\r\n", "\n"), entries, "\n", 1);
    return entries;
}

void SearchFilesByNumbers(const OperationInputs& inputs, ILogSink& log) {
    if (text::Trim(inputs.numberList).empty()) {
        log.AppendLog("图号或物料号为空不能检索");
        return;
    }
    log.WriteStartBanner();
    const std::string targetFolder = SubFolderPath(inputs.outputFolder, "获取指定文件");
    log.AppendLog("  @复制文件【" + targetFolder + "】");
    if (!CreateTargetFolder(targetFolder, log) || !EmptyTargetFolder(targetFolder, inputs.inputFolder, log)) {
        log.WriteEndBanner();
        return;
    }

    const std::string fileType = SelectedFileType(inputs.fileTypeIndex);
    const NumberTypeFlag flag = fileType == "DXF" ? NumberTypeFlag::Dxf : NumberTypeFlag::Pdf;
    log.AppendLog("  @遍历文件类型：【" + fileType + "】");

    // Read the folder once and index every file under each number it answers to; the first
    // file in folder order keeps a number, as a scan of the folder per number would find it.
    const std::vector<platform::FolderEntry> candidates = ListFilesOfType(inputs.inputFolder, fileType);
    std::unordered_map<std::string, std::size_t> firstFileByNumber;
    firstFileByNumber.reserve(candidates.size() * 6);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (auto& key : WantedNumberKeys(candidates[i].name, flag)) firstFileByNumber.emplace(std::move(key), i);

    int filesCopied = 0;
    int entriesProcessed = 0;
    std::unordered_set<std::size_t> alreadyCopied;
    for (const std::string& entry : SplitNumberList(inputs.numberList)) {
        const std::string trimmed = text::Trim(entry);
        const std::string wanted = text::AsciiUpper(trimmed);
        auto found = wanted.empty() ? firstFileByNumber.end() : firstFileByNumber.find(wanted);
        if (found != firstFileByNumber.end()) {
            const std::string& name = candidates[found->second].name;
            // A number listed twice (or two numbers of one file) selects a file this run has
            // copied already: it is in place, so there is nothing to report.
            if (alreadyCopied.insert(found->second).second)
                CopyReportingFailure(platform::JoinPath(inputs.inputFolder, name),
                                     platform::JoinPath(targetFolder, name), log);
            ++filesCopied;
        } else if (!trimmed.empty()) {
            LogFailure(log, fmt::sprintf("  @【%s】未找到", candidates.empty() ? trimmed : wanted));
        }
        ++entriesProcessed;
    }

    log.AppendLog(fmt::sprintf("  @复制文件%d个【%s】", filesCopied, targetFolder));
    log.AppendLog(fmt::sprintf("  @共计个数【%d】个【%s】", entriesProcessed, fileType));
    log.WriteEndBanner();
}

}  // namespace fendrel::ops
