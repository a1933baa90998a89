#pragma once

#include <string>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class InputStream;
class OutputStream;

// A connected TCP socket: a byte stream each way. dispose() closes it.
class Socket : public Disposable {
public:
    virtual bool isConnected() = 0;
    virtual Ref<InputStream> getInputStream() = 0;
    virtual Ref<OutputStream> getOutputStream() = 0;
    // The text form of the peer's address.
    virtual std::string getRemoteAddress() = 0;
};

} // namespace vuz
