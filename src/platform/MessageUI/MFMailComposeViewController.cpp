/*
 * Composes a mail from the user's input or a mailto: address and saves it as a new .eml file in
 * the outbox. content() describes the window from the recipients, the two text fields and any
 * failure text. perform() carries out a button, with false meaning that the composer stays up, and
 * answer() reports the result to the delegate. Recipients and subject go through oneLine() before
 * they reach the mail's headers, while the body keeps its line breaks.
 */
#include "platform/MessageUI/MFMailComposeViewController.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/Foundation/NSLog.h"
#include "platform/UIKit/UTF16.h"
#include "sysio/DiskSync.h"

namespace platform {

namespace {

// Enough for a short message without scrolling.
constexpr int BODY_ROWS = 8;

// Header values on one line: a line break in them would start another header.
std::string oneLine(std::string text) {
    // Each character is replaced on its own, so a "\r\n" pair becomes two spaces.
    for (char &c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

// %XX escapes decoded; a '%' not followed by two hexadecimal digits stays as it is.
std::string percentDecoded(std::string_view text) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    for (size_t i = 0; i < text.size(); i++) {
        // Both digits must lie inside the text. "%41" gives 4 * 16 + 1 = 65, the letter A; in
        // "50%2" the '%' is at index 2 and 2 + 2 is not below the size 4, so it is copied as it
        // stands.
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The addresses of a comma-separated list, each decoded; empty ones left out.
void addRecipients(std::vector<std::string> &recipients, std::string_view list) {
    while (!list.empty()) {
        size_t comma = list.find(',');
        // Decoded after the split, so an escaped comma stays within its address: "a%2Cb,c" gives
        // "a,b" and "c".
        std::string address = percentDecoded(list.substr(0, comma));
        if (!address.empty()) recipients.push_back(std::move(address));
        // Without this exit npos + 1 would wrap to 0, nothing would be removed and the loop would
        // not end.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

} // namespace

MFMailComposeViewController::MFMailComposeViewController()
    : subject_(CGRectMake(0, 0, 0, 0)), body_(CGRectMake(0, 0, 0, 0)) {}

void MFMailComposeViewController::setSubject(const std::string &subject) {
    subject_.setText(utf::toUtf16(oneLine(subject)));
}

void MFMailComposeViewController::setMessageBody(const std::string &body, bool isHTML) {
    body_.setText(utf::toUtf16(body));
    html_ = isHTML;
}

std::shared_ptr<MFMailComposeViewController>
MFMailComposeViewController::composerForAddress(const std::string &mailto) {
    auto composer = std::make_shared<MFMailComposeViewController>();
    std::string_view rest(mailto);
    // Drops everything up to the first colon. Without a colon, npos + 1 wraps to 0 and the whole
    // text is kept.
    rest.remove_prefix(std::min(rest.find(':') + 1, rest.size()));
    size_t question = rest.find('?');
    addRecipients(composer->recipients_, rest.substr(0, question));
    std::string_view fields = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    while (!fields.empty()) {
        // Fields are cut at '&' and '=' before anything is decoded, so escaped ones stay in the
        // value: "subject=a%26b" gives the subject "a&b".
        size_t amp = fields.find('&');
        std::string_view field = fields.substr(0, amp);
        size_t equals = field.find('=');
        std::string name = percentDecoded(field.substr(0, equals));
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view value = equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
        // Each "to" adds to the recipients named before the '?', while a repeated subject or body
        // replaces the earlier one. The name is in lower case by now, so "Subject" matches too.
        if (name == "to")
            addRecipients(composer->recipients_, value);
        else if (name == "subject")
            composer->setSubject(percentDecoded(value));
        else if (name == "body")
            composer->setMessageBody(percentDecoded(value), false);
        if (amp == std::string_view::npos) break;
        fields.remove_prefix(amp + 1);
    }
    return composer;
}

std::string MFMailComposeViewController::outbox() {
    const char *home = std::getenv("HOME");
    return std::string(home != nullptr && *home != 0 ? home : ".") + "/Library/Outbox";
}

bool MFMailComposeViewController::canSendMail() {
    std::error_code error;
    std::filesystem::create_directories(outbox(), error);
    // This check alone decides, whatever error creating the folder gave: a folder that was there
    // already counts, a plain file at that path does not.
    return std::filesystem::is_directory(outbox(), error);
}

std::string MFMailComposeViewController::recipients() const {
    std::string to;
    // setToRecipients() stores addresses as given, so their line breaks are taken out here.
    for (const std::string &recipient : recipients_)
        to += (to.empty() ? "" : ", ") + oneLine(recipient);
    return to;
}

SystemViewController::Content MFMailComposeViewController::content() {
    Content shown;
    shown.title = SystemViewText::text("New Message", language_);
    shown.lines = {Line{SystemViewText::text("To:", language_) + " " + recipients()}};
    if (!failure_.empty()) shown.lines.push_back(Line{failure_, LineStyle::Error});
    shown.fields = {Field{&subject_, SystemViewText::text("Subject:", language_)}, Field{&body_, "", BODY_ROWS}};
    shown.buttons = {SystemViewText::text("Cancel", language_), SystemViewText::text("Send", language_)};
    // These are indexes into the buttons above. perform() and answer() also test for 1 as Send, so
    // a new order of buttons must be carried over there.
    shown.cancel = 0;
    shown.confirm = 1;
    return shown;
}

bool MFMailComposeViewController::write() const {
    // Shared by all composers and back at 0 in each new process, so early numbers may be taken:
    // with mail-1.eml and mail-2.eml in the outbox, the third try makes mail-3.eml.
    static std::atomic<int> sent{0};
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directories(outbox(), ignored);
    std::string mail = "To: " + recipients() + "\r\nSubject: " + oneLine(utf::toUtf8(subject_.text())) +
                       "\r\nContent-Type: text/" + (html_ ? "html" : "plain") + "; charset=utf-8\r\n\r\n" +
                       utf::toUtf8(body_.text());
    // A new file each time, never one that is there already.
    std::string path;
    int fd = -1;
    do {
        path = (fs::path(outbox()) / ("mail-" + std::to_string(++sent) + ".eml")).string();
        // O_EXCL makes the check and the creation one step, so an existing mail is not opened,
        // even when another process writes here too. Any error other than EEXIST ends the loop.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EEXIST);
    int error = fd < 0 ? errno : sysio::DiskSync::writeAndFlush(fd, mail);
    // close() can still report a failed write. Its error is taken only when there was none before,
    // so the log gives the first cause.
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    // With no descriptor, no file was made here, so there is nothing to remove.
    if (fd >= 0) ::unlink(path.c_str());
    NSLog("MFMailComposeViewController: cannot write the mail " + path + ": " + std::strerror(error));
    return false;
}

bool MFMailComposeViewController::perform(int button) {
    if (button != 1) return true;
    if (write()) return true;
    // content() shows this as an error line. The typed text stays in the fields for another try.
    failure_ = SystemViewText::text("The message could not be sent.", language_);
    return false;
}

void MFMailComposeViewController::answer(int button) {
    // The copy keeps the delegate alive through the call, even if didFinish() sets another one on
    // the composer.
    std::shared_ptr<MFMailComposeViewControllerDelegate> delegate = delegate_;
    if (delegate != nullptr)
        delegate->didFinish(*this, button == 1 ? MFMailComposeResult::Sent : MFMailComposeResult::Cancelled, nullptr);
}

} // namespace platform
