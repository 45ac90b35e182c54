// Upload and download throughput of the FTP client on loopback, next to curl in the same
// data-connection mode against the same server: first the test server (pyftpdlib), then Debian's
// vsftpd where it is installed (tools/bench.sh installs it); each in active mode (the default)
// and in passive mode (EPSV), as a server profile can ask for.
//
//     bench_ftp_transfer [MiB [runs]]     (default 256 MiB, 5 runs)
//
// The client runs with its default block size, with 2048-byte blocks, with an observer attached
// that reads the bytes (which makes it move every byte through its own buffer, block by block),
// and with one that says it does not (as the station operations' error observer does, which
// keeps the path where the system moves the bytes), and with the progress observer of every
// run, whose reports are formatted as the status field shows them; each ratio is that row's rate over curl's in
// the same run. The targets at the end compare rows within each run as well. Every transfer starts from an empty
// target and is checked for its size. The machine is shared and its load changes from second
// to second, so each run moves every row once, one right after the other, and the ratios to
// curl are taken within a run; the report gives the lowest, the median and the highest of the
// runs.
//
// The bare socket rows do the least an FTP transfer can take (BareFtpTransfer.h), for the
// ceiling that a client can reach against each server.
//
// "server busy" is the server's processor time over the transfer's wall-clock time. Near 1 the
// single-threaded server is the bottleneck: no client, curl included, can move the bytes faster
// against it, and the ratio to curl only shows which sender costs the server less per byte.
// On an upload every server copies each byte twice (from the connection, into its file), so the
// upload ratio is bounded by how close curl already comes to that server's own limit.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <fmt/format.h>

#include "ftp/FTPClient.h"
#include "ftp/socket/BlockingSocket.h"
#include "ops/common/ProgressObserver.h"
#include "BareFtpTransfer.h"
#include "VsftpdServer.h"
#include "support/RealFtpServer.h"

namespace {

using fendrel::bench::BareFtpTransfer;
using fendrel::test::RealFtpServer;

// Wall-clock seconds of one transfer, and the processor seconds this process spent on it (the
// client's work; curl's is its own process's and shows as about 0).
double Seconds(const std::function<bool()>& run, bool& ok, double& processorSeconds) {
    const std::clock_t processorStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    ok = run();
    processorSeconds = static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor seconds a process has had so far, from the scheduler's own nanosecond count; 0
// where the system does not tell. The test server is one Python process with one busy thread.
double ProcessorSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long nanoseconds = 0;
    in >> nanoseconds;
    return static_cast<double>(nanoseconds) / 1e9;
}

void WriteTestFile(const std::string& path, std::uintmax_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 generator(42);
    std::vector<std::uint64_t> block(1 << 16);
    for (std::uintmax_t written = 0; written < bytes;) {
        for (auto& word : block) word = generator();
        const std::uintmax_t chunk = std::min<std::uintmax_t>(bytes - written, block.size() * sizeof(std::uint64_t));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(chunk));
        written += chunk;
    }
}

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

struct Row {
    std::string name;
    std::vector<double> rates;  // MiB/s, one per run
    std::vector<double> processor;  // seconds of this process's processor time, one per run
    std::vector<double> serverBusy;  // the server's processor time over the wall-clock time, one per run
    bool ok = false;
};

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

// Which observer a client row runs with.
enum class Observer { None, ReadsBytes, ErrorsOnly, Progress };

// The run a progress observer reports to: each report is turned into the status field's text,
// the work the window does with it (on its own thread there; here on the transfer's, which is
// the worse case for the transfer).
class ProgressRun : public fendrel::ops::RunContext {
public:
    void AppendLog(std::string_view) override {}
    void AppendErrorLog(std::string_view) override {}
    void WriteStartBanner() override {}
    void WriteEndBanner() override {}
    void WriteSeparator() override {}
    void MarkFailed() override {}
    void SetStatus(std::string_view) override {}
    void ReportFetchedFile(std::string_view, const std::string&) override {}
    void ReportCounts(const fendrel::ops::RunCounts&) override {}
    std::stop_token StopToken() const override { return {}; }
    void ReportProgress(const fendrel::ops::TransferProgress& progress) override {
        shown = fendrel::ops::ProgressText(progress);
        ++reports;
    }
    std::string shown;
    int reports = 0;
};

// Hears of errors and has no use for the bytes, like the station operations' observer.
class ErrorsOnlyObserver : public nsFTP::ClientObserver {
public:
    bool ReadsTransferBytes() const override { return false; }
};

// One server the table runs against: how to log on, the folder that uploads go to (remote and
// on disk), and the process whose processor time is read.
struct Target {
    std::string name;
    nsFTP::LogonSettings logon;
    std::string remoteFolder;  ///< "" or "folder/"
    std::string diskFolder;
    pid_t pid = -1;  ///< -1: a server whose work is done in processes of its own, not measured
};

// Runs every row against `target` `runs` times and prints the table; false when a transfer failed.
bool Measure(const Target& target, const std::string& source, const std::string& work, std::uintmax_t mebibytes,
             int runs) {
    const std::uintmax_t bytes = mebibytes << 20;
    const nsFTP::LogonSettings& logon = target.logon;
    const bool passive = logon.dataConnectionMode == nsFTP::DataConnectionMode::Passive;
    const std::string url = fmt::format("ftp://{}:{}@127.0.0.1:{}/{}", logon.user, logon.password, logon.port,
                                        target.remoteFolder);
    auto onDisk = [&](const std::string& remote) { return target.diskFolder + "/" + remote; };

    // An attached observer that reads the bytes is shown every block, so the client moves them
    // through its own buffer; without one the socket moves them between the file and the
    // connection itself.
    nsFTP::ClientObserver watcher;
    ErrorsOnlyObserver errorsOnly;
    ProgressRun progressRun;
    fendrel::ops::ProgressObserver progress(progressRun);
    auto attach = [&](nsFTP::CFTPClient& client, Observer observer) {
        if (observer == Observer::ReadsBytes) client.AttachObserver(&watcher);
        if (observer == Observer::ErrorsOnly) client.AttachObserver(&errorsOnly);
        if (observer == Observer::Progress) client.AttachObserver(&progress);
    };
    auto clientUpload = [&](std::size_t block, const std::string& remote, Observer observed) {
        return [&, block, remote, observed] {
            std::filesystem::remove(onDisk(remote));  // resume would skip the transfer
            nsFTP::CFTPClient client(nsSocket::CreateBlockingSocket(), 30, block);
            attach(client, observed);
            return client.LogOn(logon) &&
                   client.UploadFromFile(source, target.remoteFolder + remote, nsFTP::TransferRepresentation::Image()) ==
                       0 &&
                   SizeOf(onDisk(remote)) == bytes;
        };
    };
    auto clientDownload = [&](std::size_t block, const std::string& remote, const std::string& local,
                              Observer observed) {
        return [&, block, remote, local, observed] {
            std::filesystem::remove(local);
            nsFTP::CFTPClient client(nsSocket::CreateBlockingSocket(), 30, block);
            attach(client, observed);
            return client.LogOn(logon) &&
                   client.DownloadToFile(target.remoteFolder + remote, local, nsFTP::TransferRepresentation::Image()) &&
                   SizeOf(local) == bytes;
        };
    };
    auto curl = [&](const std::string& arguments, const std::string& check) {
        return [&, arguments, check] {
            std::filesystem::remove(check);
            const std::string command = std::string("curl -sS ") + (passive ? "" : "-P - ") + arguments;
            return std::system(command.c_str()) == 0 && SizeOf(check) == bytes;
        };
    };

    auto bare = [&](const std::string& remote, const std::string& local, bool upload) {
        return [&, remote, local, upload] {
            std::filesystem::remove(upload ? onDisk(remote) : local);
            return BareFtpTransfer(logon, target.remoteFolder + remote, local, upload) &&
                   SizeOf(upload ? onDisk(remote) : local) == bytes;
        };
    };

    const std::string down = work + "/down.bin";
    const std::size_t standard = nsFTP::CFTPClient::kDefaultBufferSize;
    constexpr auto kNone = Observer::None;
    const std::vector<std::pair<std::string, std::function<bool()>>> cases = {
        {"client upload (default blocks)", clientUpload(standard, "client.bin", kNone)},
        {"curl upload", curl("-T " + source + " " + url + "curl.bin", onDisk("curl.bin"))},
        {"client upload (2048-byte blocks)", clientUpload(2048, "client2k.bin", kNone)},
        {"client upload (default, observed)", clientUpload(standard, "observed.bin", Observer::ReadsBytes)},
        {"client upload (errors observed)", clientUpload(standard, "errors.bin", Observer::ErrorsOnly)},
        {"bare socket upload (passive)", bare("bare.bin", source, true)},
        {"client upload (progress observed)", clientUpload(standard, "progress.bin", Observer::Progress)},
        {"client download (default blocks)", clientDownload(standard, "client.bin", down, kNone)},
        {"curl download", curl("-o " + down + " " + url + "curl.bin", down)},
        {"client download (2048-byte blocks)", clientDownload(2048, "client.bin", down, kNone)},
        {"client download (default, observed)", clientDownload(standard, "client.bin", down, Observer::ReadsBytes)},
        {"client download (errors observed)", clientDownload(standard, "client.bin", down, Observer::ErrorsOnly)},
        {"bare socket download (passive)", bare("client.bin", down, false)},
        {"client download (progress observed)", clientDownload(standard, "client.bin", down, Observer::Progress)},
    };
    const std::size_t uploads = cases.size() / 2;
    // Row numbers within a direction.
    constexpr std::size_t kClient = 0, kCurl = 1, kErrorsObserved = 4, kBare = 5, kProgress = 6;
    // Each client row against the curl row of its direction.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t base : {std::size_t{0}, uploads})
        for (std::size_t row = 0; row < uploads; ++row)
            if (row != kCurl) pairs.emplace_back(base + row, base + kCurl);
    // The targets: each a row over another within the same run, and the least median it needs.
    struct Goal {
        std::string text;
        std::size_t row, over;
        double least;
    };
    const std::vector<Goal> goals = {
        {"upload within 5 % of the bare socket", kClient, kBare, 0.95},
        {"upload not slower than curl", kClient, kCurl, 1.0},
        {"upload, errors observed, within 5 % of unobserved", kErrorsObserved, kClient, 0.95},
        {"download at least 1.2 times curl", uploads + kClient, uploads + kCurl, 1.2},
        {"download, errors observed, within 5 % of unobserved", uploads + kErrorsObserved, uploads + kClient, 0.95},
        {"upload, progress observed, within 5 % of unobserved", kProgress, kClient, 0.95},
        {"download, progress observed, within 5 % of unobserved", uploads + kProgress, uploads + kClient, 0.95},
    };

    fmt::print("FTP transfer of {} MiB over loopback, {} mode, {} server, {} runs\n", mebibytes,
               passive ? "passive" : "active", target.name, runs);
    std::vector<Row> rows;
    for (const auto& [name, run] : cases) rows.push_back(Row{name, {}, {}, {}, true});
    std::vector<std::vector<double>> ratios(pairs.size());
    std::vector<std::vector<double>> goalRatios(goals.size());
    for (int run = 0; run < runs; ++run) {
        std::vector<double> rate(cases.size());
        // Each run starts at another row, so that a slow stretch of the machine does not
        // always fall on the same one. Downloads read what the uploads of the run left.
        for (std::size_t step = 0; step < uploads; ++step) {
            const std::size_t upload = (step + static_cast<std::size_t>(run)) % uploads;
            for (std::size_t i : {upload, upload + uploads}) {
                std::filesystem::remove(down);
                bool ok = false;
                double processor = 0;
                const double serverBefore = ProcessorSecondsOf(target.pid);
                const double seconds = Seconds(cases[i].second, ok, processor);
                rows[i].serverBusy.push_back((ProcessorSecondsOf(target.pid) - serverBefore) / seconds);
                rows[i].processor.push_back(processor);
                rows[i].ok = rows[i].ok && ok;
                rate[i] = static_cast<double>(mebibytes) / seconds;
                rows[i].rates.push_back(rate[i]);
            }
        }
        for (std::size_t p = 0; p < pairs.size(); ++p) ratios[p].push_back(rate[pairs[p].first] / rate[pairs[p].second]);
        for (std::size_t g = 0; g < goals.size(); ++g) goalRatios[g].push_back(rate[goals[g].row] / rate[goals[g].over]);
    }
    fmt::print("  {:<36} {:>8} {:>8} {:>8}  (MiB/s)   client CPU s   server busy (medians)\n", "", "min", "median",
               "max");
    for (Row& row : rows) {
        const Spread s = SpreadOf(row.rates);
        const std::string busy = target.pid > 0 ? fmt::format("{:.2f}", SpreadOf(row.serverBusy).median) : "-";
        fmt::print("  {:<36} {:>8.1f} {:>8.1f} {:>8.1f}   {:>12.3f}   {:>11}{}\n", row.name, s.min, s.median, s.max,
                   SpreadOf(row.processor).median, busy, row.ok ? "" : "  FAILED");
    }
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const Spread s = SpreadOf(ratios[p]);
        const std::string& row = cases[pairs[p].first].first;
        const std::string name = "ratio " + (row.rfind("client ", 0) == 0 ? row.substr(7) : row);
        fmt::print("  {:<36} {:>8.2f} {:>8.2f} {:>8.2f}   runs: {:.2f}\n", name, s.min, s.median, s.max,
                   fmt::join(ratios[p], " "));
    }
    fmt::print("  targets (median of the runs' ratios):\n");
    for (std::size_t g = 0; g < goals.size(); ++g) {
        const double median = SpreadOf(goalRatios[g]).median;
        fmt::print("  {:<52} {:>6.3f}  needs >= {:.2f}  {}\n", goals[g].text, median, goals[g].least,
                   median >= goals[g].least ? "met" : "MISSED");
    }
    fmt::print("  progress reports formatted: {}\n", progressRun.reports);
    for (const Row& row : rows)
        if (!row.ok) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uintmax_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // Both servers, the source file and the downloads live in memory where the system offers a
    // memory file system: this machine's disk writes back gigabytes behind the benchmark and
    // would throttle whichever row happens to run then. Set TMPDIR to measure on a disk.
    std::error_code noMemoryFolder;
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", noMemoryFolder))
        ::setenv("TMPDIR", "/dev/shm", 0);
    fmt::print("Files in {}\n\n", std::filesystem::temp_directory_path().string());

    RealFtpServer server;
    if (!server.Started()) {
        fmt::print(stderr, "FTP server did not start: {}\n", server.Error());
        return 1;
    }
    const std::string work = server.Root() + "/../local";
    std::filesystem::create_directories(work);
    const std::string source = work + "/source.bin";
    WriteTestFile(source, mebibytes << 20);

    // The same logon in each data-connection mode.
    const auto inMode = [](nsFTP::LogonSettings logon, nsFTP::DataConnectionMode mode) {
        logon.dataConnectionMode = mode;
        return logon;
    };
    constexpr nsFTP::DataConnectionMode kModes[] = {nsFTP::DataConnectionMode::Active, nsFTP::DataConnectionMode::Passive};
    bool ok = true;
    for (const nsFTP::DataConnectionMode mode : kModes) {
        if (mode != kModes[0]) fmt::print("\n");
        ok = Measure({"pyftpdlib", inMode(server.Logon(), mode), "", server.Root(), server.Pid()}, source, work,
                     mebibytes, runs) &&
             ok;
    }
    fendrel::bench::VsftpdServer vsftpd;
    if (vsftpd.Started()) {
        for (const nsFTP::DataConnectionMode mode : kModes) {
            fmt::print("\n");
            ok = Measure({"vsftpd", inMode(vsftpd.Logon(), mode), "in/", vsftpd.UploadFolder(), -1}, source, work,
                         mebibytes, runs) &&
                 ok;
        }
    } else {
        fmt::print("\nvsftpd rows skipped: {}\n", vsftpd.Error());
    }
    return ok ? 0 : 1;
}
