#pragma once
// The device's player of the game service. Setting the authenticate handler starts a sign-in; the service
// calls the handler on its own thread with a sign-in view to present (then again once the player is done
// with it) or with the outcome: no view and, on failure, an error.

#include <functional>
#include <memory>
#include <mutex>

#include "platform/Foundation/NSError.h"
#include "platform/UIKit/UIViewController.h"

namespace platform {

class GKLocalPlayer {
public:
    using AuthenticateHandler = std::function<void(std::shared_ptr<UIViewController> signInView, NSErrorRef error)>;

    // The view the player signs in with; the stand-in shows nothing and the player's side (a test) answers.
    class SignInViewController : public UIViewController {
    public:
        // The player signs in, or cancels; the handler hears the outcome.
        void finish(bool signIn);
    };

    static GKLocalPlayer &localPlayer();
    bool isAuthenticated() const;
    // Replaces any earlier handler and signs in.
    void setAuthenticateHandler(AuthenticateHandler handler);

private:
    void report(std::shared_ptr<UIViewController> signInView, NSErrorRef error);

    mutable std::mutex lock_;
    AuthenticateHandler handler_;
};

} // namespace platform
