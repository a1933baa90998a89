#pragma once
// The mail composer, drawn on the desktop in a window of its own (see SystemViewController) with the
// recipients, and the subject and the body as fields the user types into (the subject first; a click or Tab
// moves between them, Enter in the body starts a new line). A desktop has no mail account the application could
// use, so "Send" (Ctrl+Enter) writes the message as a file into HOME/Library/Outbox (named "mail-" + a number + ".eml")
// and tells the delegate that it was sent. When the file cannot be written, none is left, the reason goes to the log
// and the composer stays up saying so, for the user to try again or cancel. "Cancel" (Escape, or the composer dismissed
// by its presenter) tells the delegate that it was cancelled. The delegate dismisses the composer (without one it goes
// by itself). Its own words are in the desktop's language.

#include <memory>
#include <string>
#include <vector>

#include "platform/Foundation/NSError.h"
#include "platform/UIKit/SystemViewController.h"
#include "platform/UIKit/SystemViewText.h"
#include "platform/UIKit/UITextField.h"

namespace platform {

class MFMailComposeViewController;

enum class MFMailComposeResult { Cancelled, Saved, Sent, Failed };

class MFMailComposeViewControllerDelegate {
public:
    virtual ~MFMailComposeViewControllerDelegate() = default;
    virtual void didFinish(MFMailComposeViewController &controller, MFMailComposeResult result, NSErrorRef error) = 0;
};

class MFMailComposeViewController : public SystemViewController {
public:
    // Whether the outbox folder exists or can be made.
    static bool canSendMail();
    // The system's composer for a mailto: address that no desktop program took: the recipients, subject and
    // body the address gives, percent-decoded; other header fields are left out.
    static std::shared_ptr<MFMailComposeViewController> composerForAddress(const std::string &mailto);

    MFMailComposeViewController();

    void setToRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    // One line: line breaks become spaces.
    void setSubject(const std::string &subject);
    void setMessageBody(const std::string &body, bool isHTML);
    // Kept until the composer finishes.
    void setMailComposeDelegate(std::shared_ptr<MFMailComposeViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    Content content() override;
    // The folder the messages are written to.
    static std::string outbox();

protected:
    bool perform(int button) override;
    void answer(int button) override;

private:
    // Writes the message into the outbox; false (with the reason logged) when it could not.
    bool write() const;
    // The recipients on one line, as the message's header gives them.
    std::string recipients() const;

    std::vector<std::string> recipients_;
    UITextField subject_;
    UITextField body_;
    bool html_ = false;
    // Why the last Send failed, in the user's words; empty when it did not.
    std::string failure_;
    std::shared_ptr<MFMailComposeViewControllerDelegate> delegate_;
    std::string language_ = SystemViewText::language();
};

} // namespace platform
