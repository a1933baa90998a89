#pragma once

namespace vuz {

// A source or sink of data that holds a resource until close() (streams, readers).
class Closeable {
public:
    virtual ~Closeable() = default;
    virtual void close() = 0;
};

} // namespace vuz
