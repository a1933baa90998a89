#pragma once
// The device's player of the game service. Setting the authenticate handler starts a sign-in; the service
// calls the handler on its own thread with a sign-in view to present (then again once the player is done
// with it) or with the outcome: no view and, on failure, an error.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Foundation/NSError.h"
#include "platform/UIKit/SystemViewController.h"
#include "platform/UIKit/SystemViewText.h"

namespace platform {

class GKLocalPlayer {
public:
    using AuthenticateHandler = std::function<void(std::shared_ptr<UIViewController> signInView, NSErrorRef error)>;

    // The view the player signs in with: the local player's name with "Sign In" (Enter) and "Not Now" (Escape,
    // or the view dismissed by its presenter), in the desktop's language. It goes away by itself; the handler
    // then hears the outcome.
    class SignInViewController : public SystemViewController {
    public:
        // The player signs in, or does not.
        void finish(bool signIn) { press(signIn ? 1 : 0); }
        Content content() override;

    protected:
        void answer(int button) override;

    private:
        std::string language_ = SystemViewText::language();
    };

    static GKLocalPlayer &localPlayer();
    bool isAuthenticated() const;
    // The player's name: the desktop user's login name.
    std::string alias() const;
    // Replaces any earlier handler and signs in.
    void setAuthenticateHandler(AuthenticateHandler handler);

private:
    void report(std::shared_ptr<UIViewController> signInView, NSErrorRef error);

    mutable std::mutex lock_;
    AuthenticateHandler handler_;
};

} // namespace platform
