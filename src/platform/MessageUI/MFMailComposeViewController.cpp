#include "platform/MessageUI/MFMailComposeViewController.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform {

namespace {

// Header values on one line: a line break in them would start another header.
std::string oneLine(std::string text) {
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
        std::string address = percentDecoded(list.substr(0, comma));
        if (!address.empty()) recipients.push_back(std::move(address));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

} // namespace

std::shared_ptr<MFMailComposeViewController>
MFMailComposeViewController::composerForAddress(const std::string &mailto) {
    auto composer = std::make_shared<MFMailComposeViewController>();
    std::string_view rest(mailto);
    rest.remove_prefix(std::min(rest.find(':') + 1, rest.size()));
    size_t question = rest.find('?');
    addRecipients(composer->recipients_, rest.substr(0, question));
    std::string_view fields = question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    while (!fields.empty()) {
        size_t amp = fields.find('&');
        std::string_view field = fields.substr(0, amp);
        size_t equals = field.find('=');
        std::string name = percentDecoded(field.substr(0, equals));
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view value = equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
        if (name == "to")
            addRecipients(composer->recipients_, value);
        else if (name == "subject")
            composer->subject_ = percentDecoded(value);
        else if (name == "body")
            composer->body_ = percentDecoded(value);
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
    shown.title = SystemViewText::text("New Message", language_);
    std::string to = recipients();
    shown.lines = {Line{SystemViewText::text("To:", language_) + " " + to},
                   Line{SystemViewText::text("Subject:", language_) + " " + oneLine(subject_)}, Line{""}};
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
    shown.buttons = {SystemViewText::text("Cancel", language_), SystemViewText::text("Send", language_)};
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
