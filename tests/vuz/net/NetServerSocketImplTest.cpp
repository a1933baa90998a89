/*
 * Exercises a listening TCP socket through its life: binding, accepting, timing out and being
 * disposed of while a thread waits in accept. Each test takes a free local port, and failures are
 * checked at two levels, the general message of the outer exception and the system-like message of
 * its cause. The dispose test uses a second thread and must know that it has started before it
 * closes the server.
 */
#include "vuz/net/NetServerSocketImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "support/ErrorMessage.h"
#include "support/TestHttpServer.h"
#include "vuz/net/NetSocketImpl.h"
#include "vuz/net/ServerSocketHints.h"
#include "vuz/net/Socket.h"
#include "vuz/net/SocketHints.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::causeMessageOf;
using test::errorMessageOf;

constexpr auto ACCEPT_WAIT = 5s;

// acceptTimeout is in milliseconds. Leaving host empty binds to every address.
Ref<NetServerSocketImpl> serverOn(int port, int32_t acceptTimeout, std::optional<std::string> host = std::nullopt) {
    auto hints = make<ServerSocketHints>();
    hints->acceptTimeout = acceptTimeout;
    return make<NetServerSocketImpl>(Net::Protocol::TCP, host, port, hints);
}

TEST(NetServerSocketImplTest, AcceptsOnTheNamedAddressOrOnEveryAddress) {
    struct Case {
        std::optional<std::string> host;
        Ref<ServerSocketHints> hints;
    };
    for (const Case &c : {Case{"127.0.0.1", make<ServerSocketHints>()}, Case{std::nullopt, make<ServerSocketHints>()},
                          Case{std::nullopt, nullptr}}) {
        SCOPED_TRACE(c.host.value_or("every address"));
        int port = test::TestHttpServer::unusedPort();
        auto server = make<NetServerSocketImpl>(Net::Protocol::TCP, c.host, port, c.hints);
        EXPECT_EQ(server->getProtocol(), Net::Protocol::TCP);
        // The connection completes before accept is called, because the system queues it on the
        // listening socket. Client and server can therefore share one thread.
        auto client = make<NetSocketImpl>(Net::Protocol::TCP, "127.0.0.1", port, nullptr);
        Ref<Socket> accepted = server->accept(nullptr);
        EXPECT_TRUE(accepted->isConnected());
        EXPECT_TRUE(accepted->getRemoteAddress().starts_with("/127.0.0.1:"));
        client->dispose();
        accepted->dispose();
        server->dispose();
    }
}

TEST(NetServerSocketImplTest, AcceptGivesUpAfterTheTimeOutOfTheServerHints) {
    auto server = serverOn(test::TestHttpServer::unusedPort(), 50);
    // Both helpers below are given this call, so the time-out has to work again on a server that
    // has already timed out once.
    auto accept = [&] { server->accept(nullptr); };
    EXPECT_EQ(errorMessageOf(accept), "Error accepting socket.");
    EXPECT_EQ(causeMessageOf(accept), "Accept timed out");
    server->dispose();
}

TEST(NetServerSocketImplTest, DisposeWakesAWaitingAcceptAndEndsTheServer) {
    int port = test::TestHttpServer::unusedPort();
    // A time-out of 0 means waiting without limit, so dispose is what must end the accept.
    auto server = serverOn(port, 0);
    std::atomic<bool> started{false};
    auto accepting = std::async(std::launch::async, [&] {
        started = true;
        return causeMessageOf([&] { server->accept(nullptr); });
    });
    // On a loaded machine the thread may start late; an accept begun after the dispose reads "Socket is closed".
    while (!started)
        std::this_thread::yield();
    // Still waiting after 100 ms, which a finite time-out such as the 50 used elsewhere would not
    // allow.
    EXPECT_EQ(accepting.wait_for(100ms), std::future_status::timeout);
    server->dispose();
    ASSERT_EQ(accepting.wait_for(ACCEPT_WAIT), std::future_status::ready);
    EXPECT_EQ(accepting.get(), "Socket closed");

    // A second dispose must do nothing, and a later accept fails at once with a different message
    // from the interrupted one.
    server->dispose();
    EXPECT_EQ(causeMessageOf([&] { server->accept(nullptr); }), "Socket is closed");
    // The port is free again at once.
    serverOn(port, 50)->dispose();
}

TEST(NetServerSocketImplTest, APortThatCannotBeBoundNamesThePort) {
    int port = test::TestHttpServer::unusedPort();
    // Stays open through the loop, since it is what makes the first case fail.
    auto first = serverOn(port, 50, "127.0.0.1");
    struct Case {
        int port;
        std::string cause;
    };
    // Ports end at 65535, so 70000 is refused as a number, before any address is tried.
    for (const Case &c : {Case{port, "Address already in use"}, Case{70000, "port out of range:70000"}}) {
        SCOPED_TRACE(c.port);
        auto bind = [&] { serverOn(c.port, 50, "127.0.0.1"); };
        EXPECT_EQ(errorMessageOf(bind), "Cannot create a server socket at port " + std::to_string(c.port) + ".");
        EXPECT_EQ(causeMessageOf(bind), c.cause);
    }
    first->dispose();
}

} // namespace
} // namespace vuz
