#pragma once
// A known device model: its name, the model identifier the kernel reports, and its screen's pixels per inch.
// The built-in table maps identifiers to these records.

#include <cstdint>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

template <class K, class V> class ObjectMap;
class IOSDevice;
using IOSDeviceMap = ObjectMap<std::string, Ref<IOSDevice>>;

class IOSDevice : public Object {
public:
    IOSDevice(std::string classifier, std::string machineString, int32_t ppi)
        : classifier(std::move(classifier)), machineString(std::move(machineString)), ppi(ppi) {}

    // The model name, as "IPHONE_X"; the identifier, as "iPhone10,6"; pixels per inch.
    const std::string classifier;
    const std::string machineString;
    const int32_t ppi;

    // A new table of every known device, keyed by identifier.
    static Ref<IOSDeviceMap> populateWithKnownDevices();
    // Puts a new record under the identifier, replacing the one there.
    static void addDeviceToMap(IOSDeviceMap &map, const std::string &classifier, const std::string &machineString,
                               int32_t ppi);
};

} // namespace vuz
