#include "platform/UIKit/SimulatedDevice.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

SimulatedDevice &slot() {
    static SimulatedDevice device = [] {
        const char *named = std::getenv("ZEREL_DEVICE");
        return named != nullptr && *named != 0 ? SimulatedDevice::parse(named) : SimulatedDevice();
    }();
    return device;
}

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
    return slot();
}

void SimulatedDevice::use(const SimulatedDevice &device) {
    slot() = device;
}

} // namespace platform
