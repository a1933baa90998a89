#pragma once
// The mail composer. A desktop has no mail account the application could use, so the stand-in "sends" each
// message as it appears: it writes the message as a file into HOME/Library/Outbox (named "mail-" + a number
// + ".eml") and tells its delegate that it was sent (or failed, when the file cannot be written).

#include <string>
#include <vector>

#include "platform/Foundation/NSError.h"
#include "platform/UIKit/UIViewController.h"

namespace platform {

class MFMailComposeViewController;

enum class MFMailComposeResult { Cancelled, Saved, Sent, Failed };

class MFMailComposeViewControllerDelegate {
public:
    virtual ~MFMailComposeViewControllerDelegate() = default;
    virtual void didFinish(MFMailComposeViewController &controller, MFMailComposeResult result, NSErrorRef error) = 0;
};

class MFMailComposeViewController : public UIViewController {
public:
    // Whether the outbox folder exists or can be made.
    static bool canSendMail();

    void setToRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    void setMessageBody(std::string body, bool isHTML) {
        body_ = std::move(body);
        html_ = isHTML;
    }
    // Kept until the composer finishes.
    void setMailComposeDelegate(std::shared_ptr<MFMailComposeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void viewDidAppear(bool animated) override;
    // The folder the messages are written to.
    static std::string outbox();

private:
    std::vector<std::string> recipients_;
    std::string subject_;
    std::string body_;
    bool html_ = false;
    std::shared_ptr<MFMailComposeViewControllerDelegate> delegate_;
};

} // namespace platform
