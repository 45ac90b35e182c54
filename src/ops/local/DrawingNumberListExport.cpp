#include "ops/local/DrawingNumberListExport.h"

#include <climits>
#include <fstream>
#include <optional>

#include <fmt/printf.h>

#include "ops/local/LocalCopy.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"

namespace fendrel::ops {
namespace {

constexpr std::string_view kSection = "His_11";  // "His_" + kExportOperationIndex

/// One CSV file being written. The lines go to a temporary file beside it, which takes the
/// final name only when it is complete, so a failed run never leaves a cut-off list behind a
/// name the user trusts.
class CsvFile {
public:
    bool Create(const std::string& path) {
        path_ = path;
        partPath_ = path + ".part";
        platform::DeleteOneFile(path_);
        if (platform::PathExists(path_)) return false;  // a folder or a protected file holds the name
        out_.open(partPath_, std::ios::binary | std::ios::trunc);
        return out_.is_open();
    }
    void WriteLine(std::string_view gbkText) {
        out_.write(gbkText.data(), static_cast<std::streamsize>(gbkText.size()));
        out_.put('\n');
    }
    /// Closes the file under its final name; false when any write failed.
    bool Commit() {
        out_.close();
        bool ok = !out_.fail() && platform::RenamePath(partPath_, path_);
        if (!ok) platform::DeleteOneFile(partPath_);
        return ok;
    }
    void Discard() {
        out_.close();
        platform::DeleteOneFile(partPath_);
    }
    ~CsvFile() {
        if (out_.is_open()) Discard();
    }

private:
    std::string path_;
    std::string partPath_;
    std::ofstream out_;
};

/// A name that cannot become one CSV line: no GBK form, or a line break inside.
std::optional<std::string> CsvLineOf(const std::string& number) {
    if (number.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    return text::Utf8ToGbk(number);
}

}  // namespace

std::string ExportFileName(int runningNumber) {
    const platform::LocalTime now = platform::NowLocal();
    return fmt::sprintf("导出图号清单-%s-%d.csv", fmt::sprintf("%04d%02d%02d", now.year, now.month, now.day),
                        runningNumber);
}

std::string RememberExportFile(const app::Settings& settings, int& runningNumber, ILogSink& log) {
    ++runningNumber;
    std::string name = ExportFileName(runningNumber);
    if (!settings.WriteSettingInt(kSection, "Cnt", runningNumber) ||
        !settings.WriteSetting(kSection, fmt::sprintf("CsvFile_%d", runningNumber), name))
        LogFailure(log, fmt::sprintf("  @★★★保存记录失败【%s】", settings.MainPath()));
    return name;
}

long ParseExportCount(std::string_view countText) {
    std::size_t i = 0;
    while (i < countText.size() && (countText[i] == ' ' || (countText[i] >= '\t' && countText[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < countText.size() && (countText[i] == '+' || countText[i] == '-')) negative = countText[i++] == '-';
    long value = 0;
    for (; i < countText.size() && countText[i] >= '0' && countText[i] <= '9'; ++i) {
        value = value * 10 + (countText[i] - '0');
        if (value > INT_MAX) value = INT_MAX;
    }
    return negative ? -value : value;
}

void ExportDrawingNumberList(const OperationInputs& inputs, ILogSink& log) {
    const long perFile = ParseExportCount(inputs.countText);
    // The count check lets through 0, a text without digits (which reads as 0) and a negative
    // count whose unsigned reading wraps to 500 or less ("-4294967000" reads as 296). None can be
    // the number of lines per file, so the run is refused before it touches anything.
    if (perFile <= 0) {
        log.AppendLog("★★★数量必须大于0");
        return;
    }
    static constexpr std::string_view kFileType = "PDF";
    log.WriteStartBanner();
    log.AppendLog("  @遍历文件类型：【" + std::string(kFileType) + "】");
    log.AppendLog(fmt::sprintf("  @图号数量-%d", perFile));

    const app::Settings settings(inputs.mainSettingsPath, std::string());
    const std::string header = *text::Utf8ToGbk("图号");
    int runningNumber = 0;
    long numbersWritten = 0;
    CsvFile csv;
    std::string path;
    // A file that could not be made or written is dropped from the remembered names again, so
    // the history never offers a list that is not on the disk.
    auto forgetCurrentFile = [&]() { settings.WriteSettingInt(kSection, "Cnt", runningNumber - 1); };
    auto startNextFile = [&]() {
        path = platform::JoinPath(inputs.outputFolder, RememberExportFile(settings, runningNumber, log));
        if (!csv.Create(path)) {
            // A list that could not be made is a failed run, so it goes to the error list too.
            LogFailure(log, "  @打开文件错误【" + path + "】");
            forgetCurrentFile();
            return false;
        }
        csv.WriteLine(header);
        return true;
    };
    auto finishFile = [&]() {
        if (csv.Commit()) return true;
        LogFailure(log, "  @★★★写入文件错误【" + path + "】");
        forgetCurrentFile();
        return false;
    };

    // A file that fails ends the run; the end banner still closes its lines.
    if (!startNextFile()) return log.WriteEndBanner();
    for (const auto& file : ListFilesOfType(inputs.inputFolder, kFileType)) {
        const std::string number = text::ReplaceAll(text::AsciiUpper(file.name), ".PDF", "");
        std::optional<std::string> line = CsvLineOf(number);
        if (!line) {
            LogFailure(log, "  @★★★图号无法写入清单【" + file.name + "】");
            continue;
        }
        csv.WriteLine(*line);
        ++numbersWritten;
        if (numbersWritten % perFile != 0) continue;
        if (!finishFile()) return log.WriteEndBanner();
        log.AppendLog(fmt::sprintf("  @已导出【%s】-%d", path, numbersWritten));
        if (!startNextFile()) return log.WriteEndBanner();
    }

    // The last file made holds only its header when nothing was written at all, or when the
    // numbers filled the previous file exactly. It is not a list: it leaves the disk, the count
    // and the remembered names.
    int filesMade = runningNumber;
    if (numbersWritten == static_cast<long>(runningNumber - 1) * perFile) {
        csv.Discard();
        filesMade = runningNumber - 1;
        forgetCurrentFile();
    } else {
        if (!finishFile()) return log.WriteEndBanner();
        log.AppendLog(fmt::sprintf("  @已导出【%s】-%d", path, numbersWritten));
    }
    log.AppendLog(fmt::sprintf("  @共计【%d】个图号，保存【%d】个文件", numbersWritten, filesMade));
    log.WriteEndBanner();
}

}  // namespace fendrel::ops
