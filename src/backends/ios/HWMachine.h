#pragma once
// Reads the device's model identifier (as "iPhone10,6") from the kernel.

#include <string>

namespace vuz {

class HWMachine {
public:
    HWMachine() = delete;
    static std::string getMachineString();
};

} // namespace vuz
