#pragma once
// The engine's TCP client socket: connects with the options of its hints, or wraps a socket that a server
// accepted, and hands out the byte streams of the connection.

#include <atomic>
#include <cstdint>
#include <string>

#include "vuz/Net.h"
#include "vuz/net/Socket.h"

namespace vuz {

class PlatformSocket;

class NetSocketImpl : public Object, public Socket {
public:
    // Connects to host and port; hints may be null (no connect time-out then). Any failure raises
    // VuzRuntimeException "Error making a socket connection to host:port" with the cause.
    NetSocketImpl(Net::Protocol protocol, const std::string &host, int32_t port, const Ref<SocketHints> &hints);
    // Wraps an accepted socket and applies the hints.
    NetSocketImpl(Ref<PlatformSocket> socket, const Ref<SocketHints> &hints);

    // False after dispose.
    bool isConnected() override;
    Ref<InputStream> getInputStream() override;
    Ref<OutputStream> getOutputStream() override;
    std::string getRemoteAddress() override;
    // Closes the socket and forgets it; a second call does nothing.
    void dispose() override;

    // Applies the hints (none when null); any refusal raises VuzRuntimeException "Error setting socket hints.".
    static void applyHints(PlatformSocket &socket, const SocketHints *hints);

private:
    Ref<PlatformSocket> current();

    // Atomic: dispose() may come from another thread than the one using the socket.
    std::atomic<Ref<PlatformSocket>> socket_;
    std::string remoteAddress_;
};

} // namespace vuz
