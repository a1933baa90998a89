/*
 * Opens, uses and closes TCP sockets through the POSIX calls and turns their failures into
 * IOException. Connecting and listening resolve a name to a list of addresses and try them in
 * turn, keeping the last failure to raise if none works. Later calls hold a Use, which counts them
 * in users_ under mutex_ while they work on the descriptor. Closing shuts the connection down to
 * wake blocked calls, and whichever comes last, the close or the final Use, releases the
 * descriptor. Waits that can time out go through await, while a write blocks in send.
 */
#include "vuz/net/PlatformSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

// Takes the code as an argument because a failed connect reports its error through SO_ERROR, not
// through errno.
IOException socketError(int error) {
    return IOException(std::strerror(error));
}

void checkPort(int32_t port) {
    if (port < 0 || port > 65535) throw ArgumentException("port out of range:" + toText(port));
}

void checkTimeout(int32_t millis) {
    if (millis < 0) throw ArgumentException("timeout can't be negative");
}

// Frees the resolved list however its user leaves. The addresses that connect and listen walk
// point into it, so it must outlive their loops.
struct AddressList {
    addrinfo *first = nullptr;
    ~AddressList() {
        if (first) freeaddrinfo(first);
    }
};

// A null host with AI_PASSIVE yields the wildcard addresses. AI_NUMERICSERV keeps the port from
// being looked up as a service name.
void resolve(AddressList &list, const char *host, int32_t port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    int result = getaddrinfo(host, std::to_string(port).c_str(), &hints, &list.first);
    // For EAI_SYSTEM the reason is in errno; the other codes have their own texts from
    // gai_strerror.
    if (result == EAI_SYSTEM) throw socketError(errno);
    if (result != 0) throw IOException(std::string(host ? host : "") + ": " + gai_strerror(result));
}

// "address:port" of a socket address, for the text form of a peer.
std::string addressText(const sockaddr_storage &address) {
    // Stays empty for any other address family, which then gives ":0".
    char text[INET6_ADDRSTRLEN] = "";
    int port = 0;
    if (address.ss_family == AF_INET) {
        auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        // An IPv4 peer of a dual-stack socket is shown as the IPv4 address it is.
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
            inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        else
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return std::string(text) + ":" + std::to_string(port);
}

int newSocket(int family) {
    // The close-on-exec flag is set as the descriptor is made, so a process started meanwhile by
    // another thread cannot inherit it.
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw socketError(errno);
    return fd;
}

} // namespace

class PlatformSocket::Use {
public:
    explicit Use(PlatformSocket &socket) : socket_(socket) {
        std::lock_guard lock(socket.mutex_);
        // Refuses before counting: a constructor that throws runs no destructor, so users_ would
        // never come down again.
        if (socket.closed_) throw IOException("Socket is closed");
        socket.users_++;
        fd = socket.fd_;
    }
    ~Use() {
        std::lock_guard lock(socket_.mutex_);
        // When close() finds a read still blocked, users_ is 1 and the descriptor is left alone;
        // that read's Use ends here and releases it.
        if (--socket_.users_ == 0 && socket_.closed_) socket_.release();
    }
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;

    // A wake-up caused by close() reports the closing rather than what the system made of it.
    void checkOpen() const {
        std::lock_guard lock(socket_.mutex_);
        if (socket_.closed_) throw IOException("Socket closed");
    }

    int fd;

private:
    PlatformSocket &socket_;
};

// The time-out applies to each address, not to the whole call: two silent addresses with 5000 can
// take about ten seconds.
Ref<PlatformSocket> PlatformSocket::connect(const std::string &host, int32_t port, int32_t timeoutMillis,
                                            const Configure &configure) {
    checkPort(port);
    checkTimeout(timeoutMillis);
    AddressList addresses;
    resolve(addresses, host.c_str(), port, 0);
    std::exception_ptr lastError;
    for (addrinfo *address = addresses.first; address; address = address->ai_next) {
        // The new socket owns the descriptor from here on, so a failed attempt closes it when the
        // reference goes.
        auto socket = make<PlatformSocket>(newSocket(address->ai_family));
        // Outside the try, so an exception from configure ends the whole call instead of moving on
        // to the next address.
        configure(*socket);
        try {
            Use use(*socket);
            int flags = fcntl(use.fd, F_GETFL);
            // Without blocking, ::connect returns at once with EINPROGRESS and await can limit the
            // wait.
            fcntl(use.fd, F_SETFL, flags | O_NONBLOCK);
            if (::connect(use.fd, address->ai_addr, address->ai_addrlen) != 0) {
                if (errno != EINPROGRESS) throw socketError(errno);
                if (!socket->await(use.fd, POLLOUT, timeoutMillis)) throw IOException("connect timed out");
                int error = 0;
                socklen_t length = sizeof error;
                // Being writable only means that the attempt has ended; SO_ERROR tells whether it
                // succeeded.
                getsockopt(use.fd, SOL_SOCKET, SO_ERROR, &error, &length);
                if (error != 0) throw socketError(error);
            }
            // Blocking mode comes back because write has no handling for EAGAIN.
            fcntl(use.fd, F_SETFL, flags);
            sockaddr_storage peer{};
            std::memcpy(&peer, address->ai_addr, address->ai_addrlen);
            std::string numeric = addressText(peer);
            socket->remoteAddress_ = (numeric.rfind(host + ":", 0) == 0 ? "" : host) + "/" + numeric;
            socket->connected_ = true;
            return socket;
        } catch (const IOException &) {
            lastError = std::current_exception();
        }
    }
    if (lastError) std::rethrow_exception(lastError);
    throw IOException(host + ": no address");
}

Ref<PlatformSocket> PlatformSocket::listen(const std::optional<std::string> &host, int32_t port, int32_t backlog,
                                           const Configure &configure) {
    checkPort(port);
    AddressList addresses;
    resolve(addresses, host ? host->c_str() : nullptr, port, AI_PASSIVE);
    std::vector<addrinfo *> candidates;
    for (addrinfo *address = addresses.first; address; address = address->ai_next)
        candidates.push_back(address);
    // Without a host the IPv6 wildcard goes first where the system has it, since it takes IPv4 connections too.
    if (!host)
        std::stable_partition(candidates.begin(), candidates.end(),
                              [](const addrinfo *address) { return address->ai_family == AF_INET6; });
    std::exception_ptr lastError;
    for (addrinfo *address : candidates) {
        int fd;
        try {
            fd = newSocket(address->ai_family);
        } catch (const IOException &) {
            lastError = std::current_exception();
            continue;
        }
        auto socket = make<PlatformSocket>(fd);
        // Must come before bind, as the setting cannot change afterwards.
        if (address->ai_family == AF_INET6) socket->setOption(IPPROTO_IPV6, IPV6_V6ONLY, 0);
        configure(*socket);
        if (::bind(fd, address->ai_addr, address->ai_addrlen) == 0 && ::listen(fd, backlog) == 0) return socket;
        // Reads errno while the socket still exists, since closing its descriptor could overwrite
        // it.
        lastError = std::make_exception_ptr(socketError(errno));
    }
    if (lastError) std::rethrow_exception(lastError);
    throw IOException("no local address");
}

PlatformSocket::~PlatformSocket() {
    // After release() the field is -1, so a number the process has since reused is not closed
    // here.
    if (fd_ >= 0) ::close(fd_);
}

void PlatformSocket::setOption(int level, int name, int value) {
    Use use(*this);
    if (setsockopt(use.fd, level, name, &value, sizeof value) != 0) throw socketError(errno);
}

void PlatformSocket::setBufferSize(int name, int32_t size) {
    if (size <= 0) throw ArgumentException("buffer size must be positive: " + toText(size));
    setOption(SOL_SOCKET, name, size);
}

void PlatformSocket::setLinger(bool on, int32_t seconds) {
    Use use(*this);
    linger value{on ? 1 : 0, seconds};
    if (setsockopt(use.fd, SOL_SOCKET, SO_LINGER, &value, sizeof value) != 0) throw socketError(errno);
}

// IPv4 and IPv6 use different options, and the family is not stored, so the system is asked for
// it. If that fails, IPv4 is assumed.
void PlatformSocket::setTrafficClass(int32_t trafficClass) {
    int family = AF_INET;
    {
        Use use(*this);
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (getsockname(use.fd, reinterpret_cast<sockaddr *>(&local), &length) == 0) family = local.ss_family;
    }
    if (family == AF_INET6)
        setOption(IPPROTO_IPV6, IPV6_TCLASS, trafficClass);
    else
        setOption(IPPROTO_IP, IP_TOS, trafficClass);
}

void PlatformSocket::setTimeout(int32_t millis) {
    checkTimeout(millis);
    timeoutMillis_ = millis;
}

bool PlatformSocket::await(int fd, short events, int32_t timeoutMillis) {
    using Clock = std::chrono::steady_clock;
    // Fixed once, so interruptions do not lengthen the wait: a signal 40 ms into a 100 ms wait
    // leaves about 60 for the next poll.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMillis);
    pollfd entry{fd, events, 0};
    while (true) {
        int wait = -1;
        if (timeoutMillis > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            wait = static_cast<int>(left);
        }
        int ready = ::poll(&entry, 1, wait);
        // Hang-ups and errors count as ready too, which is how the shutdown in close() ends a
        // wait. Callers find the cause afterwards.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) throw socketError(errno);
    }
}

Ref<PlatformSocket> PlatformSocket::accept() {
    Use use(*this);
    while (true) {
        if (!await(use.fd, POLLIN, timeoutMillis_)) throw IOException("Accept timed out");
        use.checkOpen();
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        int fd = ::accept4(use.fd, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
        if (fd >= 0) {
            auto socket = make<PlatformSocket>(fd);
            socket->remoteAddress_ = "/" + addressText(peer);
            socket->connected_ = true;
            return socket;
        }
        // A connection that was reset before it could be taken is not this server's failure.
        if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) throw socketError(errno);
    }
}

int32_t PlatformSocket::read(std::span<int8_t> buffer) {
    // A recv of no bytes would return 0, which below means the end of the stream.
    if (buffer.empty()) return 0;
    Use use(*this);
    if (!await(use.fd, POLLIN, timeoutMillis_)) throw IOException("Read timed out");
    use.checkOpen();
    while (true) {
        ssize_t count = ::recv(use.fd, buffer.data(), buffer.size(), 0);
        if (count > 0) return static_cast<int32_t>(count);
        if (count == 0) return -1;
        if (errno != EINTR) throw socketError(errno);
    }
}

// One send may take only part of the data: if 600 of 1000 bytes go, the loop continues with the
// other 400. The time-out does not apply here.
void PlatformSocket::write(std::span<const int8_t> data) {
    Use use(*this);
    while (!data.empty()) {
        // MSG_NOSIGNAL: a peer that has gone away is an error of this write, not a signal for the process.
        ssize_t count = ::send(use.fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EINTR) continue;
            // A send broken off by close() is reported as the closing, not as a broken pipe.
            use.checkOpen();
            throw socketError(errno);
        }
        data = data.subspan(static_cast<size_t>(count));
    }
}

int32_t PlatformSocket::available() {
    Use use(*this);
    int count = 0;
    if (ioctl(use.fd, FIONREAD, &count) != 0) throw socketError(errno);
    return count;
}

void PlatformSocket::close() {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    // Set under the lock together with the shutdown, so a woken call that runs checkOpen finds it
    // set.
    closed_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    if (users_ == 0) release();
}

// Needs mutex_ held, closed_ set and users_ at 0; close() and the last Use are its two callers.
void PlatformSocket::release() {
    ::close(fd_);
    fd_ = -1;
}

} // namespace vuz
