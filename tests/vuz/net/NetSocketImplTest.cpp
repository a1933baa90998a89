/*
 * Checks client sockets against a real listening socket on the local machine: data in both
 * directions, disposal, time-outs and failed connections. The Connection helper builds a server, a
 * client and the accepted end in that order on one thread and disposes of them when a test ends.
 * send and receive move text over the raw byte streams, and receive copes with data that arrives
 * in pieces. Error tests look at the outer message and, where there is one, at the cause beneath
 * it.
 */
#include "vuz/net/NetSocketImpl.h"

#include <gtest/gtest.h>

#include <future>

#include "support/ErrorMessage.h"
#include "support/TestHttpServer.h"
#include "vuz/net/NetServerSocketImpl.h"
#include "vuz/net/ServerSocketHints.h"
#include "vuz/net/SocketHints.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStream.h"
#include "vuz/utils/OutputStream.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::causeMessageOf;
using test::errorMessageOf;

// Bounds the wait for a read that dispose should wake, so a missed wake-up fails the test.
constexpr auto REPLY_WAIT = 5s;

// Writes the characters as signed bytes, the element type of the streams, without a length or end
// mark; the receiver has to know how many to expect.
void send(Socket &socket, const std::string &text) {
    socket.getOutputStream()->write(std::span(reinterpret_cast<const int8_t *>(text.data()), text.size()));
}

// Reads until count bytes have come or the stream ends.
std::string receive(InputStream &input, size_t count) {
    std::string text;
    int8_t buffer[64];
    while (text.size() < count) {
        // Asks for no more than is still missing, so later bytes stay in the stream for the next
        // call. One read may return less than asked, hence the loop.
        int32_t n = input.read(std::span(buffer, std::min(sizeof buffer, count - text.size())));
        // A negative count is the end of the stream, and the text gathered so far is returned
        // short.
        if (n < 0) break;
        text.append(reinterpret_cast<const char *>(buffer), static_cast<size_t>(n));
    }
    return text;
}

// A server on a free local port, with a client connected to it and the server's side of that connection.
struct Connection {
    // Members are built in the order they are declared: the server must listen before the client
    // connects, and the client must be connected before accept, which would otherwise wait on this
    // same thread. The hints apply to both ends.
    explicit Connection(const Ref<SocketHints> &hints = make<SocketHints>(), const std::string &host = "127.0.0.1")
        : port(test::TestHttpServer::unusedPort()),
          server(make<NetServerSocketImpl>(Net::Protocol::TCP, port, make<ServerSocketHints>())),
          client(make<NetSocketImpl>(Net::Protocol::TCP, host, port, hints)), accepted(server->accept(hints)) {}
    // Tests may have disposed of an end already, which relies on dispose being harmless when
    // repeated.
    ~Connection() {
        client->dispose();
        accepted->dispose();
        server->dispose();
    }

    int port;
    Ref<ServerSocket> server;
    Ref<Socket> client;
    Ref<Socket> accepted;
};

TEST(NetSocketImplTest, BothEndsOfAConnectionTalkAndKnowTheirPeer) {
    for (const char *host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Connection connection(make<SocketHints>(), host);
        EXPECT_TRUE(connection.client->isConnected());
        EXPECT_TRUE(connection.accepted->isConnected());
        // The address reads name/number:port. The name is there when the client was given one and
        // empty when it was given a numeric address.
        EXPECT_EQ(connection.client->getRemoteAddress().substr(0, connection.client->getRemoteAddress().rfind('/')),
                  host == std::string("localhost") ? "localhost" : "");
        EXPECT_TRUE(connection.client->getRemoteAddress().ends_with(":" + std::to_string(connection.port)));
        EXPECT_TRUE(connection.accepted->getRemoteAddress().starts_with("/"));

        send(*connection.client, "hello server");
        EXPECT_EQ(receive(*connection.accepted->getInputStream(), 12), "hello server");
        send(*connection.accepted, "hello client");
        auto input = connection.client->getInputStream();
        EXPECT_EQ(receive(*input, 5), "hello");
        // "hello client" has 12 bytes and 5 were taken, so 7 remain, unread and not lost in a
        // buffer.
        EXPECT_EQ(input->available(), 7);
        EXPECT_EQ(receive(*input, 7), " client");
    }
}

TEST(NetSocketImplTest, DisposingASocketEndsTheConnectionOnBothSides) {
    Connection connection;
    auto input = connection.client->getInputStream();
    connection.client->dispose();
    connection.client->dispose();

    EXPECT_FALSE(connection.client->isConnected());
    // The other end sees an orderly end of stream, not an error.
    EXPECT_EQ(connection.accepted->getInputStream()->read(), -1);
    // The stream was fetched before the dispose and fails by itself; asking the socket for a new
    // one fails with a message of its own.
    EXPECT_EQ(errorMessageOf([&] { input->read(); }), "Socket is closed");
    EXPECT_EQ(errorMessageOf([&] { connection.client->getInputStream(); }), "Error getting input stream from socket.");
    EXPECT_EQ(errorMessageOf([&] { connection.client->getOutputStream(); }),
              "Error getting output stream from socket.");
    EXPECT_TRUE(connection.client->getRemoteAddress().ends_with(":" + std::to_string(connection.port)));
}

TEST(NetSocketImplTest, DisposeWakesAReadWaitingInAnotherThread) {
    Connection connection;
    auto input = connection.accepted->getInputStream();
    auto reading = std::async(std::launch::async, [&] { return errorMessageOf([&] { input->read(); }); });
    // Shows that the read is really blocked before the socket is closed under it.
    EXPECT_EQ(reading.wait_for(50ms), std::future_status::timeout);
    connection.accepted->dispose();
    ASSERT_EQ(reading.wait_for(REPLY_WAIT), std::future_status::ready);
    EXPECT_EQ(reading.get(), "Socket closed");
}

TEST(NetSocketImplTest, AReadTimeOutLeavesTheSocketUsable) {
    auto hints = make<SocketHints>();
    hints->socketTimeout = 50;
    Connection connection(hints);
    auto input = connection.client->getInputStream();
    // Nothing has been sent, so the read gives up after 50 ms. The same stream must then deliver
    // the late data.
    EXPECT_EQ(errorMessageOf([&] { input->read(); }), "Read timed out");
    send(*connection.accepted, "late");
    EXPECT_EQ(receive(*input, 4), "late");
}

TEST(NetSocketImplTest, AFailedConnectionNamesTheAddressAndItsCause) {
    int port = test::TestHttpServer::unusedPort();
    auto badHints = make<SocketHints>();
    // A buffer size of 0 is not accepted, so this case fails on the hints and not on the unused
    // port.
    badHints->sendBufferSize = 0;
    struct Case {
        std::string name;
        Ref<SocketHints> hints;
        std::string cause;
    };
    for (const Case &c : {Case{"nobody listens", make<SocketHints>(), "Connection refused"},
                          Case{"no hints", nullptr, "Connection refused"},
                          Case{"refused hints", badHints, "Error setting socket hints."}}) {
        SCOPED_TRACE(c.name);
        auto connect = [&] { make<NetSocketImpl>(Net::Protocol::TCP, "127.0.0.1", port, c.hints); };
        EXPECT_EQ(errorMessageOf(connect), "Error making a socket connection to 127.0.0.1:" + std::to_string(port));
        EXPECT_EQ(causeMessageOf(connect), c.cause);
    }
}

TEST(NetSocketImplTest, AConnectionThatIsNotTakenUpRunsIntoTheConnectTimeOut) {
    // A server that never accepts, with a queue of one: once the queue is full, further attempts go unanswered.
    int port = test::TestHttpServer::unusedPort();
    auto serverHints = make<ServerSocketHints>();
    serverHints->backlog = 1;
    auto server = make<NetServerSocketImpl>(Net::Protocol::TCP, "127.0.0.1", port, serverHints);
    auto hints = make<SocketHints>();
    hints->connectTimeout = 100;
    std::vector<Ref<Socket>> queued;
    std::string cause;
    // How many connections fit into the queue depends on the system, so the loop tries up to eight
    // times and stops at the first failure.
    for (int attempt = 0; attempt < 8 && cause.empty(); attempt++) {
        try {
            // Keeping the sockets open holds their places in the queue; closing them could make
            // room for the next attempt.
            queued.push_back(make<NetSocketImpl>(Net::Protocol::TCP, "127.0.0.1", port, hints));
        } catch (const Exception &e) {
            // The time-out lies one level down, in the cause, which is rethrown to read its
            // message.
            cause = errorMessageOf([&] { std::rethrow_exception(e.getCause()); });
        }
    }
    EXPECT_EQ(cause, "connect timed out");
    for (auto &socket : queued)
        socket->dispose();
    server->dispose();
}

} // namespace
} // namespace vuz
