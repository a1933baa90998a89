/*
 * Fills the device table while the options are constructed; later additions go into that same map,
 * since only the reference to it is const.
 */
#include "backends/ios/IOSApplicationConfiguration.h"

#include "backends/ios/IOSDevice.h"
#include "vuz/utils/ObjectMap.h"

namespace vuz {

IOSApplicationConfiguration::IOSApplicationConfiguration() : knownDevices(IOSDevice::populateWithKnownDevices()) {}

void IOSApplicationConfiguration::addIosDevice(const std::string &classifier, const std::string &machineString,
                                               int32_t ppi) {
    IOSDevice::addDeviceToMap(*knownDevices, classifier, machineString, ppi);
}

} // namespace vuz
