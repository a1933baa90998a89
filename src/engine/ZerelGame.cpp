#include "engine/ZerelGame.h"

#include "vuz/Preferences.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

ZerelGame::ZerelGame() {
    instance_ = this;
}

ZerelGame::~ZerelGame() {
    if (instance_ == this) instance_ = nullptr;
}

ZerelGame &ZerelGame::getInstance() {
    if (!instance_) throw vuz::StateException("ZG INSTANCE is null");
    return *instance_;
}

bool ZerelGame::setting(const char *key, bool defaultValue) {
    return prefs ? prefs->getBoolean(key, defaultValue) : defaultValue;
}

bool ZerelGame::isSaTilesEnabled() {
    return setting("saTiles", true);
}
bool ZerelGame::isSwipeEnabled() {
    return setting("swipeEnabled", false);
}
bool ZerelGame::isConfimActionsEnabled() {
    return setting("confirmActions", false);
}
bool ZerelGame::isSoundEnabled() {
    return setting("sound", true);
}
bool ZerelGame::isMusicEnabled() {
    return setting("music", true);
}
bool ZerelGame::isShowPrayerIcons() {
    return setting("showPrayerIcons", true);
}

void ZerelGame::switchScreen(const vuz::Ref<vuz::Screen> &screen, bool) {
    setScreen(screen);
}

} // namespace zerel
