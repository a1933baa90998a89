#pragma once
// The start-up options of the platform layer, with their defaults; read by each part of the layer as it is
// made (a few are read again on every query, as noted).

#include <cstdint>
#include <string>

#include "platform/GLKit/GLKViewDrawableFormats.h"
#include "platform/UIKit/UIGeometry.h"
#include "vuz/graphics/glutils/HdpiMode.h"
#include "vuz/utils/Object.h"

namespace vuz {

template <class K, class V> class ObjectMap;
class IOSDevice;

class IOSApplicationConfiguration : public Object {
public:
    // Keeps the screen from dimming.
    bool preventScreenDimming = true;
    // Allowed orientations: portrait (and upside down on a pad), landscape left and right.
    bool orientationPortrait = true;
    bool orientationLandscape = true;
    // The GL view's drawable.
    platform::GLKViewDrawableColorFormat colorFormat = platform::GLKViewDrawableColorFormat::RGBA8888;
    platform::GLKViewDrawableDepthFormat depthFormat = platform::GLKViewDrawableDepthFormat::Format16;
    platform::GLKViewDrawableStencilFormat stencilFormat = platform::GLKViewDrawableStencilFormat::None;
    platform::GLKViewDrawableMultisample multisample = platform::GLKViewDrawableMultisample::None;
    // The frame rate asked of the display, also the refresh rate the display mode reports.
    int32_t preferredFramesPerSecond = 60;
    bool useAccelerometer = true;
    // Seconds between accelerometer samples.
    float accelerometerUpdate = 0.05f;
    float magnetometerUpdate = 0.05f;
    bool useCompass = true;
    // Whether other applications' music may keep playing.
    bool allowIpod = true;
    bool keyboardCloseOnReturn = true;
    // Ask for an OpenGL ES 3.0 context first.
    bool useGL30 = false;
    bool statusBarVisible = false;
    bool hideHomeIndicator = true;
    // Whether sound plays with the silent switch on.
    bool overrideRingerSwitch = false;
    // Screen edges on which the game's touches come before system gestures; read on every query.
    uint32_t screenEdgesDeferringSystemGestures = platform::UIRectEdgeNone;
    // Size limit of the HTTP worker pool; the largest int means none.
    int32_t maxNetThreads = 2147483647;
    // Whether the audio service sets up the system's audio session.
    bool useAudio = true;
    // Points or back-buffer pixels for sizes, insets and touches; read on every query.
    HdpiMode hdpiMode = HdpiMode::Logical;
    // Known device models by identifier, for the screen density.
    const Ref<ObjectMap<std::string, Ref<IOSDevice>>> knownDevices;

    IOSApplicationConfiguration();
    // Teaches the table a device, replacing the row of that identifier.
    void addIosDevice(const std::string &classifier, const std::string &machineString, int32_t ppi);
};

} // namespace vuz
