#pragma once
// An error as the system's frameworks report it: a domain, a code and a description for the user.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct NSError {
    std::string domain;
    int64_t code = 0;
    std::string localizedDescription;
};

using NSErrorRef = std::shared_ptr<const NSError>;

} // namespace platform
