#pragma once
// Options of a TCP client socket, applied before it connects (or when a server socket accepts it).

#include <cstdint>

#include "vuz/utils/Object.h"

namespace vuz {

class SocketHints : public Object {
public:
    // Milliseconds to wait for the connection.
    int32_t connectTimeout = 5000;
    // Relative importance of a short connection time, low latency and high bandwidth.
    int32_t performancePrefConnectionTime = 0;
    int32_t performancePrefLatency = 1;
    int32_t performancePrefBandwidth = 0;
    // The IP traffic class byte.
    int32_t trafficClass = 20;
    bool keepAlive = true;
    // Disables Nagle's algorithm.
    bool tcpNoDelay = true;
    // Buffer sizes in bytes.
    int32_t sendBufferSize = 4096;
    int32_t receiveBufferSize = 4096;
    // Linger on close for lingerDuration seconds.
    bool linger = false;
    int32_t lingerDuration = 0;
    // Read time-out in milliseconds; 0 waits for ever.
    int32_t socketTimeout = 0;
};

} // namespace vuz
