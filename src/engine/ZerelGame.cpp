#include "engine/ZerelGame.h"

#include "engine/common/L.h"
#include "vuz/Preferences.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

ZerelGame::ZerelGame() {
    instance_ = this;
}

ZerelGame::ZerelGame(vuz::Ref<ZerelBackend> backend) : backend(std::move(backend)) {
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

void ZerelGame::setOnlineGameServiceStatus(ZerelBackend::SigninStatus status) {
    L::debug(this, "online game service enabled = " + std::string(ZerelBackend::nameOf(status)));
    bool signedIn = onlineGameServiceStatus_ != ZerelBackend::SigninStatus::LOGGED_IN &&
                    status == ZerelBackend::SigninStatus::LOGGED_IN;
    onlineGameServiceStatus_ = status;
    if (signedIn) syncGameService();
}

void ZerelGame::syncGameService() {
    if (backend == nullptr) return;
    backend->syncUnlocks();
    backend->syncChallengeProgress();
}

} // namespace zerel
