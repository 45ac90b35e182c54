#include "ops/local/DrawingNumberListExport.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/printf.h>

#include "app/Settings.h"
#include "ops/common/RunContext.h"
#include "ops/local/LocalCopy.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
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
        return !file_.Open(partPath_, platform::OpenMode::Replace);
    }
    /// The file keeps a failed write and answers it at Commit.
    void WriteLine(std::string_view gbkText) {
        file_.Write(gbkText);
        file_.Write("\n");
    }
    /// Closes the file under its final name; the reason when a write or the rename failed.
    std::error_code Commit() {
        std::error_code error = file_.Close();
        if (!error) error = platform::RenamePath(partPath_, path_);
        if (error) platform::DeleteOneFile(partPath_);
        return error;
    }
    void Discard() {
        file_.Close();
        platform::DeleteOneFile(partPath_);
    }
    ~CsvFile() {
        if (file_.IsOpen()) Discard();
    }

private:
    std::string path_;
    std::string partPath_;
    platform::File file_;
};

/// The names of the CSV files of this run, for the history of operation 11 ("Cnt" and
/// "CsvFile_<n>"). They are written once, when the run ends: a write per file rewrote and
/// synced the whole settings file each time, which made a long export slow down with the
/// square of its files.
class ExportRecord {
public:
    /// The next running number's file name, remembered.
    const std::string& Next() { return names_.emplace_back(ExportFileName(static_cast<int>(names_.size()) + 1)); }
    /// The last file did not stay on the disk; the history must not offer it.
    void ForgetLast() { names_.pop_back(); }
    int Count() const { return static_cast<int>(names_.size()); }

    void Save(const app::Settings& settings, ILogSink& log) const {
        std::vector<std::pair<std::string, std::string>> keys{{"Cnt", fmt::sprintf("%d", Count())}};
        for (std::size_t i = 0; i < names_.size(); ++i) keys.emplace_back(fmt::sprintf("CsvFile_%d", i + 1), names_[i]);
        if (!settings.WriteSettings(kSection, keys))
            LogFailure(log, fmt::sprintf("  @★★★保存记录失败【%s】", settings.MainPath()));
    }

private:
    std::vector<std::string> names_;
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

namespace {

/// Writes the lists; the number of drawing numbers written, or nullopt when a file could not be
/// made or written (the run has then said so in both lists).
std::optional<std::uint64_t> WriteLists(const OperationInputs& inputs, std::uint32_t perFile, ExportRecord& record,
                                        ILogSink& log) {
    const std::string header = *text::Utf8ToGbk("图号");
    std::uint64_t numbersWritten = 0;
    CsvFile csv;
    std::string path;
    auto startNextFile = [&]() {
        path = platform::JoinPath(inputs.outputFolder, record.Next());
        if (!csv.Create(path)) {
            // A list that could not be made is a failed run, so it goes to the error list too.
            LogFailure(log, "  @打开文件错误【" + path + "】");
            record.ForgetLast();
            return false;
        }
        csv.WriteLine(header);
        return true;
    };
    auto finishFile = [&]() {
        const std::error_code error = csv.Commit();
        if (!error) return true;
        LogFailure(log, "  @★★★写入文件错误【" + path + "】" + ReasonSuffix(error));
        record.ForgetLast();
        return false;
    };

    if (!startNextFile()) return std::nullopt;
    for (const auto& file : ListFilesOfType(inputs.inputFolder, "PDF", log)) {
        const std::string number = text::ReplaceAll(text::AsciiUpper(file.name), ".PDF", "");
        std::optional<std::string> line = CsvLineOf(number);
        if (!line) {
            LogFailure(log, "  @★★★图号无法写入清单【" + file.name + "】");
            continue;
        }
        csv.WriteLine(*line);
        ++numbersWritten;
        if (numbersWritten % perFile != 0) continue;
        if (!finishFile()) return std::nullopt;
        log.AppendLog(fmt::sprintf("  @已导出【%s】-%d", path, numbersWritten));
        if (!startNextFile()) return std::nullopt;
    }

    // The last file made holds only its header when nothing was written at all, or when the
    // numbers filled the previous file exactly. It is not a list: it leaves the disk and the
    // remembered names.
    if (numbersWritten == static_cast<std::uint64_t>(record.Count() - 1) * perFile) {
        csv.Discard();
        record.ForgetLast();
        return numbersWritten;
    }
    if (!finishFile()) return std::nullopt;
    log.AppendLog(fmt::sprintf("  @已导出【%s】-%d", path, numbersWritten));
    return numbersWritten;
}

}  // namespace

void ExportDrawingNumberList(const OperationInputs& inputs, ILogSink& log) {
    // The window's count check reads the count with the same reader and refuses 0 (and text
    // without digits, which reads as 0); the run still refuses it, since it cannot be the number
    // of lines per file, before it touches anything.
    const std::uint32_t perFile = text::ReadLeadingDigits(inputs.countText);
    if (perFile == 0) {
        LogFailureLine(log, "★★★数量必须大于0");
        return;
    }
    RunBanners banners(log);
    log.AppendLog("  @遍历文件类型：【PDF】");
    log.AppendLog(fmt::sprintf("  @图号数量-%d", perFile));

    ExportRecord record;
    const std::optional<std::uint64_t> numbersWritten = WriteLists(inputs, perFile, record, log);
    // Also after a failure: the files that were made stay on the disk and in the history.
    record.Save(app::Settings(inputs.mainSettingsPath, std::string()), log);
    if (numbersWritten)
        log.AppendLog(fmt::sprintf("  @共计【%d】个图号，保存【%d】个文件", *numbersWritten, record.Count()));
}

}  // namespace fendrel::ops
