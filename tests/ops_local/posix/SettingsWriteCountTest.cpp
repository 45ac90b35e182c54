// How often the list export writes the settings file, counted by a watch on its folder (inotify:
// Linux only; the rule itself is the same code on Windows).
#include <sys/inotify.h>
#include <unistd.h>

#include <fmt/printf.h>

#include "../LocalOpsFixture.h"
#include "app/Settings.h"
#include "ops/local/DrawingNumberListExport.h"
#include "platform/Clock.h"

namespace fendrel::test {
namespace {

class ExportSettingsWrite : public LocalOpsTest {
protected:
    static std::string CsvName(int n) {
        const platform::LocalTime now = platform::NowLocal();
        return fmt::sprintf("导出图号清单-%04d%02d%02d-%d.csv", now.year, now.month, now.day, n);
    }
    std::string Remembered(const std::string& key) const { return app::ReadIniValue("His_11", key, inputs.mainSettingsPath); }
};

TEST_F(ExportSettingsWrite, RemembersTheRunsFilesInOneSettingsWrite) {
    // Each write replaces the settings file under its name; a watch on the folder counts them.
    inputs.countText = "1";
    for (const char* name : {"A.PDF", "B.PDF", "C.PDF", "D.PDF"}) AddInput(name);
    app::WriteIniValue("His_11", "CsvFile_9", "from an earlier run", inputs.mainSettingsPath);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, temp.path().c_str(), IN_MOVED_TO), 0);

    ops::ExportDrawingNumberList(inputs, log);

    int replacements = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            if (std::string_view(reinterpret_cast<inotify_event*>(p)->name) == "Fendrel.ini") ++replacements;
    close(watch);
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(Remembered("Cnt"), "4");
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Remembered(fmt::sprintf("CsvFile_%d", n)), CsvName(n));
    EXPECT_EQ(Remembered("CsvFile_9"), "from an earlier run") << "other keys stay";
}

}  // namespace
}  // namespace fendrel::test
