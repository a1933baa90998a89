/*
 * Owns a listening socket and wraps each connection it accepts in a NetSocketImpl. The constructor
 * fills server_, accept() works on its own reference to it, and dispose() swaps in null, after
 * which accept() fails with "Socket is closed" as the cause. Failures while binding or accepting
 * are wrapped in VuzRuntimeException with the original exception attached.
 */
#include "vuz/net/NetServerSocketImpl.h"

#include <sys/socket.h>

#include "vuz/net/NetSocketImpl.h"
#include "vuz/net/PlatformSocket.h"
#include "vuz/net/ServerSocketHints.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// The system's own default queue length when no hints are given.
static constexpr int32_t DEFAULT_BACKLOG = 50;

NetServerSocketImpl::NetServerSocketImpl(Net::Protocol protocol, int32_t port, const Ref<ServerSocketHints> &hints)
    : NetServerSocketImpl(protocol, std::nullopt, port, hints) {}

NetServerSocketImpl::NetServerSocketImpl(Net::Protocol protocol, const std::optional<std::string> &hostName,
                                         int32_t port, const Ref<ServerSocketHints> &hints)
    : protocol_(protocol) {
    try {
        // The options go in through a callback because SO_REUSEADDR acts at bind time and would
        // come too late once listen() has returned.
        server_ = PlatformSocket::listen(hostName, port, hints ? hints->backlog : DEFAULT_BACKLOG,
                                         [&](PlatformSocket &server) {
                                             if (!hints) return;
                                             // The performance preferences have no counterpart in the system's
                                             // TCP stack; they are accepted as given.
                                             server.setOption(SOL_SOCKET, SO_REUSEADDR, hints->reuseAddress ? 1 : 0);
                                             server.setTimeout(hints->acceptTimeout);
                                             server.setBufferSize(SO_RCVBUF, hints->receiveBufferSize);
                                         });
    } catch (...) {
        throw VuzRuntimeException("Cannot create a server socket at port " + toText(port) + ".",
                                  std::current_exception());
    }
}

Ref<Socket> NetServerSocketImpl::accept(const Ref<SocketHints> &hints) {
    try {
        // This reference keeps the socket object alive while accept() waits, even if dispose()
        // clears server_ meanwhile.
        Ref<PlatformSocket> server = server_.load();
        if (!server) throw IOException("Socket is closed");
        // A refused hint also ends up as "Error accepting socket.", with "Error setting socket
        // hints." as its cause.
        return make<NetSocketImpl>(server->accept(), hints);
    } catch (...) {
        throw VuzRuntimeException("Error accepting socket.", std::current_exception());
    }
}

void NetServerSocketImpl::dispose() {
    // The exchange gives the socket to one caller only, so concurrent calls close it once.
    if (Ref<PlatformSocket> closing = server_.exchange(nullptr)) closing->close();
}

} // namespace vuz
