/*
 * Keeps the one simulated device of the process and works out its screen. The slot is filled on
 * first use from the environment or the defaults, and use() and useDefault() replace it later. Its
 * chosen flag decides whether fitDefault() may change the screen, so a device that was asked for
 * keeps its exact size.
 */
#include "platform/UIKit/SimulatedDevice.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

// A variable that is set but empty counts as not set.
const char *namedDevice() {
    const char *named = std::getenv("ZEREL_DEVICE");
    return named != nullptr && *named != 0 ? named : nullptr;
}

struct DeviceSlot {
    SimulatedDevice device;
    // Named by the environment or given by use(): never fitted to the desktop.
    bool chosen = false;
};

DeviceSlot &deviceSlot() {
    // If parse() throws, the slot stays unmade and the next call tries again.
    static DeviceSlot slot = [] {
        const char *named = namedDevice();
        return named != nullptr ? DeviceSlot{SimulatedDevice::parse(named), true} : DeviceSlot{};
    }();
    return slot;
}

// The number must fill the whole text, so "3x" is refused. Writing the test as !(value > 0) turns
// away NaN along with zero and negatives.
double positiveNumber(std::string_view text, std::string_view whole) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0))
        throw std::invalid_argument("Not a device description: " + std::string(whole));
    return value;
}

} // namespace

UIUserInterfaceIdiom SimulatedDevice::idiom() const {
    return machine.starts_with("iPad") ? UIUserInterfaceIdiom::Pad : UIUserInterfaceIdiom::Phone;
}

SimulatedDevice SimulatedDevice::parse(std::string_view text) {
    SimulatedDevice device;
    // "iPhone10,6:375x812@3" splits at the colon, then at the @ for scale 3, then at the x for 375
    // by 812. Without a colon the whole text is the machine, and the default screen stays.
    size_t colon = text.find(':');
    device.machine = std::string(text.substr(0, colon));
    if (device.machine.empty()) throw std::invalid_argument("Not a device description: " + std::string(text));
    if (colon == std::string_view::npos) return device;
    std::string_view size = text.substr(colon + 1);
    size_t at = size.find('@');
    if (at != std::string_view::npos) {
        device.scale = positiveNumber(size.substr(at + 1), text);
        size = size.substr(0, at);
    }
    size_t x = size.find('x');
    if (x == std::string_view::npos) throw std::invalid_argument("Not a device description: " + std::string(text));
    device.width = positiveNumber(size.substr(0, x), text);
    device.height = positiveNumber(size.substr(x + 1), text);
    return device;
}

const SimulatedDevice &SimulatedDevice::current() {
    return deviceSlot().device;
}

void SimulatedDevice::use(const SimulatedDevice &device) {
    deviceSlot() = DeviceSlot{device, true};
}

void SimulatedDevice::useDefault() {
    const char *named = namedDevice();
    // parse() runs before the assignment, so a malformed name throws and leaves the present device
    // in place.
    deviceSlot() = named != nullptr ? DeviceSlot{parse(named), true} : DeviceSlot{};
}

SimulatedDevice SimulatedDevice::fitted(SimulatedDevice device, double areaWidth, double areaHeight) {
    double pixelsWide = device.width * device.scale, pixelsHigh = device.height * device.scale;
    // An area that is zero, negative or NaN leaves the device unchanged.
    if (!(areaWidth > 0 && areaHeight > 0) || (pixelsWide <= areaWidth && pixelsHigh <= areaHeight)) return device;
    // The tighter side sets the factor for both. A 390 by 844 screen at scale 1 in an area of 1920
    // by 800 shrinks by 800 / 844 and becomes 369 by 800.
    double shrink = std::min(areaWidth / pixelsWide, areaHeight / pixelsHigh);
    // Whole pixels, rounded down so that the window never outgrows the area (the side that meets the area's edge
    // comes out a hair under its length in floating point).
    auto whole = [&](double pixels) { return std::max(1.0, std::floor(pixels * shrink + 1e-6)) / device.scale; };
    device.width = whole(pixelsWide);
    device.height = whole(pixelsHigh);
    return device;
}

void SimulatedDevice::fitDefault(double areaWidth, double areaHeight) {
    DeviceSlot &current = deviceSlot();
    // Starts from a fresh default and not from the current size, so a second call with a larger
    // area can make the screen grow again.
    if (!current.chosen) current.device = fitted(SimulatedDevice(), areaWidth, areaHeight);
}

bool SimulatedDevice::fitsDesktop() {
    return !deviceSlot().chosen;
}

} // namespace platform
