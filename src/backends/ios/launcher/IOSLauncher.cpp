/*
 * Builds the application at launch and joins the game to the phone's services in both directions.
 * Requests go from the game through PlatformBackend to the game-service adapter, the mail composer
 * or the bundle; the adapter's answers come back through GameCenterCallbacks, which pass sign-in
 * results and loaded achievements to the game. Both helpers hold the launcher by reference and
 * look up its game and gcManager at each call, so the launcher must outlive them, and a replaced
 * game is picked up by itself. Views are presented on the controller found through Vuz::app, which
 * may be null.
 */
#include "backends/ios/launcher/IOSLauncher.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSUIViewController.h"
#include "backends/ios/launcher/GameCenterManager.h"
#include "engine/ZerelGame.h"
#include "game/Install.h"
#include "platform/Foundation/NSBundle.h"
#include "platform/Foundation/NSLog.h"
#include "platform/Foundation/NSProcessInfo.h"
#include "platform/GameKit/GKAchievement.h"
#include "platform/UIKit/UIApplication.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

const std::string FLEECE_LEADERBOARD = "leaderboard_quest_for_the_fleece";

// The major number is enough for the one test made with it, in getInsets.
int systemMajorVersion() {
    return static_cast<int>(platform::NSProcessInfo::processInfo().operatingSystemVersion().majorVersion);
}

} // namespace

// Launcher

int IOSLauncher::main(int, char **) {
    return platform::UIApplicationMain(std::make_shared<IOSLauncher>());
}

Ref<IOSApplication> IOSLauncher::createApplication() {
    auto config = make<IOSApplicationConfiguration>();
    config->useAccelerometer = false;
    config->allowIpod = true;
    config->hdpiMode = HdpiMode::Pixels;
    // The adapter is made before the game, so a backend call made while the game is being built
    // already finds it.
    gcManager = make<GameCenterManager>(make<GameCenterCallbacks>(*this));
    game = createGame(std::make_shared<PlatformBackend>(*this));
    return make<IOSApplication>(game, config);
}

Ref<zerel::ZerelGame> IOSLauncher::createGame(std::shared_ptr<zerel::ZerelBackend> backend) {
    // The content is installed first, so it is in place when the game's constructor runs.
    zerel::installContent();
    return make<zerel::ZerelGame>(std::move(backend));
}

Ref<IOSUIViewController> IOSLauncher::getViewController() {
    // The cast gives null both when no application is set and when it is of another kind, so
    // callers have to test the result.
    auto *app = dynamic_cast<IOSApplication *>(Vuz::app);
    return app != nullptr ? app->getUIViewController() : nullptr;
}

std::optional<std::string> IOSLauncher::getInfoDictionaryValue(const std::string &key) {
    return platform::NSBundle::mainBundle().objectForInfoDictionaryKey(key);
}

// Backend

int32_t IOSLauncher::PlatformBackend::getVersionCode() {
    std::optional<std::string> text = getInfoDictionaryValue("CFBundleVersion");
    if (!text || text->empty()) return 0;
    int32_t value = 0;
    // Only text that is a whole decimal number in the 32-bit range counts. "57" gives 57; "1.2"
    // stops at the dot, before the end of the text, and gives 0, as does a number too large for
    // the type.
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc() && end == text->data() + text->size() ? value : 0;
}

std::string IOSLauncher::PlatformBackend::getVersionString() {
    return getInfoDictionaryValue("CFBundleShortVersionString").value_or("");
}

bool IOSLauncher::PlatformBackend::canSendMail() {
    return platform::MFMailComposeViewController::canSendMail();
}

void IOSLauncher::PlatformBackend::mailTo(const std::string &to, const std::string &subject, const std::string &body) {
    // Asked again here, so a caller need not have called canSendMail first: the composer must not
    // be presented on a device that is not set up for mail.
    if (!platform::MFMailComposeViewController::canSendMail()) {
        platform::NSLog("mailTo failed: canSendMail returned false");
        return;
    }
    auto composer = std::make_shared<platform::MFMailComposeViewController>();
    composer->setToRecipients({to});
    composer->setSubject(subject);
    // The false marks the body as plain text, not HTML.
    composer->setMessageBody(body, false);
    // No reference to the delegate is kept here; it is handed over to the composer.
    composer->setMailComposeDelegate(std::make_shared<MailComposeDelegate>(*this));
    if (Ref<IOSUIViewController> controller = getViewController())
        controller->presentViewController(composer, true, nullptr);
    platform::NSLog("mailTo successful");
}

void IOSLauncher::PlatformBackend::beginUserInitiatedSignIn() {
    launcher_.gcManager->login();
}

void IOSLauncher::PlatformBackend::unlockAchievement(const std::string &id) {
    launcher_.gcManager->reportAchievement(id, 100.0);
}

void IOSLauncher::PlatformBackend::resetAchievements() {
    launcher_.gcManager->resetAchievements();
}

void IOSLauncher::PlatformBackend::setProgressAchievement(const std::string &id, int32_t percent, int32_t) {
    // The percentage already counts to 100, so the third argument, the number of steps, is not
    // needed.
    launcher_.gcManager->reportAchievement(id, static_cast<double>(percent));
}

void IOSLauncher::PlatformBackend::syncUnlocks() {
    // Only starts the load; the answer arrives later in achievementsLoadCompleted, which hands
    // each entry to the game.
    launcher_.gcManager->loadAchievements();
}

void IOSLauncher::PlatformBackend::submitToLeaderboard(int32_t score, const std::string &leaderboardId) {
    // The service knows that leaderboard by another identifier.
    launcher_.gcManager->reportScore(leaderboardId == FLEECE_LEADERBOARD ? "FLEECE" : leaderboardId,
                                     static_cast<int64_t>(score));
}

void IOSLauncher::PlatformBackend::viewAllLeaderboards() {
    launcher_.gcManager->showLeaderboardsView();
}

std::array<float, 2> IOSLauncher::PlatformBackend::getInsets() {
    // Safe areas exist from iOS 11 on; an older system has no insets to report.
    if (systemMajorVersion() < 11) return {0, 0};
    Ref<IOSUIViewController> controller = getViewController();
    if (controller == nullptr || controller->view() == nullptr) return {0, 0};
    const platform::UIView &view = *controller->view();
    platform::UIEdgeInsets insets = view.safeAreaInsets();
    // Insets come in points and the game gets pixels: a top inset of 44 points at scale 3 becomes
    // 132. The result holds top first, then bottom.
    double scale = view.contentScaleFactor();
    return {static_cast<float>(insets.top * scale), static_cast<float>(insets.bottom * scale)};
}

// Game service answers

void IOSLauncher::GameCenterCallbacks::playerLoginCompleted() {
    std::puts("playerLoginCompleted");
    std::fflush(stdout);
    // The game is null until createGame has returned, so an answer before that is dropped.
    if (launcher_.game != nullptr)
        launcher_.game->setOnlineGameServiceStatus(zerel::ZerelBackend::SigninStatus::LOGGED_IN);
}

void IOSLauncher::GameCenterCallbacks::playerLoginFailed(const platform::NSErrorRef &) {
    std::puts("playerLoginFailed");
    std::fflush(stdout);
    if (launcher_.game != nullptr)
        launcher_.game->setOnlineGameServiceStatus(zerel::ZerelBackend::SigninStatus::FAILED);
}

void IOSLauncher::GameCenterCallbacks::achievementsLoadCompleted(
    const std::vector<std::shared_ptr<platform::GKAchievement>> &list) {
    platform::NSLog("achievementsLoadCompleted: received data for " + toText(static_cast<int32_t>(list.size())) +
                    " achievements");
    if (launcher_.game == nullptr) return;
    // The service keeps fractions while the game takes whole percentages, so halves round up: 33.4
    // becomes 33 and 99.5 becomes 100. An empty list changes nothing.
    for (const std::shared_ptr<platform::GKAchievement> &achievement : list)
        launcher_.game->syncAchievementState(achievement->identifier,
                                             static_cast<int32_t>(std::floor(achievement->percentComplete + 0.5)));
}

void IOSLauncher::MailComposeDelegate::didFinish(platform::MFMailComposeViewController &controller,
                                                 platform::MFMailComposeResult, platform::NSErrorRef) {
    // The composer does not close itself, so this is needed after a cancelled or failed mail as
    // much as after a sent one.
    controller.dismissViewController(true, nullptr);
}

} // namespace vuz
