// Upload and download throughput of the FTP client against the real test server (pyftpdlib on
// loopback, active mode), next to curl in active mode against the same server.
//
//     bench_ftp_transfer [MiB [runs]]     (default 256 MiB, 5 runs)
//
// The client runs with its default block size and, to show what the block size costs, with
// 2048-byte blocks. Every transfer starts from an empty target and is checked for its size.
// The machine is shared and its load changes from second to second, so each run moves every
// row once, one right after the other, and the ratios to curl are taken within a run; the
// report gives the lowest, the median and the highest of the runs.
#include <algorithm>
#include <chrono>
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
#include "support/RealFtpServer.h"

namespace {

using fendrel::test::RealFtpServer;

double Seconds(const std::function<bool()>& run, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

}  // namespace

int main(int argc, char** argv) {
    const std::uintmax_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
    const std::uintmax_t bytes = mebibytes << 20;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    RealFtpServer server;
    if (!server.Started()) {
        fmt::print(stderr, "FTP server did not start: {}\n", server.Error());
        return 1;
    }
    const std::string work = server.Root() + "/../local";
    std::filesystem::create_directories(work);
    const std::string source = work + "/source.bin";
    WriteTestFile(source, bytes);
    const nsFTP::LogonSettings logon = server.Logon();
    const std::string url = fmt::format("ftp://{}:{}@127.0.0.1:{}/", logon.user, logon.password, logon.port);

    auto clientUpload = [&](std::size_t block, const std::string& remote) {
        return [&, block, remote] {
            std::filesystem::remove(server.Root() + "/" + remote);  // resume would skip the transfer
            nsFTP::CFTPClient client(nsSocket::CreateBlockingSocket(), 30, block);
            return client.LogOn(logon) &&
                   client.UploadFromFile(source, remote, nsFTP::TransferRepresentation::Image()) == 0 &&
                   SizeOf(server.Root() + "/" + remote) == bytes;
        };
    };
    auto clientDownload = [&](std::size_t block, const std::string& remote, const std::string& local) {
        return [&, block, remote, local] {
            std::filesystem::remove(local);
            nsFTP::CFTPClient client(nsSocket::CreateBlockingSocket(), 30, block);
            return client.LogOn(logon) &&
                   client.DownloadToFile(remote, local, nsFTP::TransferRepresentation::Image()) && SizeOf(local) == bytes;
        };
    };
    auto curl = [&](const std::string& arguments, const std::string& check) {
        return [&, arguments, check] {
            std::filesystem::remove(check);
            const std::string command = "curl -sS -P - " + arguments;
            return std::system(command.c_str()) == 0 && SizeOf(check) == bytes;
        };
    };

    const std::string down = work + "/down.bin";
    const std::vector<std::pair<std::string, std::function<bool()>>> cases = {
        {"client upload (2048-byte blocks)", clientUpload(2048, "client.bin")},
        {"curl upload", curl("-T " + source + " " + url + "curl.bin", server.Root() + "/curl.bin")},
        {"client upload (default blocks)", clientUpload(nsFTP::CFTPClient::kDefaultBufferSize, "client64.bin")},
        {"client download (2048-byte blocks)", clientDownload(2048, "client.bin", down)},
        {"curl download", curl("-o " + down + " " + url + "curl.bin", down)},
        {"client download (default blocks)", clientDownload(nsFTP::CFTPClient::kDefaultBufferSize, "client64.bin", down)},
    };

    fmt::print("FTP transfer of {} MiB over loopback, active mode, pyftpdlib server, {} runs\n", mebibytes, runs);
    std::vector<Row> rows;
    for (const auto& [name, run] : cases) rows.push_back(Row{name, {}, true});
    // Ratios of the client to curl within each run: upload 2048, upload default, download
    // 2048, download default.
    std::vector<std::vector<double>> ratios(4);
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::filesystem::remove(down);
            bool ok = false;
            const double seconds = Seconds(cases[i].second, ok);
            rows[i].ok = rows[i].ok && ok;
            rows[i].rates.push_back(static_cast<double>(mebibytes) / seconds);
        }
        const auto rate = [&](std::size_t i) { return rows[i].rates.back(); };
        ratios[0].push_back(rate(0) / rate(1));
        ratios[1].push_back(rate(2) / rate(1));
        ratios[2].push_back(rate(3) / rate(4));
        ratios[3].push_back(rate(5) / rate(4));
    }
    fmt::print("  {:<36} {:>8} {:>8} {:>8}  (MiB/s)\n", "", "min", "median", "max");
    for (Row& row : rows) {
        const Spread s = SpreadOf(row.rates);
        fmt::print("  {:<36} {:>8.1f} {:>8.1f} {:>8.1f}{}\n", row.name, s.min, s.median, s.max, row.ok ? "" : "  FAILED");
    }
    const char* ratioNames[] = {"ratio upload client/curl (2048 B)", "ratio upload client/curl (default)",
                                "ratio download client/curl (2048 B)", "ratio download client/curl (default)"};
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        const Spread s = SpreadOf(ratios[i]);
        fmt::print("  {:<36} {:>8.2f} {:>8.2f} {:>8.2f}   runs: {:.2f}\n", ratioNames[i], s.min, s.median, s.max,
                   fmt::join(ratios[i], " "));
    }
    for (const Row& row : rows)
        if (!row.ok) return 1;
    return 0;
}
