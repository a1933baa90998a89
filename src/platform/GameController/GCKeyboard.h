#pragma once
// Connected keyboards. The desktop's keyboard counts as connected whenever the application has a real display;
// under SDL's offscreen driver there is none.

namespace platform {

class GCKeyboard {
public:
    // The one keyboard that stands for every connected one, or null when none is connected.
    static GCKeyboard *coalescedKeyboard();
};

} // namespace platform
