#include "platform/MessageUI/MFMailComposeViewController.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// Header values on one line: a line break in them would start another header.
std::string oneLine(std::string text) {
    for (char &c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

} // namespace

std::string MFMailComposeViewController::outbox() {
    const char *home = std::getenv("HOME");
    return std::string(home != nullptr && *home != 0 ? home : ".") + "/Library/Outbox";
}

bool MFMailComposeViewController::canSendMail() {
    std::error_code error;
    std::filesystem::create_directories(outbox(), error);
    return std::filesystem::is_directory(outbox(), error);
}

std::string MFMailComposeViewController::recipients() const {
    std::string to;
    for (const std::string &recipient : recipients_)
        to += (to.empty() ? "" : ", ") + oneLine(recipient);
    return to;
}

SystemViewController::Content MFMailComposeViewController::content() {
    Content shown;
    shown.title = "New Message";
    std::string to = recipients();
    shown.lines = {Line{"To: " + to}, Line{"Subject: " + oneLine(subject_)}, Line{""}};
    size_t start = 0;
    while (start <= body_.size()) {
        size_t end = body_.find('\n', start);
        std::string line = body_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char &c : line)
            if (c == '\t') c = ' ';
        shown.lines.push_back(Line{line});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    shown.buttons = {"Cancel", "Send"};
    shown.cancel = 0;
    shown.confirm = 1;
    return shown;
}

bool MFMailComposeViewController::write() const {
    static std::atomic<int> sent{0};
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(outbox(), error);
    fs::path path;
    do {
        path = fs::path(outbox()) / ("mail-" + std::to_string(++sent) + ".eml");
    } while (fs::exists(path, error));
    std::string to = recipients();
    std::ofstream out(path, std::ios::binary);
    out << "To: " << to << "\r\nSubject: " << oneLine(subject_) << "\r\nContent-Type: text/"
        << (html_ ? "html" : "plain") << "; charset=utf-8\r\n\r\n"
        << body_;
    out.close();
    return static_cast<bool>(out);
}

void MFMailComposeViewController::answer(int button) {
    std::shared_ptr<MFMailComposeViewControllerDelegate> delegate = delegate_;
    if (button != 1) {
        if (delegate != nullptr) delegate->didFinish(*this, MFMailComposeResult::Cancelled, nullptr);
        return;
    }
    bool written = write();
    if (delegate == nullptr) return;
    if (written)
        delegate->didFinish(*this, MFMailComposeResult::Sent, nullptr);
    else
        delegate->didFinish(
            *this, MFMailComposeResult::Failed,
            std::make_shared<NSError>(NSError{"MFMailComposeErrorDomain", 1, "The mail was not sent."}));
}

} // namespace platform
