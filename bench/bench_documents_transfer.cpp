// Files per second of the PCB upload (operation 13) and the software download by ID list
// (operation 18) against the real test server, next to curl moving the same files in one
// command over one connection (as the operations do), in the same run. Each file costs a data
// connection in active mode and, for the upload, a size check and a rename (and a delete for a
// document it replaces), so the per-file overhead is what this measures. The commands each file
// costs are counted in a run of their own, beside the timed ones.
//
//     bench_documents_transfer [files [KiB [rounds]]]     (default 200 files of 1024 KiB, 2 rounds)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "ops/common/RunContext.h"
#include "ops/documents/TypedDownloads.h"
#include "ops/documents/TypedUploads.h"
#include "support/ControlSocketDecorator.h"
#include "support/RealFtpServer.h"

namespace {

using fendrel::test::RealFtpServer;

/// Keeps only whether the run failed and its counts; the lines are not what is measured.
class QuietRun : public fendrel::ops::RunContext {
public:
    void AppendLog(std::string_view) override {}
    void AppendErrorLog(std::string_view text) override { fmt::print(stderr, "{}\n", text); }
    void WriteStartBanner() override {}
    void WriteEndBanner() override {}
    void WriteSeparator() override {}
    void MarkFailed() override { failed = true; }
    void SetStatus(std::string_view) override {}
    void ReportFetchedFile(std::string_view, const std::string&) override {}
    void ReportCounts(const fendrel::ops::RunCounts& c) override { counts = c; }
    std::stop_token StopToken() const override { return {}; }
    bool failed = false;
    fendrel::ops::RunCounts counts;
};

std::size_t CountFiles(const std::string& folder, std::uintmax_t size) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.file_size() == size) ++n;
    return n;
}

void Empty(const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

/// The control commands of one run of `work` (logon and log-off included) per file.
template <class Work>
double CommandsPerFile(fendrel::ops::OperationInputs& inputs, int files, Work work) {
    auto faults = std::make_shared<fendrel::test::SocketFaults>();
    int commands = 0;
    faults->onCommand = [&commands](std::string_view) -> std::optional<std::string> {
        ++commands;
        return std::nullopt;
    };
    inputs.ftp.makeControlSocket = fendrel::test::DecoratedControlSockets(faults);
    work();
    inputs.ftp.makeControlSocket = nullptr;
    return static_cast<double>(commands) / files;
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::uintmax_t bytes = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024) << 10;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;

    RealFtpServer server;
    if (!server.Started()) {
        fmt::print(stderr, "FTP server did not start: {}\n", server.Error());
        return 1;
    }
    const std::string root = server.Root();
    const std::string work = root + "/../local";
    const std::string input = work + "/in";
    const std::string output = work + "/out";
    Empty(input);
    Empty(output);

    const std::string content(bytes, 'x');
    std::vector<std::string> localNames;
    for (int i = 1; i <= files; ++i) {
        localNames.push_back(fmt::format("AB{:08d}_1.zip", i));
        std::ofstream(input + "/" + localNames.back(), std::ios::binary) << content;
    }

    const nsFTP::LogonSettings logon = server.Logon();
    fendrel::ops::OperationInputs inputs;
    inputs.inputFolder = input;
    inputs.outputFolder = output;
    inputs.identity.uid = "9901";
    inputs.identity.rights = 0xFFFFFFFF;
    inputs.documentServer = {.host = logon.host, .port = logon.port, .user = logon.user, .password = logon.password};
    inputs.ftp.timeoutSeconds = 30;
    std::string idList;
    for (int i = 1; i <= files; ++i) idList += std::to_string(i) + "\r\n";

    const std::string url = fmt::format("ftp://{}:{}@127.0.0.1:{}/", logon.user, logon.password, logon.port);
    std::string uploadSet;
    for (const auto& name : localNames) uploadSet += (uploadSet.empty() ? "" : ",") + input + "/" + name;

    struct Row {
        std::string name;
        std::function<bool()> run;
        double best = 1e30;
        bool ok = true;
    };
    std::vector<Row> rows = {
        {"operation 13 upload", [&] {
             Empty(root + "/pcb");
             QuietRun run;
             inputs.operationIndex = 13;
             fendrel::ops::documents::RunTypedUpload(inputs, run);
             return !run.failed && CountFiles(root + "/pcb", bytes) == static_cast<std::size_t>(files);
         }},
        {"curl -P - upload", [&] {
             Empty(root + "/curl");
             const std::string command = "curl -sS -P - -T '{" + uploadSet + "}' " + url + "curl/";
             return std::system(command.c_str()) == 0 && CountFiles(root + "/curl", bytes) == static_cast<std::size_t>(files);
         }},
        {"operation 18 download (ID list)", [&] {
             Empty(output);
             QuietRun run;
             inputs.operationIndex = 18;
             inputs.code.clear();
             inputs.numberList = idList;
             fendrel::ops::documents::RunTypedDownload(inputs, run);
             return !run.failed && CountFiles(output, bytes) == static_cast<std::size_t>(files);
         }},
        {"curl -P - download", [&] {
             Empty(output);
             const std::string command = fmt::format("curl -sS -P - '{}temp/software_[1-{}]_9901.zip' -o '{}/software_#1_9901.zip'",
                                                     url, files, output);
             return std::system(command.c_str()) == 0 && CountFiles(output, bytes) == static_cast<std::size_t>(files);
         }},
    };

    // The platform's prepared files for the downloads.
    Empty(root + "/temp");
    for (int i = 1; i <= files; ++i)
        std::ofstream(root + fmt::format("/temp/software_{}_9901.zip", i), std::ios::binary) << content;

    // Counted apart from the timed rounds, whose sockets stay undecorated.
    const double uploadCommands = CommandsPerFile(inputs, files, [&] { rows[0].run(); });
    // The folder now holds every document, so the next run replaces them all.
    const double replaceCommands = CommandsPerFile(inputs, files, [&] {
        QuietRun run;
        inputs.operationIndex = 13;
        fendrel::ops::documents::RunTypedUpload(inputs, run);
    });
    const double downloadCommands = CommandsPerFile(inputs, files, [&] { rows[2].run(); });

    fmt::print("{} files of {} KiB over loopback, active mode, pyftpdlib server, best of {} rounds\n", files, bytes >> 10,
               rounds);
    for (int round = 0; round < rounds; ++round) {
        for (Row& row : rows) {
            const auto start = std::chrono::steady_clock::now();
            row.ok = row.run() && row.ok;
            row.best = std::min(row.best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const double mib = static_cast<double>(files) * static_cast<double>(bytes) / (1 << 20);
    const double commands[] = {uploadCommands, 0, downloadCommands, 0};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::string perFile = commands[i] > 0 ? fmt::format("  {:.2f} commands/file", commands[i]) : "";
        fmt::print("  {:<34} {:>7.1f} files/s {:>7.1f} MiB/s  ({:.2f} s){}{}\n", row.name, files / row.best,
                   mib / row.best, row.best, perFile, row.ok ? "" : "  FAILED");
    }
    fmt::print("  operation 13 replacing every document: {:.2f} commands/file\n", replaceCommands);
    fmt::print("  ratio operation/curl: upload {:.2f}, download {:.2f}\n", rows[1].best / rows[0].best,
               rows[3].best / rows[2].best);
    for (const Row& row : rows)
        if (!row.ok) return 1;
    return 0;
}
