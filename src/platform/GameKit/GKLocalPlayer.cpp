/*
 * Signs the local player in and passes the outcome to the game's handler. Setting a handler queues
 * a job that asks the service for its sign-in outcome, and the sign-in view's answer queues a
 * second one. Both end in report(), which calls whichever handler is set at that moment.
 */
#include "platform/GameKit/GKLocalPlayer.h"

#include <cstdlib>

#include "platform/GameKit/GameCenterService.h"

namespace platform {

namespace {

NSErrorRef cancelled() {
    return std::make_shared<NSError>(NSError{"GKErrorDomain", 2, "The requested operation has been cancelled."});
}

} // namespace

GKLocalPlayer &GKLocalPlayer::localPlayer() {
    static GKLocalPlayer player;
    return player;
}

bool GKLocalPlayer::isAuthenticated() const {
    return GameCenterService::shared().authenticated();
}

void GKLocalPlayer::report(std::shared_ptr<UIViewController> signInView, NSErrorRef error) {
    AuthenticateHandler handler;
    {
        // The handler is copied under the lock but called outside it, so it may itself set a new
        // handler without deadlocking on this non-recursive mutex.
        std::lock_guard guard(lock_);
        handler = handler_;
    }
    if (handler) handler(std::move(signInView), std::move(error));
}

void GKLocalPlayer::setAuthenticateHandler(AuthenticateHandler handler) {
    {
        // Stored before the job is queued, so that the job finds it.
        std::lock_guard guard(lock_);
        handler_ = std::move(handler);
    }
    GameCenterService &service = GameCenterService::shared();
    service.async([this, &service] {
        switch (service.outcome()) {
        case GameCenterService::SignIn::SignedIn:
            service.setAuthenticated(true);
            report(nullptr, nullptr);
            break;
        case GameCenterService::SignIn::NeedsSignInView:
            // A player who is already signed in isn't asked again. Otherwise the authenticated
            // state stays as it is until the view is answered.
            if (service.authenticated())
                report(nullptr, nullptr);
            else
                report(std::make_shared<SignInViewController>(), nullptr);
            break;
        case GameCenterService::SignIn::Fails:
            service.setAuthenticated(false);
            report(nullptr, cancelled());
            break;
        }
    });
}

// Takes USER, then LOGNAME, treating an empty variable like a missing one, and falls back to
// "Player".
std::string GKLocalPlayer::alias() const {
    for (const char *variable : {"USER", "LOGNAME"})
        if (const char *name = std::getenv(variable); name != nullptr && *name != 0) return name;
    return "Player";
}

SystemViewController::Content GKLocalPlayer::SignInViewController::content() {
    Content shown;
    shown.title = "Game Center";
    shown.lines = {
        Line{localPlayer().alias(), LineStyle::Heading},
        Line{SystemViewText::text("Sign in to keep your achievements and scores.", language_), LineStyle::Dim}};
    shown.buttons = {SystemViewText::text("Not Now", language_), SystemViewText::text("Sign In", language_)};
    shown.cancel = 0;
    shown.confirm = 1;
    return shown;
}

void GKLocalPlayer::SignInViewController::answer(int button) {
    // The index follows the button order in content(): 0 is "Not Now" and 1 is "Sign In".
    bool signIn = button == 1;
    dismissViewController(true, nullptr);
    GameCenterService &service = GameCenterService::shared();
    // Captures the choice and not the view, which may be gone by the time the job runs. The state
    // is set before the report, so a handler that asks isAuthenticated() gets the new answer.
    service.async([signIn, &service] {
        service.setAuthenticated(signIn);
        localPlayer().report(nullptr, signIn ? nullptr : cancelled());
    });
}

} // namespace platform
