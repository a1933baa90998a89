#pragma once

#include "vuz/Net.h"
#include "vuz/utils/Disposable.h"

namespace vuz {

class Socket;
class SocketHints;

// A bound TCP server socket that hands out the connections it accepts. dispose() closes it.
class ServerSocket : public Disposable {
public:
    virtual Net::Protocol getProtocol() = 0;
    // Waits for the next connection and returns it configured with the hints (may be null).
    virtual Ref<Socket> accept(const Ref<SocketHints> &hints) = 0;
};

} // namespace vuz
