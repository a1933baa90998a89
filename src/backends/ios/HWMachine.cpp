#include "backends/ios/HWMachine.h"

#include <vector>

#include "platform/System/sysctl.h"

namespace vuz {

std::string HWMachine::getMachineString() {
    size_t size = 0;
    platform::sysctlbyname("hw.machine", nullptr, &size, nullptr, 0);
    std::vector<char> buffer(size + 1, 0);
    platform::sysctlbyname("hw.machine", buffer.data(), &size, nullptr, 0);
    // Up to the first zero byte; the extra byte keeps a value without one terminated.
    return std::string(buffer.data());
}

} // namespace vuz
