#pragma once
// Options of a TCP server socket, applied before it binds.

#include <cstdint>

#include "vuz/utils/Object.h"

namespace vuz {

class ServerSocketHints : public Object {
public:
    // Length of the queue of pending connections.
    int32_t backlog = 16;
    // Relative importance of a short connection time, low latency and high bandwidth.
    int32_t performancePrefConnectionTime = 0;
    int32_t performancePrefLatency = 1;
    int32_t performancePrefBandwidth = 0;
    // Allows binding a port still in its closing wait.
    bool reuseAddress = true;
    // Milliseconds that accept waits; 0 waits for ever.
    int32_t acceptTimeout = 5000;
    // Bytes.
    int32_t receiveBufferSize = 4096;
};

} // namespace vuz
