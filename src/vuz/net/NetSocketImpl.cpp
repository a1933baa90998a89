/*
 * Holds one TCP connection, either opened here or accepted by a server socket, and makes streams
 * over it. Both constructors apply the hints and note the remote address before they store the
 * socket in socket_. The stream getters go through current(), which fails once dispose() has put
 * null there, and they wrap that failure in VuzRuntimeException.
 */
#include "vuz/net/NetSocketImpl.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "vuz/net/PlatformSocket.h"
#include "vuz/net/SocketHints.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// The protocol is ignored. Without hints the connect time-out passed on is 0. A refused hint
// surfaces as the connection error, with "Error setting socket hints." as its cause.
NetSocketImpl::NetSocketImpl(Net::Protocol, const std::string &host, int32_t port, const Ref<SocketHints> &hints) {
    Ref<PlatformSocket> socket;
    try {
        socket = PlatformSocket::connect(host, port, hints ? hints->connectTimeout : 0,
                                         [&](PlatformSocket &made) { applyHints(made, hints.get()); });
    } catch (...) {
        throw VuzRuntimeException("Error making a socket connection to " + host + ":" + toText(port),
                                  std::current_exception());
    }
    // Copied now so that getRemoteAddress() still answers after dispose().
    remoteAddress_ = socket->getRemoteAddress();
    socket_ = std::move(socket);
}

NetSocketImpl::NetSocketImpl(Ref<PlatformSocket> socket, const Ref<SocketHints> &hints) {
    // Comes first so that a refused hint fails the constructor before the socket is stored.
    applyHints(*socket, hints.get());
    remoteAddress_ = socket->getRemoteAddress();
    socket_ = std::move(socket);
}

// Stops at the first option that is refused; those set before it stay set on the socket.
void NetSocketImpl::applyHints(PlatformSocket &socket, const SocketHints *hints) {
    if (!hints) return;
    try {
        // The performance preferences have no counterpart in the system's TCP stack; they are accepted as given.
        socket.setTrafficClass(hints->trafficClass);
        socket.setOption(IPPROTO_TCP, TCP_NODELAY, hints->tcpNoDelay ? 1 : 0);
        socket.setOption(SOL_SOCKET, SO_KEEPALIVE, hints->keepAlive ? 1 : 0);
        socket.setBufferSize(SO_SNDBUF, hints->sendBufferSize);
        socket.setBufferSize(SO_RCVBUF, hints->receiveBufferSize);
        socket.setLinger(hints->linger, hints->lingerDuration);
        socket.setTimeout(hints->socketTimeout);
    } catch (...) {
        throw VuzRuntimeException("Error setting socket hints.", std::current_exception());
    }
}

// Returns a separate reference, so a dispose() on another thread cannot free the socket object
// while the caller uses it.
Ref<PlatformSocket> NetSocketImpl::current() {
    Ref<PlatformSocket> socket = socket_.load();
    if (!socket) throw IOException("Socket is closed");
    return socket;
}

bool NetSocketImpl::isConnected() {
    // Loaded once and tested on the copy: reading socket_ twice could find it null the second
    // time.
    Ref<PlatformSocket> socket = socket_.load();
    return socket && socket->isConnected();
}

Ref<InputStream> NetSocketImpl::getInputStream() {
    try {
        return make<PlatformSocket::Input>(current());
    } catch (...) {
        throw VuzRuntimeException("Error getting input stream from socket.", std::current_exception());
    }
}

Ref<OutputStream> NetSocketImpl::getOutputStream() {
    try {
        return make<PlatformSocket::Output>(current());
    } catch (...) {
        throw VuzRuntimeException("Error getting output stream from socket.", std::current_exception());
    }
}

std::string NetSocketImpl::getRemoteAddress() {
    return remoteAddress_;
}

void NetSocketImpl::dispose() {
    // Only the call that swaps out a non-null socket closes it, even when two threads dispose at
    // once.
    if (Ref<PlatformSocket> closing = socket_.exchange(nullptr)) closing->close();
}

} // namespace vuz
