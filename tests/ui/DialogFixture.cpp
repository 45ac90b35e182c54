/*
 * Builds the shared harness for the window tests: the roster site as text, and a fixture that
 * starts the application and its window model on a temporary folder as one persona. The fixture
 * then reads the window's lists back without their time prefixes. Start must run before any helper
 * that reads dlg. WaitForWorker runs the recording host's queued UI calls, so work posted from a
 * worker reaches the controls before a test looks at them.
 */
#include "DialogFixture.h"

#include <chrono>

#include "text/StringHelpers.h"

namespace fendrel::test {

// Columns two to four of each roster row hold the processor id, the disk serial (blank for none)
// and the computer name that the personas match. The fifth is the UID, so the mechanical persona
// reads as 103.
const char* TestSiteText() {
    return R"([document-server]
host = 127.0.0.1
port = 2121
user = fdocs1
password = docs-pass01

[laser-station]
host = 127.0.0.1
port = 2122
user = laserstat01
password = laser-pw1

[links]
help = https://docs.example.invalid/fendrel/help
rights-request = dingtalk://dingtalkclient/page/approval?process=fendrel-rights

[roster]
-1         | BFEBFBFF000A0650 | ADMIN-DISK-0001      | ADMIN-PC    | 1   | 管理员 | 信息部
0x00000000 | BFEBFBFF000A0651 |                      | ARCHIVE-PC  | 101 | 文档管 | 档案室
0x00000000 | BFEBFBFF000A0652 |                      | LASER-PC    | 102 | 激光员 | 激光组
0x00006000 | BFEBFBFF000A0653 | MECH-DISK-0001       | MECH-PC     | 103 | 机械师 | 机械部
0x0000481C | BFEBFBFF000A0654 | ELEC-DISK-0001.B2    | ELEC-PC     | 104 | 电子工 | 电子部
0x0000000A | BFEBFBFF000A0655 |                      | ELEC2-PC    | 105 | 电子新 | 电子部
0x000001E0 | BFEBFBFF000A0656 |                      | HR-PC       | 106 | 人事员 | 人事部
0x00001E00 | BFEBFBFF000A0657 |                      | OPS-PC      | 107 | 运营员 | 运营部
0x00000002 | BFEBFBFF000A0658 |                      | SALES-PC    | 108 | 销售员 | 销售部
0x00018000 | BFEBFBFF000A0659 |                      | PRODUCT-PC  | 109 | 产品员 | 产品部
0x00000000 | BFEBFBFF000A065A |                      | GUEST-PC    | 0   | 访客   | 访客
0x00040000 | BFEBFBFF000A065B |                      | TEST-PC     | 110 | 测试员 | 集成测试
)";
}

app::SiteData TestSite() { return app::ParseSiteData(TestSiteText(), "test site"); }

// Lines shorter than 14 bytes, or not bracketed at bytes 0 and 13, come back unchanged:
// "[09:05:03.007]text" becomes "text", while "text" stays "text".
std::string WithoutTime(const std::string& line) {
    // "[hh:mm:ss.mmm]" is 14 bytes.
    return line.size() >= 14 && line[0] == '[' && line[13] == ']' ? line.substr(14) : line;
}

void DialogTest::Start(const Persona& persona, const std::string& link, std::vector<ops::OperationRow> catalogue) {
    dlg.reset();  // a test may start the program again, as another persona
    // A 16-digit id splits into its low eight digits, parsed as the first value, and its high
    // eight, parsed as the second. Any other length, such as an empty id, leaves the previous
    // cpuId in place.
    std::string cpu = persona.cpuId;
    if (cpu.size() == 16)
        workstation.cpuId = platform::CpuIdLeaf1{text::ParseUnsigned(cpu.substr(8), 16),
                                                 text::ParseUnsigned(cpu.substr(0, 8), 16)};
    workstation.diskSerials = std::vector<std::string>{persona.diskSerials};
    workstation.processorId = cpu;
    workstation.computerName = persona.computerName;
    workstation.userName = "tester";
    std::string full = "fendrel";
    if (!link.empty()) full += " " + link;
    app = std::make_unique<app::CFendrelApp>(app::StartupInputs{dir.path(), full, link, &workstation});
    // The dialog is created only after the app is replaced, because its context refers to the app.
    // The observer is attached before OnInitDialog, so changes made during initialisation are
    // recorded too.
    dlg = std::make_unique<ui::CFendrelDlg>(ui::DialogContext{*app, site, workstation, host}, std::move(catalogue));
    dlg->AddObserver(&observed);
    dlg->OnInitDialog();
}

void DialogTest::StartAndEvaluateLink(const Persona& persona, const std::string& link,
                                      std::vector<ops::OperationRow> catalogue) {
    Start(persona, link, std::move(catalogue));
    dlg->OnTimer(ui::timers::kLinkEvaluation);
}

void DialogTest::Select(int operationIndex) { dlg->OnSelectionChanged(ui::ids::kOperationList, operationIndex); }

std::vector<std::string> DialogTest::LogLines(std::size_t from) const {
    std::vector<std::string> lines;
    const auto& items = Ctl(ui::ids::kActivityLog).items;
    for (std::size_t i = from; i < items.size(); ++i) lines.push_back(WithoutTime(items[i]));
    return lines;
}

std::vector<std::string> DialogTest::ErrorLines() const {
    std::vector<std::string> lines;
    for (const auto& l : Ctl(ui::ids::kErrorList).items) lines.push_back(WithoutTime(l));
    return lines;
}

std::size_t DialogTest::LogSize() const { return Ctl(ui::ids::kActivityLog).items.size(); }

bool DialogTest::LogContains(const std::string& text) const {
    for (const auto& l : LogLines())
        if (l == text) return true;
    return false;
}

void DialogTest::WaitForWorker() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Runs queued UI calls in 50 ms slices while the worker runs, for at most about five seconds.
    // It then runs whatever is still pending, so calls posted as the worker ended are not lost. A
    // worker still running at the limit is left running.
    while (dlg->WorkerRunning() && std::chrono::steady_clock::now() < until)
        host.queue.WaitAndRun(std::chrono::milliseconds(50));
    host.queue.RunPending();
}

}  // namespace fendrel::test
