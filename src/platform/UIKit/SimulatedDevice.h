#pragma once
// The device the stand-ins pretend to run on: its model identifier, system version, screen size in points,
// native scale, status bar, safe area and the newest GL ES it offers. Chosen once per process from the
// environment variable ZEREL_DEVICE ("<machine>[:<width>x<height>[@<scale>]]", for instance
// "iPhone10,6:375x812@3"); tests replace it with use(). The default is a phone-sized portrait screen at scale 1
// on the 64-bit simulator's identifier, shrunk to the desktop's usable area when it is larger (fitDefault).

#include <string>
#include <string_view>

#include "platform/UIKit/UIGeometry.h"

namespace platform {

struct SimulatedDevice {
    // The smallest window in points that shows the whole board with a margin at its sides and the HUD's rows
    // apart; the desktop window is not made smaller than this (nor than the size it opened at).
    static constexpr double MINIMUM_WIDTH = 264;
    static constexpr double MINIMUM_HEIGHT = 440;

    std::string machine = "x86_64";
    std::string systemVersion = "16.4";
    // The portrait screen in points and the pixels per point.
    double width = 390;
    double height = 844;
    double scale = 1;
    // Height of the status bar while it shows.
    double statusBarHeight = 20;
    // The area the system keeps for itself, in points.
    UIEdgeInsets safeArea;
    // The newest GL ES major version a context can be made for.
    int glesVersion = 3;
    // Whether the screen reports the force of touches.
    bool forceTouch = false;

    // Pad for identifiers that begin with "iPad", phone otherwise.
    UIUserInterfaceIdiom idiom() const;

    // Reads the ZEREL_DEVICE form; an std::invalid_argument names a malformed text.
    static SimulatedDevice parse(std::string_view text);
    // The device in use: the one given to use(), else the one the environment names, else the default.
    static const SimulatedDevice &current();
    static void use(const SimulatedDevice &device);
    // Back to the device the environment names, else the default (which fitDefault may shrink again).
    static void useDefault();
    // The device with its screen shrunk, keeping its shape, so that its pixels fit an area of that many pixels;
    // unchanged when they already fit.
    static SimulatedDevice fitted(SimulatedDevice device, double areaWidth, double areaHeight);
    // The desktop's usable area in pixels, once known: the default device is fitted to it, so the whole game
    // shows on the desktop it opens on. A device named by ZEREL_DEVICE or given to use() is kept as it is.
    static void fitDefault(double areaWidth, double areaHeight);
    // Whether the device in use is the default one, which fitDefault fits to the desktop.
    static bool fitsDesktop();
};

} // namespace platform
