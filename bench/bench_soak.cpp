// A soak: many runs of every kind of server operation in one process, against the real test
// server, to show that nothing grows with the number of runs. A leak of memory, of a
// descriptor (a socket, a file) or of a thread shows as a figure that keeps climbing.
//
// One part runs each kind RUNS times the way the headless host runs one link (a start-up, the
// window model, the worker, the wait), one run after the other: the station distribution and
// fetch, the PCB upload and download, the task attachments, the version check. Every 100 runs
// it prints the resident memory, the open descriptors and the threads.
//
// The other keeps one window model for RUNS runs of the same kinds in turn, as a window open all
// day does: its activity log stops at its limit of 4,000 lines, and the memory with it.
//
//     bench_soak [RUNS]        (default 1000 of each kind)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "app/Application.h"
#include "app/SiteData.h"
#include "support/RealFtpServer.h"
#include "support/TempDir.h"
#include "ui/ActivityLog.h"
#include "ui/ControlIds.h"
#include "ui/FendrelDlg.h"
#include "ui/HostServices.h"
#include "ui/UiCallQueue.h"
#include "ui/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;
using fendrel::test::RealFtpServer;
using fendrel::test::TempDir;
using fendrel::test::WriteFile;
namespace ids = fendrel::ui::ids;

// The administrator workstation of the site below: every operation is permitted to it.
constexpr const char* kWorkstation = "BFEBFBFF000A0650|ADMIN-DISK-0001|ADMIN-PC";
constexpr const char* kUid = "1";
constexpr const char* kVersion = "soak-1";

struct Sample {
    long rssKiB = 0;
    int descriptors = 0;
    int threads = 0;
};

// What the kernel says of this process now.
Sample Measure() {
    Sample s;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) s.rssKiB = std::atol(line.c_str() + 6);
        if (line.rfind("Threads:", 0) == 0) s.threads = std::atoi(line.c_str() + 8);
    }
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc/self/fd", error); !error && it != fs::directory_iterator(); it.increment(error))
        ++s.descriptors;
    return s;
}

void Empty(const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// One kind of operation: its link, the fields the headless host sets, and how the window model
// is given the same (its operation, type item, fields).
struct Kind {
    const char* name;
    const char* link;
    int operation;
    int typeIndex;  // -1: the operation has no type selector
    fendrel::ui::headless::HeadlessOptions options;
    std::function<void()> before;  // makes the run repeatable: clears what the last one left
};

// The document server and the laser station with what the operations expect to find, the
// local folders, the program folder and the site data that ties them together.
class Stage {
public:
    Stage() : server({{"docs", "docs-pw", "docs"}, {"laser", "laser-pw", "station"}}) {}

    bool Start() {
        if (!server.Started()) {
            fmt::print(stderr, "bench_soak: the test server did not start: {}\n", server.Error());
            return false;
        }
        const std::string docs = server.HomeOf("docs");
        for (const char* folder : {"pcb", "spec", "soft", "ui", "bid", "interview", "server", "task", "knowledge",
                                   "upload", "temp"})
            fs::create_directories(docs + "/" + folder);
        WriteFile(docs + "/update/FendrelFtp.ini", std::string("[Info]\r\nVer=") + kVersion + "\r\n");
        // What the web platform prepares for the PCB download of the administrator.
        WriteFile(docs + "/temp/pcb_CB24002001_1_" + kUid + ".zip", std::string(64 * 1024, 'p'));

        const std::string station = server.HomeOf("laser");
        for (const char* name : {"P24001_1_ZX-1001_Q235_3.DXF", "P24001_2_ZX-1002_Q235_2.DXF",
                                 "P24001_3_ZX-1003_SUS304_1.DXF", "P24001_5_ZX-1005_Q345_4.DXF"})
            WriteFile(station + "/P24001/" + name, std::string(32 * 1024, 'd'));
        fs::create_directories(station + "/P24002");

        for (const char* name : {"P24002_1_ZX-2001_Q235_3.DXF", "P24002_2_ZX-2002_Q235_2.DXF",
                                 "P24002_3_ZX-2003_Q345_1.DXF"})
            WriteFile(Local("projects/P24002/") + name, std::string(32 * 1024, 'l'));
        for (const char* name : {"CB24002001_1.zip", "CB24002001_2.zip"})
            WriteFile(Local("pcb/") + name, std::string(64 * 1024, 'z'));
        WriteFile(Local("attachments/plan.pdf"), std::string(16 * 1024, 'a'));
        WriteFile(Local("attachments/photo.png"), std::string(16 * 1024, 'b'));
        Empty(Local("fetched"));
        Empty(Local("downloads"));
        fs::create_directories(Local("program"));
        WriteFile(Local("program/Fendrel.ini"), std::string("[Info]\r\nVer=") + kVersion + "\r\n");

        const std::string port = std::to_string(server.Port());
        site = fendrel::app::ParseSiteData(
            "[document-server]\nhost = 127.0.0.1\nport = " + port + "\nuser = docs\npassword = docs-pw\n"
            "[laser-station]\nhost = 127.0.0.1\nport = " + port + "\nuser = laser\npassword = laser-pw\n"
            "[links]\nhelp = https://help.invalid/\nrights-request = https://rights.invalid/\n"
            "[roster]\n-1 | BFEBFBFF000A0650 | ADMIN-DISK-0001 | ADMIN-PC | 1 | 管理员 | 信息部\n",
            "soak.site");
        fendrel::app::CommandLine commandLine;
        commandLine.workstation = kWorkstation;
        std::string error;
        workstation = fendrel::app::ResolveWorkstation(commandLine, error);
        if (!workstation) {
            fmt::print(stderr, "bench_soak: {}\n", error);
            return false;
        }
        return true;
    }

    std::string Local(const std::string& name) const { return local.path() + "/" + name; }

    std::vector<Kind> Kinds() const {
        using Options = fendrel::ui::headless::HeadlessOptions;
        const std::string fetched = Local("fetched");
        return {
            {"station distribution", "fendrel://0,0", 0, -1,
             Options{.inputFolder = Local("projects"), .code = "P24002", .mode = 0}, nullptr},
            {"station fetch", "fendrel://1,0", 1, -1, Options{.outputFolder = fetched, .code = "P24001"},
             [fetched] { Empty(fetched); }},
            {"PCB upload", "fendrel://13,0", 13, -1, Options{.inputFolder = Local("pcb")}, nullptr},
            {"PCB download", "fendrel://14,0,CB24002001", 14, 0,
             Options{.outputFolder = Local("downloads"), .code = "CB24002001"}, nullptr},
            {"task attachments", "fendrel://29,0", 29, -1, Options{.inputFolder = Local("attachments")}, nullptr},
            {"version check", "fendrel://7,0", 7, -1, Options{}, nullptr},
        };
    }

    RealFtpServer server;
    TempDir local;
    fendrel::app::SiteData site;
    std::unique_ptr<fendrel::platform::IWorkstation> workstation;
};

void PrintHeader(const char* first) {
    fmt::print("{:>22} {:>6} {:>10} {:>6} {:>8} {:>8} {:>9}\n", first, "runs", "RSS KiB", "fds", "threads", "failed",
               "ms/run");
}

void PrintRow(const std::string& name, int runs, const Sample& s, int failed, double msPerRun, const std::string& extra = {}) {
    fmt::print("{:>22} {:>6} {:>10} {:>6} {:>8} {:>8} {:>9.1f}{}\n", name, runs, s.rssKiB, s.descriptors, s.threads,
               failed, msPerRun, extra);
    std::fflush(stdout);
}

// Every run as its own headless run, in this one process. Each kind has a server and
// folders of its own: the test server ends itself after 15 minutes, which a busy machine can
// take for a thousand runs of all kinds.
bool HeadlessRuns(int runs) {
    fmt::print("\nHeadless host: {} runs of each kind, one after the other\n", runs);
    PrintHeader("kind");
    bool allRan = true;
    std::size_t count = 1;
    for (std::size_t k = 0; k < count; ++k) {
        Stage stage;
        if (!stage.Start()) return false;
        const std::vector<Kind> kinds = stage.Kinds();
        count = kinds.size();
        const Kind& kind = kinds[k];
        const std::string output = stage.Local("run-output.txt");
        int failed = 0;
        auto start = std::chrono::steady_clock::now();
        for (int run = 1; run <= runs; ++run) {
            if (kind.before) kind.before();
            std::FILE* out = std::fopen(output.c_str(), "w");
            if (!out) return false;
            fendrel::app::CFendrelApp app({stage.Local("program"), std::string("fendrel ") + kind.link, kind.link,
                                           stage.workstation.get()});
            const int status = fendrel::ui::headless::RunHeadless(
                {.app = app, .site = stage.site, .workstation = *stage.workstation, .options = kind.options,
                 .out = out, .err = out});
            std::fclose(out);
            if (status != 0 && failed++ == 0)
                fmt::print("  first failed run of {} (status {}):\n{}\n", kind.name, status,
                           fendrel::test::ReadFile(output));
            if (run % 100 == 0 || run == runs) {
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                PrintRow(kind.name, run, Measure(), failed, ms / run);
            }
        }
        allRan = allRan && failed == 0;
    }
    return allRan;
}

// Desktop services of a window that nobody clicks: the worker's calls to the window's thread
// are run here, between runs, as a window's message loop runs them.
class QuietHost : public fendrel::ui::IHostServices {
public:
    void ShellOpen(const std::string&) override {}
    bool SetClipboardText(const std::string&) override { return false; }
    std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> PickFolder(const std::string&, const std::string&) override { return std::nullopt; }
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void PostToUiThread(std::function<void()> call) override { queue.Post(std::move(call)); }
    void CloseWindow(fendrel::ui::CloseKind) override {}
    fendrel::ui::UiCallQueue queue;
};

// One window model all along.
bool WindowModelRuns(int runs) {
    Stage stage;
    if (!stage.Start()) return false;
    fmt::print("\nOne window model: {} runs, the kinds in turn\n", runs);
    PrintHeader("after run");
    fendrel::app::CFendrelApp app({stage.Local("program"), "fendrel", "", stage.workstation.get()});
    QuietHost host;
    fendrel::ui::CFendrelDlg dlg({app, stage.site, *stage.workstation, host});
    dlg.OnInitDialog();
    const std::vector<Kind> kinds = stage.Kinds();
    int failed = 0;
    std::size_t mostLines = 0;
    auto start = std::chrono::steady_clock::now();
    for (int run = 1; run <= runs; ++run) {
        const Kind& kind = kinds[static_cast<std::size_t>(run - 1) % kinds.size()];
        if (kind.before) kind.before();
        dlg.OnSelectionChanged(ids::kOperationList, kind.operation);
        if (kind.typeIndex >= 0) dlg.OnSelectionChanged(ids::kTypeSelector, kind.typeIndex);
        const auto& o = kind.options;
        if (o.inputFolder) dlg.OnFolderChosen(fendrel::ui::FolderRole::Input, *o.inputFolder);
        if (o.outputFolder) dlg.OnFolderChosen(fendrel::ui::FolderRole::Output, *o.outputFolder);
        if (o.code) dlg.OnTextEdited(ids::kCode, *o.code);
        if (o.mode) dlg.OnSelectionChanged(ids::kMode, *o.mode);
        dlg.OnButton(ids::kExecute);
        while (dlg.AnyRunUnderWay()) host.queue.WaitAndRun(std::chrono::milliseconds(100));
        host.queue.RunPending();
        if (dlg.LastOutcome() != fendrel::ui::ExecuteOutcome::Ran || dlg.LastRunOutcome() != fendrel::ops::Outcome::Ran)
            ++failed;
        const std::size_t lines = dlg.GetControl(ids::kActivityLog).items.size();
        mostLines = std::max(mostLines, lines);
        if (run % 100 == 0 || run == runs) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            PrintRow(std::to_string(run), run, Measure(), failed, ms / run,
                     fmt::format("   log {} lines, at most {} so far (limit {})", lines, mostLines,
                                 fendrel::ui::kMaxLogLines));
        }
    }
    return failed == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    PrintHeader("before");
    PrintRow("start", 0, Measure(), 0, 0);
    const bool window = WindowModelRuns(runs);
    const bool headless = HeadlessRuns(runs);
    if (!headless || !window) fmt::print("Some runs failed; their figures still count, but look at why.\n");
    return 0;
}
