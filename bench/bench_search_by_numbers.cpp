// Search by drawing numbers (operation 4) on a folder of 20,000 drawings with a list of 2,000
// numbers, 1,500 of which name a file, against `cp` copying the same 1,500 files. The search
// has to find and copy; cp only copies, so the ratio shows what finding costs on top.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ops/local/LocalCopy.h"
#include "ops/local/SearchFilesByNumbers.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 20000;
constexpr int kNumbers = 2000;
constexpr int kMatching = 1500;
constexpr std::size_t kMatchedFileBytes = 64 * 1024;  // a small PDF drawing
constexpr std::size_t kOtherFileBytes = 4 * 1024;     // never read by the search
constexpr int kRounds = 9;

class CountingSink : public fendrel::ops::ILogSink {
public:
    void AppendLog(std::string_view) override { ++lines; }
    void AppendErrorLog(std::string_view) override { ++errors; }
    void WriteStartBanner() override {}
    void WriteEndBanner() override {}
    void WriteSeparator() override {}
    void MarkFailed() override {}
    int lines = 0;
    int errors = 0;
};

std::string FileName(int i) { return fmt::format("P{:05}_{}_ZX-{:05}_Q235_{}.PDF", 10000 + i % 97, i % 40, i, i % 9); }

void WriteBytes(const std::string& path, std::size_t bytes, int seed) {
    std::string content(bytes, static_cast<char>('a' + seed % 26));
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double RunCp(const std::vector<std::string>& sources, const std::string& target) {
    fs::remove_all(target);
    fs::create_directory(target);
    std::vector<char*> argv;
    std::string cp = "cp";
    argv.push_back(cp.data());
    std::vector<std::string> args(sources);
    args.push_back(target);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start cp\n");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto elapsed = Clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    return Seconds(elapsed);
}

double RunSearch(const fendrel::ops::OperationInputs& inputs) {
    // Both start from an empty target, so the figures compare finding-and-copying with copying.
    fs::remove_all(inputs.outputFolder + "/获取指定文件");
    CountingSink sink;
    auto start = Clock::now();
    fendrel::ops::SearchFilesByNumbers(inputs, sink);
    auto elapsed = Clock::now() - start;
    const auto copied = std::distance(fs::directory_iterator(inputs.outputFolder + "/获取指定文件"), fs::directory_iterator());
    if (copied != kMatching || sink.errors != kNumbers - kMatching) {
        std::fprintf(stderr, "search copied %ld files and reported %d numbers\n", static_cast<long>(copied), sink.errors);
        std::exit(1);
    }
    return Seconds(elapsed);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    std::string root = (fs::temp_directory_path() / "fendrel-bench-XXXXXX").string();
    if (!mkdtemp(root.data())) return 1;
    const std::string in = root + "/in", out = root + "/out", cpTarget = root + "/cp";
    fs::create_directories(in);
    fs::create_directories(out);

    // Every 13th file is wanted (1,500 of them), spread over the folder; the list mixes them
    // with 500 numbers no file carries, in an order unlike the folder's.
    std::vector<std::string> wantedSources;
    std::vector<std::string> numbers;
    for (int i = 0; i < kFiles; ++i) {
        const bool wanted = i % 13 == 0 && static_cast<int>(wantedSources.size()) < kMatching;
        WriteBytes(in + "/" + FileName(i), wanted ? kMatchedFileBytes : kOtherFileBytes, i);
        if (!wanted) continue;
        wantedSources.push_back(in + "/" + FileName(i));
        numbers.push_back(fmt::format("zx-{:05}", i));
    }
    for (int i = 0; i < kNumbers - kMatching; ++i) numbers.push_back(fmt::format("ZX-9{:05}", i));
    std::reverse(numbers.begin(), numbers.end());
    std::string list;
    for (const auto& n : numbers) list += n + "\r\n";

    fendrel::ops::OperationInputs inputs;
    inputs.inputFolder = in;
    inputs.outputFolder = out;
    inputs.numberList = list;

    // One round of each first, so both start from a warm page cache.
    RunSearch(inputs);
    RunCp(wantedSources, cpTarget);
    std::vector<double> searchTimes, cpTimes;
    for (int round = 0; round < kRounds; ++round) {
        searchTimes.push_back(RunSearch(inputs));
        cpTimes.push_back(RunCp(wantedSources, cpTarget));
    }
    std::vector<double> readTimes;
    for (int round = 0; round < kRounds; ++round) {
        CountingSink sink;
        auto start = Clock::now();
        fendrel::ops::ListFilesOfType(in, "PDF", sink, fendrel::platform::FolderOrder::AsStored);
        readTimes.push_back(Seconds(Clock::now() - start));
    }
    const double search = Median(searchTimes), cp = Median(cpTimes);
    std::printf("search by numbers: %d files, %d numbers, %d copied (%zu KiB each)\n", kFiles, kNumbers, kMatching,
                kMatchedFileBytes / 1024);
    std::printf("  operation 4 : %8.1f ms (median of %d)\n", search * 1000, kRounds);
    std::printf("    of which reading the folder once: %.1f ms\n", Median(readTimes) * 1000);
    std::printf("  cp          : %8.1f ms (median of %d)\n", cp * 1000, kRounds);
    std::printf("  ratio       : %8.2f x cp (target <= 1.30)\n", search / cp);
    fs::remove_all(root);
    return 0;
}
