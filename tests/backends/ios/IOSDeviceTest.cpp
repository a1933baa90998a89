/*
 * Checks how a machine identifier and a screen scale turn into the densities the graphics object
 * reports. The launch test puts a simulated device and a configuration into a harness, launches
 * it, then reads the densities and the error lines of the log. The table test asks the device map
 * directly and adds entries through a configuration, and the last test pins the values a fresh
 * configuration starts with.
 */
#include "backends/ios/IOSDevice.h"

#include <gtest/gtest.h>

#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSGraphics.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "vuz/utils/ObjectMap.h"

namespace vuz {
namespace {

using test::IOSHarness;

// The two error lines of a device missing from the table.
std::vector<std::string> unknown(const std::string &machine, int ppi) {
    // The order counts, because the caller compares whole vectors: the graphics line comes first,
    // the application line second.
    return {"[error] IOSGraphics: Machine ID: " + machine + " not found, please report to libVUZ",
            "[error] IOSApplication: Device PPI unknown. PPI value has been guessed to " + std::to_string(ppi) +
                " but may be wrong"};
}

TEST(IOSDeviceTest, ScreenDensityComesFromTheTableOrIsGuessed) {
    struct Case {
        const char *machine;
        double scale;
        bool taught; // added with addIosDevice before launch
        int32_t ppi;
        std::vector<std::string> errors;
    };
    // The guessed values fit a whole scale times a base per device family: 3 * 164 = 492, 2 * 164
    // = 328 with 2.608 cut to 2, and 2 * 132 = 264 for the iPad. The other rows take their value
    // from the table, or from the entry taught to it, and log no error.
    Case cases[] = {
        {"iPhone10,6", 3, false, 458, {}},
        {"arm64", 2, false, 264, {}},
        {"iPhone13,2", 3, false, 492, unknown("iPhone13,2", 492)},
        {"iPhone13,2", 2.608, false, 328, unknown("iPhone13,2", 328)},
        {"iPad13,1", 2, false, 264, unknown("iPad13,1", 264)},
        {"iPhone15,2", 3, true, 460, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " at " + std::to_string(c.scale));
        platform::SimulatedDevice device;
        device.machine = c.machine;
        device.scale = c.scale;
        auto config = make<IOSApplicationConfiguration>();
        if (c.taught) config->addIosDevice("IPHONE_NEW", c.machine, c.ppi);
        IOSHarness harness(make<test::RecordingListener>(), config, device);
        harness.launch();
        IOSGraphics &graphics = harness.graphics();
        EXPECT_EQ(graphics.getPpiX(), static_cast<float>(c.ppi));
        EXPECT_EQ(graphics.getPpiY(), static_cast<float>(c.ppi));
        // These are exact float comparisons, so the division has to be done in single precision on
        // both sides; 458 / 160 gives 2.8625.
        EXPECT_EQ(graphics.getPpcX(), static_cast<float>(c.ppi) / 2.54f);
        EXPECT_EQ(graphics.getDensity(), static_cast<float>(c.ppi) / 160.0f);
        std::vector<std::string> errors;
        for (const std::string &line : harness.log())
            if (line.starts_with("[error] ")) errors.push_back(line);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(IOSDeviceTest, TheTableKnowsEveryModelAndCanBeTaughtMore) {
    Ref<IOSDeviceMap> table = IOSDevice::populateWithKnownDevices();
    EXPECT_EQ(table->size, 102);
    // Two calls must give distinct tables, so an entry added to one does not appear in the other.
    EXPECT_NE(IOSDevice::populateWithKnownDevices(), table);
    struct Row {
        const char *machine, *classifier;
        int32_t ppi;
    };
    for (Row row : {Row{"iPhone1,1", "IPHONE_2G", 163}, Row{"iPad8,11", "IPAD_PRO_12.9_4G_WIFI", 264},
                    Row{"iPhone12,5", "IPHONE_11_PRO_MAX", 458}, Row{"iPad2,7", "IPAD_MINI_WIFI_CDMA", 164},
                    Row{"x86_64", "SIMULATOR_64", 264}}) {
        SCOPED_TRACE(row.machine);
        Ref<IOSDevice> device = table->get(row.machine);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->classifier, row.classifier);
        EXPECT_EQ(device->ppi, row.ppi);
    }
    IOSApplicationConfiguration config;
    // The machine string is the key: this call replaces the entry for iPhone10,6, while the next
    // adds a new one, so the size goes from 102 to 103 and not to 104.
    config.addIosDevice("IPHONE_X_RENAMED", "iPhone10,6", 460);
    config.addIosDevice("IPHONE_NEW", "iPhone15,2", 460);
    EXPECT_EQ(config.knownDevices->size, 103);
    EXPECT_EQ(config.knownDevices->get("iPhone10,6")->classifier, "IPHONE_X_RENAMED");
    EXPECT_EQ(config.knownDevices->get("iPhone10,6")->ppi, 460);
}

TEST(IOSDeviceTest, ANewConfigurationHasTheDefaults) {
    IOSApplicationConfiguration config;
    EXPECT_EQ(config.preferredFramesPerSecond, 60);
    EXPECT_EQ(config.accelerometerUpdate, 0.05f);
    // The largest 32-bit signed integer, so in effect no limit.
    EXPECT_EQ(config.maxNetThreads, 2147483647);
    EXPECT_EQ(config.hdpiMode, HdpiMode::Logical);
    EXPECT_EQ(config.depthFormat, platform::GLKViewDrawableDepthFormat::Format16);
    EXPECT_FALSE(config.useGL30);
    EXPECT_FALSE(config.statusBarVisible);
}

} // namespace
} // namespace vuz
