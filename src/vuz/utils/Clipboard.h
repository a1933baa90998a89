#pragma once

#include <string>

namespace vuz {

// The system clipboard, offered by the platform layer for copy and paste in text fields.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool hasContents() = 0;
    virtual std::string getContents() = 0;
    virtual void setContents(const std::string &content) = 0;
};

} // namespace vuz
