/*
 * Turns mailto addresses into composer views and checks the recipients, subject and body they
 * show, then sends one message and reads it back from the outbox. The labels follow the locale
 * variables, so each test sets these before it builds a composer. The first test flattens a
 * composer's content into strings and compares them case by case. The second goes on through tap()
 * to the file that sending leaves behind.
 */
#include "platform/MessageUI/MFMailComposeViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/UIKit/UTF16.h"
#include "support/ios/ScopedHome.h"
#include "support/ios/ScopedVariables.h"

namespace platform {
namespace {

using vuz::test::ScopedVariables;

// The lines, then each field's label and text.
std::vector<std::string> shownLines(MFMailComposeViewController &composer) {
    SystemViewController::Content shown = composer.content();
    std::vector<std::string> lines;
    for (const SystemViewController::Line &line : shown.lines)
        lines.push_back(line.text);
    // A field without a label gives its text alone, with no leading space. The body is such a
    // field, so an empty body reads "" while an empty subject reads "Subject: " with its space.
    for (const SystemViewController::Field &field : shown.fields)
        lines.push_back((field.label.empty() ? "" : field.label + " ") + utf::toUtf8(field.text->text()));
    return lines;
}

// The address a mail link gives, as the system's composer takes it.
TEST(MFMailComposeViewControllerTest, AMailAddressGivesItsRecipientsSubjectAndBody) {
    ScopedVariables english(ScopedVariables::desktopLanguage("C.UTF-8"));
    struct Case {
        const char *address;
        std::vector<std::string> lines;
    };
    // Scheme and header names match in either case, and To= adds to the recipients before the
    // question mark, while cc shows nowhere. "%25%20" decodes to a percent sign and a space, but
    // "+" stays a plus, and the broken escapes "%zz" and "%4" stay as written. A line break
    // survives in the body and becomes a space in the subject.
    const Case cases[] = {
        {"mailto:support@zerel.example", {"To: support@zerel.example", "Subject: ", ""}},
        {"MAILTO:a%40b.example,c@d.example?subject=Hello%20there&body=Line%0D%0ATwo&cc=x@y.example&To=e@f.example",
         {"To: a@b.example, c@d.example, e@f.example", "Subject: Hello there", "Line\r\nTwo"}},
        {"mailto:?SUBJECT=100%25%20sure&body=a+b%zz%4", {"To: ", "Subject: 100% sure", "a+b%zz%4"}},
        {"mailto:x@y.example?subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82&body",
         {"To: x@y.example", "Subject: \u041f\u0440\u0438\u0432\u0435\u0442", ""}},
        {"mailto:x@y.example?subject=One%0ATwo", {"To: x@y.example", "Subject: One Two", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(shownLines(*MFMailComposeViewController::composerForAddress(c.address)), c.lines);
    }
}

// Its own words follow the desktop's language; the message written keeps the mail format's own headers.
TEST(MFMailComposeViewControllerTest, TheComposerSpeaksTheDesktopsLanguageAndWritesAMailAllTheSame) {
    vuz::test::ScopedHome home;
    ScopedVariables russian(ScopedVariables::desktopLanguage("ru_RU.UTF-8"));
    std::shared_ptr<MFMailComposeViewController> composer =
        MFMailComposeViewController::composerForAddress("mailto:support@zerel.example?subject=Hi&body=Text");
    SystemViewController::Content shown = composer->content();
    EXPECT_EQ(shown.title, "Новое сообщение");
    EXPECT_EQ(shownLines(*composer), (std::vector<std::string>{"Кому: support@zerel.example", "Тема: Hi", "Text"}));
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Отменить", "Отправить"}));
    // Buttons answer to the title they show, so the English word finds nothing here and returns
    // false.
    EXPECT_FALSE(composer->tap("Send"));
    EXPECT_TRUE(composer->tap("Отправить"));
    std::vector<std::string> sent;
    for (const auto &entry : std::filesystem::directory_iterator(MFMailComposeViewController::outbox())) {
        std::ifstream mail(entry.path());
        sent.emplace_back(std::istreambuf_iterator<char>(mail), std::istreambuf_iterator<char>());
    }
    // Comparing the whole list also fixes the count: one tap leaves one file. The empty line after
    // the headers separates them from the body.
    EXPECT_EQ(sent, std::vector<std::string>{"To: support@zerel.example\r\nSubject: Hi\r\nContent-Type: text/plain; "
                                             "charset=utf-8\r\n\r\nText"});
}

} // namespace
} // namespace platform
