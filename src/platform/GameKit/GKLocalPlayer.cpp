#include "platform/GameKit/GKLocalPlayer.h"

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
        std::lock_guard guard(lock_);
        handler = handler_;
    }
    if (handler) handler(std::move(signInView), std::move(error));
}

void GKLocalPlayer::setAuthenticateHandler(AuthenticateHandler handler) {
    {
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

void GKLocalPlayer::SignInViewController::finish(bool signIn) {
    GameCenterService &service = GameCenterService::shared();
    service.async([signIn, &service] {
        service.setAuthenticated(signIn);
        localPlayer().report(nullptr, signIn ? nullptr : cancelled());
    });
}

} // namespace platform
