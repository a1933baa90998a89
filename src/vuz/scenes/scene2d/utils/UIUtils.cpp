/*
 * Answers which platform is running and which buttons or modifier keys are down. The platform
 * flags are worked out once and cached, while key and button queries ask Vuz::input on each call.
 * The ctrl functions join the two, as the key they look for depends on the platform.
 */
#include "vuz/scenes/scene2d/utils/UIUtils.h"

#include "vuz/Application.h"
#include "vuz/Input.h"
#include "vuz/Vuz.h"

namespace vuz {

namespace {

struct Platform {
    bool android = false, mac = false, windows = false, linuxOs = false, ios = false;
};

// The application reports its type; desktop builds tell the operating system by how they were compiled.
const Platform &platform() {
    // Runs on the first platform query, which ctrl() also makes, and the result stays for the rest
    // of the run. Vuz::app has to be set before then, because a null one counts as iOS.
    static const Platform flags = [] {
        Platform p;
        Application::ApplicationType type = Vuz::app ? Vuz::app->getType() : Application::ApplicationType::iOS;
        p.android = type == Application::ApplicationType::Android;
        if (!p.android &&
            (type == Application::ApplicationType::Desktop || type == Application::ApplicationType::HeadlessDesktop)) {
#if defined(__APPLE__)
            p.mac = true;
#elif defined(_WIN32)
            p.windows = true;
#elif defined(__linux__)
            p.linuxOs = true;
#endif
        }
        // Whatever matched nothing above ends here, including a desktop build for a system other
        // than the three tested.
        p.ios = !p.android && !p.mac && !p.windows && !p.linuxOs;
        return p;
    }();
    return flags;
}

bool keyPressed(int keycode) {
    // While there is no input object, nothing counts as held.
    return Vuz::input && Vuz::input->isKeyPressed(keycode);
}
bool buttonPressed(int button) {
    return Vuz::input && Vuz::input->isButtonPressed(button);
}

} // namespace

bool UIUtils::isAndroid() {
    return platform().android;
}
bool UIUtils::isMac() {
    return platform().mac;
}
bool UIUtils::isWindows() {
    return platform().windows;
}
bool UIUtils::isLinux() {
    return platform().linuxOs;
}
bool UIUtils::isIos() {
    return platform().ios;
}

bool UIUtils::left() {
    return buttonPressed(0);
}
bool UIUtils::right() {
    return buttonPressed(1);
}
bool UIUtils::middle() {
    return buttonPressed(2);
}
bool UIUtils::shift() {
    return keyPressed(59) || keyPressed(60);
}
bool UIUtils::ctrl() {
    // The conditional binds more loosely than ||, so both control keys belong to the non-Mac
    // branch.
    return isMac() ? keyPressed(63) : keyPressed(129) || keyPressed(130);
}
bool UIUtils::ctrl(int keycode) {
    return isMac() ? keycode == 63 : keycode == 129 || keycode == 130;
}
bool UIUtils::alt() {
    return keyPressed(57) || keyPressed(58);
}

} // namespace vuz
