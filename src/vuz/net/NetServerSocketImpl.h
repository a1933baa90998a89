#pragma once
// The engine's TCP server socket: binds with the options of its hints and accepts connections as
// NetSocketImpl.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "vuz/Net.h"
#include "vuz/net/ServerSocket.h"

namespace vuz {

class PlatformSocket;

class NetServerSocketImpl : public Object, public ServerSocket {
public:
    // Binds on every local address; hints may be null.
    NetServerSocketImpl(Net::Protocol protocol, int32_t port, const Ref<ServerSocketHints> &hints);
    // Binds on the named local address, or on every one when there is none. Any failure raises
    // VuzRuntimeException "Cannot create a server socket at port N." with the cause.
    NetServerSocketImpl(Net::Protocol protocol, const std::optional<std::string> &hostName, int32_t port,
                        const Ref<ServerSocketHints> &hints);

    Net::Protocol getProtocol() override { return protocol_; }
    // Waits at most the accept time-out of the server's hints; any failure raises VuzRuntimeException
    // "Error accepting socket." with the cause.
    Ref<Socket> accept(const Ref<SocketHints> &hints) override;
    // Closes the server socket (waking a waiting accept) and forgets it; a second call does nothing.
    void dispose() override;

private:
    const Net::Protocol protocol_;
    // Atomic: dispose() may come from another thread than one waiting in accept().
    std::atomic<Ref<PlatformSocket>> server_;
};

} // namespace vuz
