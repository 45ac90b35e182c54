#include "ScriptedFtpPeer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "ftp/socket/BlockingSocketException.h"

namespace fendrel::test {

namespace {
// The peer waits generously: it must outlast every client time-out in the scripts.
constexpr std::uint32_t kPeerWaitSeconds = 5;

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }
}  // namespace

ScriptedFtpPeer::ScriptedFtpPeer(FtpScript script) : script_(std::move(script)) {
    listener_.Create();
    listener_.Bind(nsSocket::SocketAddress{0x7F000001, 0});
    nsSocket::SocketAddress bound;
    listener_.GetSockName(bound);
    listener_.Listen();
    port_ = bound.port;
    thread_ = std::thread([this] { Run(); });
}

ScriptedFtpPeer::~ScriptedFtpPeer() { Finish(); }

void ScriptedFtpPeer::Finish() {
    if (thread_.joinable()) thread_.join();
}

bool ScriptedFtpPeer::ReadCommand(std::string& line) {
    for (;;) {
        const std::size_t end = pending_.find("\r\n");
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 2);
            return true;
        }
        char buffer[4096];
        const std::size_t count = control_->Receive(buffer, sizeof buffer, kPeerWaitSeconds);
        if (count == 0) return false;
        pending_.append(buffer, count);
    }
}

bool ScriptedFtpPeer::ConnectData(nsSocket::CBlockingSocket& data, std::uint32_t source) {
    try {
        data.Create();
        if (source != 0) data.Bind({source, 0});
        data.Connect(dataAddress_, kPeerWaitSeconds);
        return true;
    } catch (const nsSocket::CBlockingSocketException&) {
        // The client may already have given up on the transfer; that is what some scripts test.
        return false;
    }
}

void ScriptedFtpPeer::Run() {
    try {
        control_ = std::make_unique<nsSocket::CBlockingSocket>();
        nsSocket::SocketAddress peer;
        if (!listener_.Accept(*control_, peer, kPeerWaitSeconds)) return;
        listener_.Close();
        using Kind = FtpScript::Step::Kind;
        for (const FtpScript::Step& step : script_.Steps()) {
            switch (step.kind) {
                case Kind::Send:
                    control_->Send(step.text.data(), step.text.size(), kPeerWaitSeconds);
                    break;
                case Kind::SendUntilHungUp:
                    try {
                        control_->Send(step.text.data(), step.text.size(), kPeerWaitSeconds);
                    } catch (const nsSocket::CBlockingSocketException&) {
                        // The client refused the bytes and hung up: what the step is for.
                    }
                    break;
                case Kind::SendBytewise:
                    for (char c : step.text) {
                        control_->Send(&c, 1, kPeerWaitSeconds);
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                    break;
                case Kind::Expect: {
                    std::string line;
                    if (!ReadCommand(line)) {
                        mismatches_.push_back("expected \"" + step.text + "\", the client closed");
                        return;
                    }
                    commands_.push_back(line);
                    if (!FtpScript::Matches(line, step.text))
                        mismatches_.push_back("expected \"" + step.text + "\", got \"" + line + "\"");
                    unsigned h1, h2, h3, h4, p1, p2;
                    if (StartsWith(line, "PORT ") &&
                        std::sscanf(line.c_str() + 5, "%u,%u,%u,%u,%u,%u", &h1, &h2, &h3, &h4, &p1, &p2) == 6) {
                        dataAddress_ = {(h1 << 24) | (h2 << 16) | (h3 << 8) | h4, static_cast<std::uint16_t>(p1 * 256 + p2)};
                    }
                    break;
                }
                case Kind::ExpectHangUp: {
                    std::string line;
                    while (ReadCommand(line)) {
                        commands_.push_back(line);
                        mismatches_.push_back("expected the client to hang up, got \"" + line + "\"");
                    }
                    break;
                }
                case Kind::DataSend: {
                    nsSocket::CBlockingSocket data;
                    if (!ConnectData(data, step.source)) break;
                    try {
                        data.Send(step.text.data(), step.text.size(), kPeerWaitSeconds);
                    } catch (const nsSocket::CBlockingSocketException&) {
                        // A stranger may be turned away before its bytes have gone.
                        if (step.source == 0) throw;
                    }
                    break;
                }
                case Kind::DataReceive: {
                    nsSocket::CBlockingSocket data;
                    if (!ConnectData(data)) break;
                    char buffer[65536];
                    const std::size_t limit = step.bytes != 0 ? step.bytes : SIZE_MAX;
                    while (dataReceived_.size() < limit) {
                        const std::size_t count =
                            data.Receive(buffer, std::min(sizeof buffer, limit - dataReceived_.size()), kPeerWaitSeconds);
                        if (count == 0) break;
                        dataReceived_.append(buffer, count);
                    }
                    break;
                }
                case Kind::DataFlood: {
                    nsSocket::CBlockingSocket data;
                    if (!ConnectData(data)) break;
                    std::string block;
                    while (block.size() < 65536) block += "-rw-r--r-- 1 ftp ftp 4096 Jan 01 00:00 endless.dxf\r\n";
                    try {
                        for (std::size_t sent = 0; sent < step.bytes; sent += block.size())
                            data.Send(block.data(), block.size(), kPeerWaitSeconds);
                    } catch (const nsSocket::CBlockingSocketException&) {
                        // The client closed the data connection: that is how the flood ends.
                    }
                    break;
                }
                case Kind::DataHold: {
                    nsSocket::CBlockingSocket data;
                    ConnectData(data);
                    std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
                    break;
                }
                case Kind::DataTrickle: {
                    nsSocket::CBlockingSocket data;
                    if (!ConnectData(data)) break;
                    try {
                        for (int elapsed = 0; elapsed < step.milliseconds; elapsed += 10) {
                            data.Send("x", 1, kPeerWaitSeconds);
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        }
                    } catch (const nsSocket::CBlockingSocketException&) {
                        // The client closed the data connection: that is how the trickle ends.
                    }
                    break;
                }
                case Kind::Pause:
                    std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
                    break;
                case Kind::Close:
                    control_->Close();
                    return;
            }
        }
        control_->Close();
    } catch (const nsSocket::CBlockingSocketException& error) {
        mismatches_.push_back("peer: " + error.Describe());
    }
}

}  // namespace fendrel::test
