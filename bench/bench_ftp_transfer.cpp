// Upload and download throughput of the FTP client against the real test server (pyftpdlib on
// loopback, active mode), next to curl in active mode against the same server in the same run.
//
//     bench_ftp_transfer [MiB [rounds]]     (default 256 MiB, 3 rounds)
//
// The client runs with its default 64 KiB blocks and, to show what the block size costs, with
// 2048-byte blocks. Every transfer starts from an empty target and is checked for its size.
// The machine is shared, so each figure is the best of the rounds.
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
    double seconds = 0;
    bool ok = false;
};

}  // namespace

int main(int argc, char** argv) {
    const std::uintmax_t mebibytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
    const std::uintmax_t bytes = mebibytes << 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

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
    const std::vector<std::pair<std::string, std::function<bool()>>> runs = {
        {"client upload (2048-byte blocks)", clientUpload(2048, "client.bin")},
        {"curl upload", curl("-T " + source + " " + url + "curl.bin", server.Root() + "/curl.bin")},
        {"client upload (64 KiB blocks)", clientUpload(nsFTP::CFTPClient::kDefaultBufferSize, "client64.bin")},
        {"client download (2048-byte blocks)", clientDownload(2048, "client.bin", down)},
        {"curl download", curl("-o " + down + " " + url + "curl.bin", down)},
        {"client download (64 KiB blocks)", clientDownload(nsFTP::CFTPClient::kDefaultBufferSize, "client64.bin", down)},
    };

    fmt::print("FTP transfer of {} MiB over loopback, active mode, pyftpdlib server, best of {} rounds\n", mebibytes,
               rounds);
    std::vector<Row> rows;
    for (const auto& [name, run] : runs) rows.push_back(Row{name, 1e30, true});
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            std::filesystem::remove(down);
            bool ok = false;
            const double seconds = Seconds(runs[i].second, ok);
            rows[i].ok = rows[i].ok && ok;
            rows[i].seconds = std::min(rows[i].seconds, seconds);
        }
    }
    for (const Row& row : rows)
        fmt::print("  {:<36} {:>8.1f} MiB/s  ({:.2f} s){}\n", row.name, static_cast<double>(mebibytes) / row.seconds,
                   row.seconds, row.ok ? "" : "  FAILED");
    auto rate = [&](std::size_t i) { return static_cast<double>(mebibytes) / rows[i].seconds; };
    fmt::print("  ratio client/curl upload:   {:.2f} (2048-byte blocks), {:.2f} (64 KiB blocks)\n", rate(0) / rate(1),
               rate(2) / rate(1));
    fmt::print("  ratio client/curl download: {:.2f} (2048-byte blocks), {:.2f} (64 KiB blocks)\n", rate(3) / rate(4),
               rate(5) / rate(4));
    for (const Row& row : rows)
        if (!row.ok) return 1;
    return 0;
}
