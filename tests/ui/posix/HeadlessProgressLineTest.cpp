// The headless host's progress line: on a terminal it rewrites itself and makes room for the log
// lines; redirected, the error stream gets none of it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "../DialogFixture.h"
#include "text/Gbk.h"
#include "text/StringHelpers.h"
#include "ui/headless/HeadlessHost.h"

namespace fendrel::test {
namespace {

namespace hl = ui::headless;

class HeadlessProgressLine : public DialogTest {
protected:
    // Runs the sales workstation's list download (22) with a work that reports two steps of
    // progress around one line, its errors going to `err`.
    int Run(std::FILE* err, std::FILE* out) {
        std::string cpu = personas::kSales.cpuId;
        workstation.cpuId = platform::CpuIdLeaf1{text::ParseUnsigned(cpu.substr(8), 16),
                                                 text::ParseUnsigned(cpu.substr(0, 8), 16)};
        workstation.diskSerials = std::vector<std::string>{personas::kSales.diskSerials};
        workstation.computerName = personas::kSales.computerName;
        const std::string link = "fendrel://22,0,1";
        app = std::make_unique<app::CFendrelApp>(app::StartupInputs{dir.path(), "fendrel " + link, link, &workstation});
        auto catalogue = ops::BuiltInCatalogue();
        catalogue[22].work = [this](const ops::OperationInputs&, ops::RunContext& run) {
            run.ReportProgress(first);
            run.AppendLog("  @between");
            run.ReportProgress(second);
        };
        hl::HeadlessOptions options;
        options.outputFolder = dir.path();
        return hl::RunHeadless({*app, site, workstation, options, std::move(catalogue), out, err});
    }
    static std::string ReadAll(int fd) {
        std::string s;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            s.append(buf, static_cast<std::size_t>(n));
        }
        return s;
    }
    static std::string ReadAll(std::FILE* f) {
        std::rewind(f);
        std::string s;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
        return s;
    }

    ops::TransferProgress first{.fileNumber = 1, .fileCount = 2, .name = "一.zip", .done = 10, .total = 100,
                                .bytesPerSecond = 1024};
    ops::TransferProgress second{.fileNumber = 2, .fileCount = 2, .name = "b.zip", .done = 50, .total = 100};
};

TEST_F(HeadlessProgressLine, OnATerminalTheLineRewritesItselfAndLeavesTheLogLinesWhole) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    std::FILE* terminal = std::fopen(::ptsname(master), "w");
    ASSERT_NE(terminal, nullptr);
    std::FILE* out = std::tmpfile();

    EXPECT_EQ(Run(terminal, out), hl::exit_status::kSuccess);
    std::fclose(terminal);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    const std::string shown = ReadAll(master);
    ::close(master);

    const std::string firstText = ops::ProgressText(first);   // "1/2 一.zip 10% 1.0 KB/s 剩余 00:01"
    const std::string secondText = ops::ProgressText(second);  // "2/2 b.zip 50%"
    // The first line, erased before the log line is printed, then the second, erased at the end:
    // every erasure covers the whole width of the line it removes, two columns for a Chinese
    // character.
    const std::size_t firstWidth = 34;
    const std::size_t secondWidth = 13;
    EXPECT_EQ(shown, "\r" + firstText + "\r" + std::string(firstWidth, ' ') + "\r" + "\r" + secondText + "\r" +
                         std::string(secondWidth, ' ') + "\r");
    // The log itself goes to standard output alone, untouched.
    const std::string printed = ReadAll(out);
    std::fclose(out);
    EXPECT_NE(printed.find("]  @between\n"), std::string::npos);
    EXPECT_EQ(printed.find('\r'), std::string::npos);
}

TEST_F(HeadlessProgressLine, RedirectedTheErrorStreamGetsNoProgress) {
    std::FILE* err = std::tmpfile();
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(Run(err, out), hl::exit_status::kSuccess);
    EXPECT_EQ(ReadAll(err), "");
    EXPECT_EQ(ReadAll(out).find('\r'), std::string::npos);
    std::fclose(err);
    std::fclose(out);
}

}  // namespace
}  // namespace fendrel::test
