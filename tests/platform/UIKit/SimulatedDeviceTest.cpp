/*
 * Checks how a device description is parsed, how a device is shrunk to a desktop area, and how the
 * device in use reaches sysctlbyname. The device in use is shared by the whole process: use(),
 * useDefault() and fitDefault() change it, while current() and the "hw.machine" query read it. The
 * tests that change it therefore hand a default-constructed device to use() at their end.
 */
#include "platform/UIKit/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/System/sysctl.h"

namespace platform {
namespace {

TEST(SimulatedDeviceTest, DescriptionsNameTheModelAndOptionallyTheScreen) {
    struct Case {
        const char *text;
        const char *machine;
        double width, height, scale;
        UIUserInterfaceIdiom idiom;
    };
    // Size and scale may be left out: without "@" the scale is 1, and without ":" the size is
    // 390x844. The idiom comes from the model name, so "arm64" counts as a phone.
    Case cases[] = {
        {"iPhone10,6:375x812@3", "iPhone10,6", 375, 812, 3, UIUserInterfaceIdiom::Phone},
        {"iPad8,1:834x1194@2", "iPad8,1", 834, 1194, 2, UIUserInterfaceIdiom::Pad},
        {"arm64:320x568", "arm64", 320, 568, 1, UIUserInterfaceIdiom::Phone},
        {"iPhone12,8", "iPhone12,8", 390, 844, 1, UIUserInterfaceIdiom::Phone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SimulatedDevice device = SimulatedDevice::parse(c.text);
        EXPECT_EQ(device.machine, c.machine);
        EXPECT_EQ(device.width, c.width);
        EXPECT_EQ(device.height, c.height);
        EXPECT_EQ(device.scale, c.scale);
        EXPECT_EQ(device.idiom(), c.idiom);
    }
    // A part that is present but incomplete, zero or not a number throws instead of falling back
    // to its default.
    for (const char *bad : {"", ":375x812", "iPhone10,6:375", "iPhone10,6:375x812@0", "iPhone10,6:axb"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SimulatedDevice::parse(bad), std::invalid_argument);
    }
}

TEST(SimulatedDeviceTest, AScreenLargerThanTheDesktopShrinksKeepingItsShape) {
    struct Case {
        double width, height, scale, areaWidth, areaHeight, fittedWidth, fittedHeight;
    };
    // Sizes round down to whole pixels. For 390x844 on 1280x800 the width is 390 * 800 / 844 =
    // 369.67, so 369. At scale 2 the same 369 pixels make 184.5 points, which is why a fitted
    // width can be a fraction.
    Case cases[] = {
        // The default phone on a 1280 x 800 desktop: as tall as the desktop, as narrow as its shape asks.
        {390, 844, 1, 1280, 800, 369, 800},
        {390, 844, 1, 1920, 1080, 390, 844},
        {390, 844, 1, 390, 844, 390, 844},
        // A narrow area bounds the width instead.
        {834, 1194, 1, 600, 2000, 600, 858},
        // Pixels, not points, must fit: at two pixels per point half as many points.
        {390, 844, 2, 1280, 800, 184.5, 400},
        // No area known: kept.
        {390, 844, 1, 0, 0, 390, 844},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << "@" << c.scale << " in " << c.areaWidth << "x" << c.areaHeight);
        SimulatedDevice device;
        device.width = c.width;
        device.height = c.height;
        device.scale = c.scale;
        SimulatedDevice fitted = SimulatedDevice::fitted(device, c.areaWidth, c.areaHeight);
        EXPECT_EQ(fitted.width, c.fittedWidth);
        EXPECT_EQ(fitted.height, c.fittedHeight);
        EXPECT_EQ(fitted.scale, c.scale);
    }
}

TEST(SimulatedDeviceTest, OnlyTheDefaultDeviceIsFittedToTheDesktop) {
    SimulatedDevice::useDefault();
    SimulatedDevice::fitDefault(1280, 800);
    EXPECT_EQ(SimulatedDevice::current().width, 369);
    EXPECT_EQ(SimulatedDevice::current().height, 800);
    // A device the player or a test chose stays as chosen.
    SimulatedDevice chosen = SimulatedDevice::parse("iPhone10,6:375x812@3");
    // A device set through use() is exempt from fitting, so 812 stays although the desktop is only
    // 800 high.
    SimulatedDevice::use(chosen);
    SimulatedDevice::fitDefault(1280, 800);
    EXPECT_EQ(SimulatedDevice::current().width, 375);
    EXPECT_EQ(SimulatedDevice::current().height, 812);
    SimulatedDevice::use(SimulatedDevice());
}

TEST(SimulatedDeviceTest, TheKernelReportsTheModelIdentifier) {
    SimulatedDevice device;
    device.machine = "iPhone10,6";
    SimulatedDevice::use(device);
    size_t size = 0;
    // A null buffer asks for the size alone: ten characters of "iPhone10,6" and the terminating
    // zero make 11.
    EXPECT_EQ(sysctlbyname("hw.machine", nullptr, &size, nullptr, 0), 0);
    EXPECT_EQ(size, 11u);
    char small[4];
    size_t smallSize = sizeof small;
    EXPECT_EQ(sysctlbyname("hw.machine", small, &smallSize, nullptr, 0), -1);
    char name[16];
    // The size is still 11 from the first query and now serves as the capacity; name has 16 bytes,
    // so the string fits with its terminator.
    EXPECT_EQ(sysctlbyname("hw.machine", name, &size, nullptr, 0), 0);
    EXPECT_STREQ(name, "iPhone10,6");
    EXPECT_EQ(sysctlbyname("hw.model", nullptr, &size, nullptr, 0), -1);
    SimulatedDevice::use(SimulatedDevice());
}

} // namespace
} // namespace platform
