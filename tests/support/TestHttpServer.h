#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for network tests: it serves each connection on its own thread with a
// handler the test gives, one request per connection, and records what it received. Every wait is bounded.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vuz::test {

class TestHttpServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Request {
        std::string method;
        std::string target; // path and query, as sent
        Headers headers;
        std::string body;
        // The value of the first header of that name (any case), or "".
        std::string header(const std::string &name) const;
    };

    // Sent with a Content-Length of the body's size unless the headers give their own Content-Length or
    // Transfer-Encoding (the body is then sent as it is).
    struct Response {
        int status = 200;
        Headers headers;
        std::string body;
    };

    // Lets a handler hold its answer back and watch the client.
    class Exchange {
    public:
        explicit Exchange(int fd) : fd_(fd) {}
        // True when the client closed its side within the time given.
        bool waitForClientClose(std::chrono::milliseconds timeout) const;

    private:
        int fd_;
    };

    using Handler = std::function<Response(const Request &, const Exchange &)>;

    explicit TestHttpServer(Handler handler);
    // Stops accepting and waits for the connection threads (each bounded by its own time-outs).
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer &) = delete;
    TestHttpServer &operator=(const TestHttpServer &) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:port" followed by the path.
    std::string url(const std::string &path) const;
    // The requests received so far, in order of arrival.
    std::vector<Request> requests();
    // Waits until at least count requests have arrived, or the timeout passes.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout);

    // A port on 127.0.0.1 that nothing listens on at the moment of the call.
    static int unusedPort();

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Request> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace vuz::test
