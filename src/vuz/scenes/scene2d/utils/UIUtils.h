#pragma once
// Which platform is running, and whether modifier keys and mouse buttons are held, for widget shortcuts.

namespace vuz {

class UIUtils {
public:
    UIUtils() = delete;

    // Platform flags, computed once on first use; on the device only isIos() is true.
    static bool isAndroid();
    static bool isMac();
    static bool isWindows();
    static bool isLinux();
    static bool isIos();

    // Mouse buttons 0, 1 and 2 held now, or whether button is that button.
    static bool left();
    static bool left(int button) { return button == 0; }
    static bool right();
    static bool right(int button) { return button == 1; }
    static bool middle();
    static bool middle(int button) { return button == 2; }
    // Left or right shift (59, 60).
    static bool shift();
    static bool shift(int keycode) { return keycode == 59 || keycode == 60; }
    // The command key (63) on the Mac, left or right control (129, 130) elsewhere.
    static bool ctrl();
    static bool ctrl(int keycode);
    // Left or right alt (57, 58).
    static bool alt();
    static bool alt(int keycode) { return keycode == 57 || keycode == 58; }
};

} // namespace vuz
