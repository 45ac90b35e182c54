#include "ui/headless/HeadlessHost.h"

#include <chrono>
#include <map>

#include "platform/File.h"
#include "platform/ProcessEntry.h"
#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/StringHelpers.h"
#include "ui/FendrelDlg.h"
#include "ui/UiCallQueue.h"

namespace fendrel::ui::headless {
namespace {

// Desktop services without a desktop: nothing is opened or asked, timers are only noted (the
// host runs the link evaluation itself, and the start-up check is not its business).
class Host : public IHostServices {
public:
    explicit Host(std::FILE* err) : err_(err) {}

    void ShellOpen(const std::string& target) override {
        std::fprintf(err_, "fendrel: headless, not opening %s\n", target.c_str());
    }
    bool SetClipboardText(const std::string&) override { return false; }
    std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> PickFolder(const std::string&, const std::string&) override { return std::nullopt; }
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void PostToUiThread(std::function<void()> call) override { queue.Post(std::move(call)); }
    void CloseWindow(CloseKind) override {}

    UiCallQueue queue;

private:
    std::FILE* err_;
};

// Prints the two lists as they grow, and on a terminal one line of progress below them.
class Printer : public IDialogObserver {
public:
    /// `progressTo`: where the progress line goes; null for none.
    Printer(std::FILE* out, std::FILE* progressTo) : out_(out), progress_(progressTo) {}

    void OnLineAppended(int listId, const std::string& line) override {
        // Output and errors share the terminal: the progress line makes room for the log line
        // and comes back with the next report.
        EraseProgress();
        if (listId == ids::kActivityLog) std::fprintf(out_, "%s\n", line.c_str());
        else if (listId == ids::kErrorList) std::fprintf(out_, "ERROR %s\n", line.c_str());
        std::fflush(out_);
    }

    void OnProgressChanged(const ops::TransferProgress* progress) override {
        if (!progress_) return;
        if (!progress) return EraseProgress();
        const std::string text = ops::ProgressText(*progress);
        const std::size_t width = Columns(text);
        // Spaces over what is left of a longer line before, then back to the line's start.
        std::fprintf(progress_, "\r%s%s", text.c_str(), std::string(shownWidth_ > width ? shownWidth_ - width : 0, ' ').c_str());
        std::fflush(progress_);
        shownWidth_ = width;
    }

    void EraseProgress() {
        if (!progress_ || shownWidth_ == 0) return;
        std::fprintf(progress_, "\r%s\r", std::string(shownWidth_, ' ').c_str());
        std::fflush(progress_);
        shownWidth_ = 0;
    }

private:
    // Terminal columns: a Chinese character takes two, as its GBK form has two bytes.
    static std::size_t Columns(const std::string& text) {
        std::size_t columns = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80) continue;
            columns += c >= 0xE0 ? 2 : 1;
        }
        return columns;
    }

    std::FILE* out_;
    std::FILE* progress_;
    std::size_t shownWidth_ = 0;
};

bool ReadIndex(const std::string& value, int limit, std::optional<int>& into) {
    std::string t = text::Trim(value);
    text::NumberReading index = text::ReadNumber(t, 10, text::Lead::Digits);
    // Digits only, and few enough that the value fits an int.
    if (index.digits == 0 || index.digits != t.size() || index.digits > 9) return false;
    int v = static_cast<int>(index.value);
    if (limit >= 0 && v > limit) return false;
    into = v;
    return true;
}

// The number list file as the program's text: UTF-8, or GBK as the company's files often are.
bool ReadNumberList(const std::string& path, std::string& list, std::string& error) {
    std::string bytes;
    if (std::error_code failure = platform::ReadWholeFile(path, bytes)) {
        error = "cannot read the number list file " + path + ": " + failure.message();
        return false;
    }
    if (text::IsValidUtf8(bytes)) {
        list = bytes;
        return true;
    }
    if (auto utf8 = text::GbkToUtf8(bytes)) {
        list = *utf8;
        return true;
    }
    error = "the number list file is neither UTF-8 nor GBK text: " + path;
    return false;
}

void ApplyOptions(CFendrelDlg& dlg, const HeadlessOptions& o, const std::string& numberList) {
    // The type first: its selection update reloads the remembered fields, which the other
    // options then replace. The update would also put the remembered code over the one the
    // link gave, so the code field keeps what it held (the remembered fields of the same
    // operation are back already, and only the code is the link's); --code below still wins.
    if (o.typeIndex) {
        std::string code = dlg.GetControl(ids::kCode).text;
        dlg.OnSelectionChanged(ids::kTypeSelector, *o.typeIndex);
        dlg.OnTextEdited(ids::kCode, code);
    }
    if (o.inputFolder) dlg.OnFolderChosen(FolderRole::Input, *o.inputFolder);
    if (o.outputFolder) dlg.OnFolderChosen(FolderRole::Output, *o.outputFolder);
    if (o.code) dlg.OnTextEdited(ids::kCode, *o.code);
    if (o.numberListFile) dlg.OnTextEdited(ids::kNumberList, numberList);
    if (o.count) dlg.OnTextEdited(ids::kCount, *o.count);
    if (o.fileType) dlg.OnSelectionChanged(ids::kFileType, *o.fileType);
    if (o.mode) dlg.OnSelectionChanged(ids::kMode, *o.mode);
}

}  // namespace

std::vector<std::string> HeadlessOptionNames() {
    return {"--input-folder", "--output-folder", "--code", "--number-list", "--count",
            "--file-type",    "--mode",          "--type-index"};
}

bool ParseHeadlessOptions(const std::vector<std::string>& hostOptions, HeadlessOptions& o, std::string& error) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < hostOptions.size(); i = next) {
        const std::string& name = hostOptions[i];
        // The one option without a value.
        if (name == "--log-file") {
            o.logFile = true;
            next = i + 1;
            continue;
        }
        next = i + 2;
        if (i + 1 >= hostOptions.size()) {
            error = "unknown option " + name;
            return false;
        }
        const std::string& value = hostOptions[i + 1];
        bool ok = true;
        if (name == "--input-folder") o.inputFolder = value;
        else if (name == "--output-folder") o.outputFolder = value;
        else if (name == "--code") o.code = value;
        else if (name == "--number-list") o.numberListFile = value;
        else if (name == "--count") o.count = value;
        else if (name == "--file-type") ok = ReadIndex(value, 2, o.fileType);
        else if (name == "--mode") ok = ReadIndex(value, 1, o.mode);
        else if (name == "--type-index") ok = ReadIndex(value, -1, o.typeIndex);
        else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    return true;
}

const char* HeadlessUsage() {
    // The fields by the names the window shows beside them (the code entry's caption changes
    // with the operation), so that a user who knows the window finds them here.
    return "Headless run (--headless): start-up, the link, the operation, without a window.\n"
           "  Every activity-log line is printed as it is appended; error-list lines start with \"ERROR \".\n"
           "  Field values, applied after the link's selection update and before it executes:\n"
           "  --input-folder DIR    输入文件夹, the input folder\n"
           "  --output-folder DIR   输出文件夹, the output folder\n"
           "  --code TEXT           项目编号, 物料代码 or the ID the operation asks for (the code entry)\n"
           "  --number-list FILE    图号（或物料号）清单, one number per line, UTF-8 or GBK\n"
           "  --count N             数量, the numbers per exported list file (the count field)\n"
           "  --file-type 0|1|2     PDF文件, DXF文件 or ZIP文件 (the file-type box)\n"
           "  --mode 0|1            全量上传 or 增量上传 (full or incremental upload)\n"
           "  --type-index N        the type selector's item N, counted from 0 (for example 线束图纸 is 1\n"
           "                        for the drawing download)\n"
           "  --log-file            also append every line to logs/Fendrel-YYYYMMDD.log in the program folder\n"
           "  Exit status, the same for every operation:\n"
           "    0 the operation ran without a failure (or no LINK was given);\n"
           "    1 it ran and reported a failure, or was stopped;\n"
           "    2 unusable command line, number list file or site data;\n"
           "    3 it ran nothing: no operation named, not permitted, parameters refused, or not in this build.\n"
           "  Without a LINK the host starts up, runs the selection update and exits.";
}

int RunHeadless(HeadlessRun run) {
    std::string numberList;
    std::string error;
    if (run.options.numberListFile && !ReadNumberList(*run.options.numberListFile, numberList, error)) {
        std::fprintf(run.err, "fendrel: %s\n", error.c_str());
        return exit_status::kUsage;
    }

    Host host(run.err);
    // Only a person watching a terminal has use for a line that rewrites itself; redirected
    // output stays exactly the log.
    Printer printer(run.out, platform::IsTerminal(run.err) ? run.err : nullptr);
    app::SiteData site = run.site;
    if (run.options.logFile) site.logFile = true;
    CFendrelDlg dlg({run.app, site, run.workstation, host}, std::move(run.catalogue));
    dlg.AddObserver(&printer);
    dlg.OnInitDialog();

    // The link at once: no window has to settle first.
    bool wantsExecution = dlg.ApplyLinkSelection();
    ApplyOptions(dlg, run.options, numberList);
    if (wantsExecution) dlg.AutoExecuteFromLink();

    while (dlg.AnyRunUnderWay()) host.queue.WaitAndRun(std::chrono::milliseconds(100));
    host.queue.RunPending();
    printer.EraseProgress();
    dlg.RemoveObserver(&printer);

    if (run.app.commandLineArguments.empty()) return exit_status::kSuccess;
    switch (dlg.LastOutcome()) {
    case ExecuteOutcome::None:
    case ExecuteOutcome::Refused:
    case ExecuteOutcome::CheckFailed:
    case ExecuteOutcome::NotAvailable:
        return exit_status::kRanNothing;
    case ExecuteOutcome::NotStarted:
        return exit_status::kFailure;
    case ExecuteOutcome::Ran:
        break;
    }
    switch (dlg.LastRunOutcome().value_or(ops::Outcome::Failed)) {
    case ops::Outcome::Ran: return exit_status::kSuccess;
    case ops::Outcome::Refused: return exit_status::kRanNothing;
    case ops::Outcome::Failed:
    case ops::Outcome::Stopped: break;
    }
    return exit_status::kFailure;
}

}  // namespace fendrel::ui::headless
