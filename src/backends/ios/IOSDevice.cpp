/*
 * Holds the built-in list of device models as constant rows and turns it into a map from machine
 * identifier to device record on request. Graphics start-up looks up the running machine's
 * identifier in such a map to learn its pixels per inch, and density and the per-centimetre
 * figures follow from that number. Supporting another model takes one more row; no other code here
 * has to change.
 */
#include "backends/ios/IOSDevice.h"

#include "vuz/utils/ObjectMap.h"

namespace vuz {

namespace {

// One line of the built-in table. It holds only literals and a number, so the whole table can be
// constexpr; the strings and reference-counted objects of a real IOSDevice are made later, when a
// map is filled.
struct Row {
    // Descriptive only: no lookup here goes by this name, so changing it does not affect which
    // record a machine finds.
    const char *classifier;
    // The map key. It has to match the reported identifier exactly, comma included, and be unique
    // in the table, since a later row with the same identifier would replace the earlier one
    // without notice.
    const char *machineString;
    // Stored as given, with no range check. Graphics divides it by 160 to get the density, so 326
    // gives 2.0375 and 264 gives 1.65.
    int32_t ppi;
};

// Grouped by screen density; the last three rows are the simulators, keyed by processor architecture.
constexpr Row KNOWN_DEVICES[] = {
    // 163 pixels per inch
    {"IPHONE_2G", "iPhone1,1", 163},
    {"IPHONE_3G", "iPhone1,2", 163},
    {"IPHONE_3GS", "iPhone2,1", 163},
    {"IPOD_TOUCH_1G", "iPod1,1", 163},
    {"IPOD_TOUCH_2G", "iPod2,1", 163},
    {"IPOD_TOUCH_3G", "iPod3,1", 163},
    // 326 pixels per inch
    {"IPHONE_4", "iPhone3,1", 326},
    {"IPHONE_4V", "iPhone3,2", 326},
    {"IPHONE_4_CDMA", "iPhone3,3", 326},
    {"IPHONE_4S", "iPhone4,1", 326},
    {"IPHONE_5", "iPhone5,1", 326},
    {"IPHONE_5_CDMA_GSM", "iPhone5,2", 326},
    {"IPHONE_5C", "iPhone5,3", 326},
    {"IPHONE_5C_CDMA_GSM", "iPhone5,4", 326},
    {"IPHONE_5S", "iPhone6,1", 326},
    {"IPHONE_5S_CDMA_GSM", "iPhone6,2", 326},
    {"IPHONE_6", "iPhone7,2", 326},
    {"IPHONE_6S", "iPhone8,1", 326},
    {"IPHONE_7_CDMA_GSM", "iPhone9,1", 326},
    {"IPHONE_7", "iPhone9,3", 326},
    {"IPHONE_SE", "iPhone8,4", 326},
    {"IPHONE_8_CDMA_GSM", "iPhone10,1", 326},
    {"IPHONE_8", "iPhone10,4", 326},
    {"IPHONE_XR", "iPhone11,8", 326},
    {"IPHONE_11", "iPhone12,1", 326},
    {"IPHONE_SE_2G", "iPhone12,8", 326},
    {"IPOD_TOUCH_4G", "iPod4,1", 326},
    {"IPOD_TOUCH_5G", "iPod5,1", 326},
    {"IPOD_TOUCH_6G", "iPod7,1", 326},
    {"IPOD_TOUCH_7G", "iPod9,1", 326},
    {"IPAD_MINI_RETINA_WIFI", "iPad4,4", 326},
    {"IPAD_MINI_RETINA_WIFI_CDMA", "iPad4,5", 326},
    {"IPAD_MINI_RETINA_WIFI_CELLULAR_CN", "iPad4,6", 326},
    {"IPAD_MINI_3_WIFI", "iPad4,7", 326},
    {"IPAD_MINI_3_WIFI_CELLULAR", "iPad4,8", 326},
    {"IPAD_MINI_3_WIFI_CELLULAR_CN", "iPad4,9", 326},
    {"IPAD_MINI_4_WIFI", "iPad5,1", 326},
    {"IPAD_MINI_4_WIFI_CELLULAR", "iPad5,2", 326},
    {"IPAD_MINI_5G_WIFI", "iPad11,1", 326},
    {"IPAD_MINI_5G_WIFI_CELLULAR", "iPad11,2", 326},
    // 401 pixels per inch
    {"IPHONE_6_PLUS", "iPhone7,1", 401},
    {"IPHONE_6S_PLUS", "iPhone8,2", 401},
    {"IPHONE_7_PLUS_CDMA_GSM", "iPhone9,2", 401},
    {"IPHONE_7_PLUS", "iPhone9,4", 401},
    {"IPHONE_8_PLUS_CDMA_GSM", "iPhone10,2", 401},
    {"IPHONE_8_PLUS", "iPhone10,5", 401},
    // 458 pixels per inch
    {"IPHONE_X_CDMA_GSM", "iPhone10,3", 458},
    {"IPHONE_X", "iPhone10,6", 458},
    {"IPHONE_XS", "iPhone11,2", 458},
    {"IPHONE_XS_MAX", "iPhone11,4", 458},
    {"IPHONE_XS_MAX_2_NANO_SIM", "iPhone11,6", 458},
    {"IPHONE_11_PRO", "iPhone12,3", 458},
    {"IPHONE_11_PRO_MAX", "iPhone12,5", 458},
    // 132 pixels per inch
    {"IPAD", "iPad1,1", 132},
    {"IPAD_3G", "iPad1,2", 132},
    {"IPAD_2_WIFI", "iPad2,1", 132},
    {"IPAD_2", "iPad2,2", 132},
    {"IPAD_2_CDMA", "iPad2,3", 132},
    {"IPAD_2V", "iPad2,4", 132},
    // 164 pixels per inch
    {"IPAD_MINI_WIFI", "iPad2,5", 164},
    {"IPAD_MINI", "iPad2,6", 164},
    {"IPAD_MINI_WIFI_CDMA", "iPad2,7", 164},
    // 264 pixels per inch
    {"IPAD_3_WIFI", "iPad3,1", 264},
    {"IPAD_3_WIFI_CDMA", "iPad3,2", 264},
    {"IPAD_3", "iPad3,3", 264},
    {"IPAD_4_WIFI", "iPad3,4", 264},
    {"IPAD_4", "iPad3,5", 264},
    {"IPAD_4_GSM_CDMA", "iPad3,6", 264},
    {"IPAD_AIR_WIFI", "iPad4,1", 264},
    {"IPAD_AIR_WIFI_GSM", "iPad4,2", 264},
    {"IPAD_AIR_WIFI_CDMA", "iPad4,3", 264},
    {"IPAD_MINI_AIR_2_WIFI", "iPad5,3", 264},
    {"IPAD_MINI_AIR_2_WIFI_CELLULAR", "iPad5,4", 264},
    {"IPAD_PRO_WIFI", "iPad6,7", 264},
    {"IPAD_PRO", "iPad6,8", 264},
    {"IPAD_PRO_97_WIFI", "iPad6,3", 264},
    {"IPAD_PRO_97", "iPad6,4", 264},
    {"IPAD_5_WIFI", "iPad6,11", 264},
    {"IPAD_5_WIFI_CELLULAR", "iPad6,12", 264},
    {"IPAD_PRO_2_WIFI", "iPad7,1", 264},
    {"IPAD_PRO_2_WIFI_CELLULAR", "iPad7,2", 264},
    {"IPAD_PRO_10_5_WIFI", "iPad7,3", 264},
    {"IPAD_PRO_10_5_WIFI_CELLULAR", "iPad7,4", 264},
    {"IPAD_6_WIFI", "iPad7,5", 264},
    {"IPAD_6_WIFI_CELLULAR", "iPad7,6", 264},
    {"IPAD_PRO_11_WIFI", "iPad8,1", 264},
    {"IPAD_PRO_11_WIFI_6GB", "iPad8,2", 264},
    {"IPAD_PRO_11_WIFI_CELLULAR", "iPad8,3", 264},
    {"IPAD_PRO_11_WIFI_CELLULAR_6GB", "iPad8,4", 264},
    {"IPAD_PRO_3_WIFI", "iPad8,5", 264},
    {"IPAD_PRO_3_WIFI_6GB", "iPad8,6", 264},
    {"IPAD_PRO_3_WIFI_CELLULAR", "iPad8,7", 264},
    {"IPAD_PRO_3_WIFI_CELLULAR_6GB", "iPad8,8", 264},
    {"IPAD_PRO_11_2G_WIFI", "iPad8,9", 264},
    {"IPAD_PRO_11_2G_WIFI_CELLULAR", "iPad8,10", 264},
    {"IPAD_PRO_12.9_4G_WIFI", "iPad8,11", 264},
    {"IPAD_PRO_12.9_4G_WIFI_CELLULAR", "iPad8,12", 264},
    {"IPAD_AIR_3G_WIFI", "iPad11,3", 264},
    {"IPAD_AIR_3G_WIFI_CELLULAR", "iPad11,4", 264},
    {"SIMULATOR_32", "i386", 264},
    {"SIMULATOR_64", "x86_64", 264},
    {"SIMULATOR_ARM64", "arm64", 264},
};

} // namespace

// Builds a separate map with fresh records at each call, so a caller may add or replace entries in
// its own map without touching anyone else's.
Ref<IOSDeviceMap> IOSDevice::populateWithKnownDevices() {
    auto map = make<IOSDeviceMap>();
    // Each row goes through the same public helper that callers can use for their own devices. The
    // row for "iPhone10,6" becomes a record named "IPHONE_X" with 458 pixels per inch, stored
    // under "iPhone10,6".
    for (const Row &row : KNOWN_DEVICES)
        addDeviceToMap(*map, row.classifier, row.machineString, row.ppi);
    return map;
}

// Can be called on a filled map to add a model that the table lacks or to correct one; for the
// graphics to see it, this must happen before they are constructed, as they look the device up
// just once.
void IOSDevice::addDeviceToMap(IOSDeviceMap &map, const std::string &classifier, const std::string &machineString,
                               int32_t ppi) {
    // The identifier is used twice, as key and inside the record, so a record found by lookup also
    // tells which machine it stands for.
    map.put(machineString, make<IOSDevice>(classifier, machineString, ppi));
}

} // namespace vuz
