// Drawing-number list export (operation 11) with a count of 1, so every PDF makes one CSV file
// and one remembered name. The time per file must stay flat as the folder grows: the names are
// remembered in one settings write at the end, not in two writes (each a rewrite and sync of
// the whole, growing settings file) per file.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "ops/local/DrawingNumberListExport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class CountingSink : public fendrel::ops::ILogSink {
public:
    void AppendLog(std::string_view) override {}
    void AppendErrorLog(std::string_view) override { ++errors; }
    void WriteStartBanner() override {}
    void WriteEndBanner() override {}
    void WriteSeparator() override {}
    void MarkFailed() override {}
    int errors = 0;
};

double Export(const std::string& root, int files) {
    const std::string in = root + "/in-" + std::to_string(files), out = root + "/out-" + std::to_string(files);
    fs::create_directories(in);
    fs::create_directories(out);
    for (int i = 0; i < files; ++i) std::ofstream(in + fmt::format("/ZX-{:05}.PDF", i));
    fendrel::ops::OperationInputs inputs;
    inputs.inputFolder = in;
    inputs.outputFolder = out;
    inputs.countText = "1";
    inputs.mainSettingsPath = root + "/Fendrel.ini";
    CountingSink sink;
    const auto start = Clock::now();
    fendrel::ops::ExportDrawingNumberList(inputs, sink);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (sink.errors != 0) {
        std::fprintf(stderr, "the export reported %d failures\n", sink.errors);
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main() {
    std::string root = (fs::temp_directory_path() / "fendrel-bench-XXXXXX").string();
    if (!mkdtemp(root.data())) return 1;
    std::printf("drawing-number list export, count 1 (one CSV file per PDF)\n");
    for (int files : {1000, 2000, 4000}) {
        const double seconds = Export(root, files);
        std::printf("  %5d files: %8.1f ms  %6.1f us per file\n", files, seconds * 1000, seconds * 1e6 / files);
    }
    fs::remove_all(root);
    return 0;
}
