/*
 * Serves HTTP on a loopback port, with replies made by the test's handler. One thread accepts
 * connections, and each connection gets a thread that reads a single request, records it, calls
 * the handler, sends the reply and closes. The mutex guards the recorded requests, the connection
 * list and the stop flag. The handler runs outside that lock, so it may call requests(), but it
 * must stand being called from several threads at once.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vuz::test {

namespace {

// Limits each wait for bytes, not the whole request; it starts afresh whenever some arrive.
constexpr int IO_TIMEOUT_MILLIS = 5000;

int listenOnLoopback(int &port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the system picks a free port, and getsockname can
    // tell which only after the bind.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads more bytes into the text; false at the end, on an error or after the time-out.
bool readMore(int fd, std::string &text) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, IO_TIMEOUT_MILLIS) <= 0) return false;
    char buffer[4096];
    ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
    if (count <= 0) return false;
    text.append(buffer, static_cast<size_t>(count));
    return true;
}

const char *reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

std::string TestHttpServer::Request::header(const std::string &name) const {
    // The first match wins, ignoring case; a missing header gives the same empty string as one
    // without a value.
    for (const auto &[key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return "";
}

bool TestHttpServer::Exchange::waitForClientClose(std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd_, POLLIN | POLLRDHUP, 0};
        // Waits in slices of 50 ms, so the deadline is overrun by about one slice at most.
        if (::poll(&entry, 1, 50) > 0) {
            char byte;
            // Peeking leaves a byte the client sent in the queue. A result of 0 is an orderly
            // close, and a reset connection gives -1, which counts as closed too.
            if (::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return true;
        }
    }
    return false;
}

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
    // Listening starts before the thread does, so url() is valid and clients can connect as soon
    // as the constructor returns.
    listener_ = listenOnLoopback(port_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The acceptor must end first: it polls the listener and adds to connections_, which is walked
    // below without the lock. Joining the connections then waits for handlers still running, so
    // each handler has to return.
    acceptor_.join();
    ::close(listener_);
    for (auto &connection : connections_)
        connection.join();
}

std::string TestHttpServer::url(const std::string &path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool TestHttpServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// The port is bound only long enough to learn its number, so a connection to it is refused unless
// another socket takes it meanwhile.
int TestHttpServer::unusedPort() {
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

void TestHttpServer::acceptLoop() {
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd entry{listener_, POLLIN, 0};
        // The 20 ms limit brings the loop back to the stop flag, so an idle server ends promptly.
        if (::poll(&entry, 1, 20) <= 0) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void TestHttpServer::serve(int fd) {
    std::string text;
    size_t end;
    // A read may run past the blank line; those extra bytes are the start of the body and are
    // picked up from end + 4 below.
    while ((end = text.find("\r\n\r\n")) == std::string::npos)
        if (!readMore(fd, text)) return;
    Request request;
    size_t lineEnd = text.find("\r\n");
    std::string requestLine = text.substr(0, lineEnd);
    size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    // The target lies between the first and last spaces: in "GET /a HTTP/1.1" they are at 3 and 6,
    // so 2 characters are taken from position 4.
    request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
    // The last header's line break is at end itself, so the step past it stops the loop; a request
    // without headers never enters it.
    for (size_t at = lineEnd + 2; at < end;) {
        size_t next = text.find("\r\n", at);
        std::string line = text.substr(at, next - at);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            size_t value = line.find_first_not_of(' ', colon + 1);
            request.headers.emplace_back(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
        }
        at = next + 2;
    }
    // Without a Content-Length no more bytes are awaited, and the body is whatever arrived along
    // with the head.
    size_t length = request.header("Content-Length").empty() ? 0 : std::stoul(request.header("Content-Length"));
    request.body = text.substr(end + 4);
    while (request.body.size() < length)
        if (!readMore(fd, request.body)) return;
    {
        // Recorded before the handler runs, so waitForRequests can return while a handler is still
        // holding back its reply.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    arrived_.notify_all();

    Response response = handler_(request, Exchange(fd));
    std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    // A handler that gives its own Content-Length or Transfer-Encoding gets no added length, so a
    // test can announce 10 bytes and send 4 to act out a reply cut short.
    bool framed = false;
    for (const auto &[name, value] : response.headers) {
        reply += name + ": " + value + "\r\n";
        framed = framed || strcasecmp(name.c_str(), "Content-Length") == 0 ||
                 strcasecmp(name.c_str(), "Transfer-Encoding") == 0;
    }
    if (!framed) reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    // A reply to HEAD still announces the body's length but leaves the body out, as HTTP requires.
    if (request.method != "HEAD") reply += response.body;
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

} // namespace vuz::test
