#pragma once
// Internal to NetSocketImpl and NetServerSocketImpl: one TCP socket descriptor shared by its owner and its
// streams. close() wakes every call blocked on it at once; the descriptor itself is released when the last
// call on it has returned, so a late call never reaches a descriptor number the process has handed out again.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "vuz/utils/InputStream.h"
#include "vuz/utils/OutputStream.h"

namespace vuz {

class PlatformSocket : public Object {
public:
    // Reads from the socket; closing it closes the socket.
    class Input : public InputStream {
    public:
        explicit Input(Ref<PlatformSocket> socket) : socket_(std::move(socket)) {}
        int32_t read(std::span<int8_t> buffer) override { return socket_->read(buffer); }
        int32_t available() override { return socket_->available(); }
        void close() override { socket_->close(); }

    private:
        const Ref<PlatformSocket> socket_;
    };

    // Writes to the socket; closing it closes the socket.
    class Output : public OutputStream {
    public:
        explicit Output(Ref<PlatformSocket> socket) : socket_(std::move(socket)) {}
        void write(std::span<const int8_t> data) override { socket_->write(data); }
        void close() override { socket_->close(); }

    private:
        const Ref<PlatformSocket> socket_;
    };

    // Runs on each new descriptor before it connects or binds; may raise to stop the attempt.
    using Configure = std::function<void(PlatformSocket &)>;

    // Construction: failures raise IOException.
    // Resolves the host and tries its addresses in turn; a time-out of 0 waits for ever, a negative one is an
    // argument error.
    static Ref<PlatformSocket> connect(const std::string &host, int32_t port, int32_t timeoutMillis,
                                       const Configure &configure);
    // Listens on the named local address, or on every local address when there is none.
    static Ref<PlatformSocket> listen(const std::optional<std::string> &host, int32_t port, int32_t backlog,
                                      const Configure &configure);
    explicit PlatformSocket(int fd) : fd_(fd) {}
    ~PlatformSocket() override;

    // Options: the system's refusal raises IOException.
    void setOption(int level, int name, int value);
    // SO_SNDBUF or SO_RCVBUF; a size below 1 is an argument error.
    void setBufferSize(int name, int32_t size);
    void setLinger(bool on, int32_t seconds);
    void setTrafficClass(int32_t trafficClass);
    // Milliseconds that read and accept wait; 0 waits for ever. A negative time is an argument error.
    void setTimeout(int32_t millis);

    // Transfers: IOException on failure, on a time-out and once the socket is closed.
    // The next connection, with the peer's address as its remote address.
    Ref<PlatformSocket> accept();
    // Up to buffer.size() bytes; -1 when the peer has ended its side.
    int32_t read(std::span<int8_t> buffer);
    void write(std::span<const int8_t> data);
    int32_t available();

    // Queries
    bool isConnected() const { return connected_; }
    // "host/address:port", or "/address:port" when the peer was not named.
    const std::string &getRemoteAddress() const { return remoteAddress_; }

    // Ends both directions, wakes blocked calls and releases the descriptor; a second call does nothing.
    void close();

private:
    // Keeps the descriptor open for one call; refuses calls once the socket is closed.
    class Use;

    // Waits until the descriptor is ready for the events, up to the time-out; false when it ran out.
    bool await(int fd, short events, int32_t timeoutMillis);
    void release();

    std::mutex mutex_;
    int fd_;
    int users_ = 0;
    bool closed_ = false;
    bool connected_ = false;
    std::atomic<int32_t> timeoutMillis_{0};
    std::string remoteAddress_;
};

} // namespace vuz
