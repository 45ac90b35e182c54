// The socket layer over real loopback connections.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "ftp/socket/BlockingSocket.h"
#include "ftp/socket/BlockingSocketException.h"
#include "support/SystemTraits.h"

namespace {

using nsSocket::CBlockingSocket;
using nsSocket::CBlockingSocketException;
using nsSocket::SocketAddress;

constexpr std::uint32_t kLoopback = 0x7F000001;

// A connected pair on loopback: `client` connected to `server`.
struct Pair {
    CBlockingSocket listener, client, server;
    Pair() {
        listener.Create();
        listener.Bind({kLoopback, 0});
        SocketAddress bound;
        listener.GetSockName(bound);
        listener.Listen();
        client.Create();
        client.Connect(bound, 5);
        SocketAddress peer;
        EXPECT_TRUE(listener.Accept(server, peer, 5));
        EXPECT_EQ(peer.ipv4, kLoopback);
    }
};

template <class Call>
CBlockingSocketException Thrown(Call call) {
    try {
        call();
    } catch (const CBlockingSocketException& e) {
        return e;
    }
    ADD_FAILURE() << "no exception";
    return CBlockingSocketException("none", 0);
}

TEST(BlockingSocketException, MessagesAndBufferLimits) {
    struct Case {
        const char* name;
        const char* label;
        int code;
        const char* message;
        std::size_t needed;  // label length + 18 or + 7
    } cases[] = {
        {"with code", "Connect", 10061, "Connect error 0x0000274d", 7 + 18},
        {"time-out without code", "Receive timeout", 0, "Receive timeout error", 15 + 7},
        {"negative code", "GetHostByName", -2, "GetHostByName error 0xfffffffe", 13 + 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBlockingSocketException e(c.label, c.code);
        EXPECT_EQ(e.Describe(), c.message);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_FALSE(e.DescribeInto(buffer, c.needed - 1));
        EXPECT_EQ(buffer[0], '#') << "nothing may be written into a short buffer";
        EXPECT_TRUE(e.DescribeInto(buffer, c.needed));
        EXPECT_STREQ(buffer, c.message);
        const CBlockingSocketException copy = e;
        EXPECT_EQ(copy.Describe(), c.message);
    }
}

TEST(BlockingSocket, ReceiveReturnsZeroWhenThePeerClosed) {
    Pair pair;
    pair.server.Close();
    char buffer[16];
    EXPECT_EQ(pair.client.Receive(buffer, sizeof buffer, 5), 0u);
}

TEST(BlockingSocket, ReceiveTimeOutThrowsWithoutSystemCode) {
    Pair pair;
    char buffer[16];
    const auto e = Thrown([&] { pair.client.Receive(buffer, sizeof buffer, 1); });
    EXPECT_EQ(e.Label(), "Receive timeout");
    EXPECT_EQ(e.Describe(), "Receive timeout error");
    EXPECT_NE(pair.client.Handle(), nsSocket::kInvalidHandle) << "the layer never closes on its own";
}

TEST(BlockingSocket, SendLargerThanTheSystemBufferArrivesWhole) {
    Pair pair;
    std::string data(8 << 20, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    std::string received;
    std::thread reader([&] {
        char buffer[65536];
        while (std::size_t n = pair.server.Receive(buffer, sizeof buffer, 5)) received.append(buffer, n);
    });
    EXPECT_EQ(pair.client.Send(data.data(), data.size(), 5), data.size());
    pair.client.Close();
    reader.join();
    EXPECT_TRUE(received == data);
}

// A peer that has stopped reading: the send fails as a time-out once the system's buffers are
// full, instead of waiting for room for ever; the socket stays open for the caller to close.
TEST(BlockingSocket, SendToAPeerThatStoppedReadingTimesOut) {
    Pair pair;
    const std::string data(64 << 20, 'x');
    const auto e = Thrown([&] { pair.client.Send(data.data(), data.size(), 1); });
    EXPECT_EQ(e.Label(), "Send timeout");
    EXPECT_NE(pair.client.Handle(), nsSocket::kInvalidHandle);
}

// A peer that reads for a while and then stops: the send ends one time-out after the connection
// last took bytes. A limit per system call let the call that was under way when the peer stopped
// use up its time-out and return what it had moved, and the next call wait a whole time-out
// again: two time-outs at least.
TEST(BlockingSocket, SendEndsOneTimeOutAfterThePeerStoppedReading) {
    using Clock = std::chrono::steady_clock;
    constexpr std::uint32_t kTimeoutSeconds = 2;
    Pair pair;
    std::atomic<Clock::time_point> stopped{Clock::time_point{}};
    std::thread reader([&] {
        char buffer[65536];
        for (std::size_t total = 0; total < (8u << 20);) total += pair.server.Receive(buffer, sizeof buffer, 5);
        stopped = Clock::now();
    });
    const std::string data(64 << 20, 'x');
    const auto e = Thrown([&] { pair.client.Send(data.data(), data.size(), kTimeoutSeconds); });
    const Clock::time_point ended = Clock::now();
    reader.join();
    EXPECT_EQ(e.Label(), "Send timeout");
    // One time-out and half of one more for a busy machine; the fault took two.
    EXPECT_LT(ended - stopped.load(), std::chrono::milliseconds(kTimeoutSeconds * 1500));
}

TEST(BlockingSocket, HasPendingInputSeesBufferedBytes) {
    Pair pair;
    EXPECT_FALSE(pair.client.HasPendingInput());
    pair.server.Send("x", 1, 5);
    for (int i = 0; i < 100 && !pair.client.HasPendingInput(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(pair.client.HasPendingInput());
}

TEST(BlockingSocket, CloseAndDiscardOnAClosedSocketDoNothing) {
    CBlockingSocket socket;
    EXPECT_NO_THROW(socket.Close());
    EXPECT_NO_THROW(socket.Discard());
    socket.Create();
    EXPECT_NE(socket.Handle(), nsSocket::kInvalidHandle);
    socket.Close();
    EXPECT_EQ(socket.Handle(), nsSocket::kInvalidHandle);
    EXPECT_NO_THROW(socket.Close());
}

TEST(BlockingSocket, DestroyingAnOpenSocketClosesTheConnection) {
    CBlockingSocket listener, client;
    listener.Create();
    listener.Bind({kLoopback, 0});
    SocketAddress bound;
    listener.GetSockName(bound);
    listener.Listen();
    client.Create();
    client.Connect(bound, 5);
    auto server = std::make_unique<CBlockingSocket>();
    SocketAddress peer;
    ASSERT_TRUE(listener.Accept(*server, peer, 5));
    server.reset();
    char buffer[4];
    EXPECT_EQ(client.Receive(buffer, sizeof buffer, 5), 0u);
}

TEST(BlockingSocket, FailuresNameTheStepAndTheSystemCode) {
    // A port that was just free: nobody listens there.
    CBlockingSocket probe;
    probe.Create();
    probe.Bind({kLoopback, 0});
    SocketAddress unused;
    probe.GetSockName(unused);
    probe.Close();

    CBlockingSocket socket;
    socket.Create();
    const auto refused = Thrown([&] { socket.Connect(unused, 5); });
    EXPECT_EQ(refused.Label(), "Connect");
    EXPECT_EQ(refused.ErrorCode(), fendrel::test::ConnectionRefusedCode());

    CBlockingSocket closed;
    EXPECT_EQ(Thrown([&] { closed.GetPeerName(unused); }).Label(), "GetPeerName");
    EXPECT_EQ(Thrown([&] { closed.Listen(); }).Label(), "Listen");
    char byte = 0;
    EXPECT_EQ(Thrown([&] { closed.Send(&byte, 1, 1); }).Label(), "Send");
    EXPECT_EQ(Thrown([&] { closed.GetHostByName("no-such-host.invalid", 21); }).Label(), "GetHostByName");
}

TEST(BlockingSocket, AcceptWaitsAtMostTheTimeOut) {
    CBlockingSocket listener;
    listener.Create();
    listener.Bind({kLoopback, 0});
    listener.Listen();
    CBlockingSocket target;
    SocketAddress peer;
    const auto e = Thrown([&] { listener.Accept(target, peer, 1); });
    EXPECT_EQ(e.Describe(), "Receive timeout error");
    EXPECT_EQ(target.Handle(), nsSocket::kInvalidHandle);

    // A watched connection that becomes readable ends the wait without a connection (a wait
    // that ran out would have thrown).
    Pair pair;
    pair.server.Send("425 no\r\n", 8, 5);
    EXPECT_FALSE(listener.Accept(target, peer, 5, &pair.client));
    EXPECT_EQ(target.Handle(), nsSocket::kInvalidHandle);
}

TEST(BlockingSocket, ResolvesDottedAddresses) {
    CBlockingSocket socket;
    const SocketAddress address = socket.GetHostByName("192.168.10.3", 2121);
    EXPECT_EQ(address.ipv4, 0xC0A80A03u);
    EXPECT_EQ(address.port, 2121);
    EXPECT_EQ(nsSocket::DottedAddress(address), "192.168.10.3");
}

}  // namespace
