/*
 * Answers the one name it knows from the simulated device and refuses other names and any attempt
 * to set a value.
 */
#include "platform/System/sysctl.h"

#include <cstring>
#include <string>

#include "platform/UIKit/SimulatedDevice.h"

namespace platform {

int sysctlbyname(const char *name, void *oldp, size_t *oldlenp, const void *newp, size_t) {
    if (name == nullptr || std::strcmp(name, "hw.machine") != 0 || oldlenp == nullptr || newp != nullptr) return -1;
    const std::string &machine = SimulatedDevice::current().machine;
    // The terminating zero counts, so "x86_64" needs 7 bytes.
    size_t size = machine.size() + 1;
    if (oldp == nullptr) {
        *oldlenp = size;
        return 0;
    }
    if (*oldlenp < size) return -1;
    std::memcpy(oldp, machine.c_str(), size);
    *oldlenp = size;
    return 0;
}

} // namespace platform
