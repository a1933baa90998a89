// The credits' support address on a desktop with no mail program, played as a player would: the mouse on the
// game's button, then on the system's own mail window and the keyboard into its fields.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/managers/MM.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/screens/CreditScreen.h"
#include "platform/MessageUI/MFMailComposeViewController.h"
#include "platform/UIKit/SystemViewController.h"
#include "platform/UIKit/UIApplication.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/ScopedVariables.h"
#include "support/ios/SystemViews.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
namespace desktop = test::desktop;
namespace systemview = test::systemview;

class SupportMail : public test::GameDriver {
protected:
    // Keyboard usages, as SDL numbers them.
    static constexpr int RETURN = 0x28, BACKSPACE = 0x2A;
    // The composer's fields.
    static constexpr size_t SUBJECT = 0, BODY = 1;

    // The desktop's opener finds no program for any address (as xdg-open says with its status 3).
    SupportMail() {
        std::ofstream(bin_.path() / "xdg-open") << "#!/bin/sh\nexit 3\n";
        fs::permissions(bin_.path() / "xdg-open", fs::perms::owner_all);
    }

    // Launches past the first play and goes to the credits through the menus.
    void openCredits() {
        launchThroughMenus({"MENU_OPTIONS_TITLE", "MENU_CREDITS_TITLE"});
        ASSERT_NE(screen<zerel::CreditScreen>(), nullptr);
    }

    // Frames until the opener's thread has given up on the address and the system's composer shows over the
    // credits; null when it does not.
    platform::MFMailComposeViewController *awaitComposer() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (platform::SystemViewController::shown() == nullptr && std::chrono::steady_clock::now() < end) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return dynamic_cast<platform::MFMailComposeViewController *>(platform::SystemViewController::shown());
    }

    // The player clicks the subject and types it, then the message's lines, Enter between them.
    void type(platform::MFMailComposeViewController &composer, const std::string &subject,
              const std::vector<std::string> &lines) {
        EXPECT_TRUE(systemview::clickField(composer, SUBJECT));
        desktop::text(subject);
        frames(1);
        EXPECT_TRUE(systemview::clickField(composer, BODY));
        for (size_t i = 0; i < lines.size(); i++) {
            if (i > 0) desktop::keyStroke(RETURN);
            desktop::text(lines[i]);
        }
        frames(2);
    }

    static std::vector<std::string> outbox() {
        std::vector<std::string> sent;
        for (const auto &entry : fs::directory_iterator(platform::MFMailComposeViewController::outbox())) {
            std::ifstream mail(entry.path());
            sent.emplace_back(std::istreambuf_iterator<char>(mail), std::istreambuf_iterator<char>());
        }
        return sent;
    }

    // The log lines so far that start with the text.
    std::vector<std::string> logged(const std::string &start) {
        std::vector<std::string> lines;
        for (const std::string &line : harness().log())
            if (line.rfind(start, 0) == 0) lines.push_back(line);
        return lines;
    }

    test::TempDir bin_;
};

// The composer opens over the credits with the address; the player types the subject (mending a typo) and two
// lines of message, and Send leaves them in the outbox.
TEST_F(SupportMail, TheSupportAddressOpensTheSystemsMailWindowWhereThePlayerWritesTheMail) {
    test::ScopedVariables desktopPath(
        {{"PATH", bin_.path().string()}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "C.UTF-8"}});
    openCredits();
    click(*menuScreen()->stage, zerel::CreditScreen::SUPPORT_MAIL);
    platform::MFMailComposeViewController *composer = awaitComposer();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->content().lines.front().text, std::string("To: ") + zerel::CreditScreen::SUPPORT_MAIL);
    EXPECT_GT(systemview::screenshot(*composer, ZEREL_SCREENSHOT_DIR "/system-view-support-mail.png"), 200);

    type(*composer, "Crash on level 33",
         {"The game froze after the boss.", "Twice, the same way \xe2\x80\x94 \xc3\xa9t\xc3\xa9 save."});
    // Back into the subject for the typo.
    EXPECT_TRUE(systemview::clickField(*composer, SUBJECT));
    desktop::keyStroke(BACKSPACE);
    frames(2);
    EXPECT_GT(systemview::screenshot(*composer, ZEREL_SCREENSHOT_DIR "/system-view-support-mail-typed.png"), 200);

    EXPECT_TRUE(systemview::click(*composer, "Send"));
    frames(2);
    EXPECT_EQ(platform::SystemViewController::shown(), nullptr);
    EXPECT_NE(screen<zerel::CreditScreen>(), nullptr) << "the credits stay";
    EXPECT_EQ(outbox(), std::vector<std::string>{std::string("To: ") + zerel::CreditScreen::SUPPORT_MAIL +
                                                 "\r\nSubject: Crash on level 3\r\nContent-Type: text/plain; "
                                                 "charset=utf-8\r\n\r\nThe game froze after the boss.\nTwice, the "
                                                 "same way \xe2\x80\x94 \xc3\xa9t\xc3\xa9 save."});
}

// The web links of the credits, when no desktop program opens them: one line in the log each, whether the opener
// is missing or finds no program, and no window.
TEST_F(SupportMail, AWebLinkThatNoDesktopProgramOpensIsLogged) {
    test::ScopedVariables desktopPath({{"PATH", bin_.path().string()}});
    openCredits();
    const std::string link = "https://social.zerel.example/@hexwright";
    fs::rename(bin_.path() / "xdg-open", bin_.path() / "kept");
    click(*menuScreen()->stage, "@hexwright");
    EXPECT_EQ(logged("openURL"),
              std::vector<std::string>{"openURL failed: cannot start xdg-open: No such file or directory for " + link});

    fs::rename(bin_.path() / "kept", bin_.path() / "xdg-open");
    click(*menuScreen()->stage, "@hexwright");
    // The opener fails after the click, on a thread of its own.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (logged("openURL").size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frames(2);
    EXPECT_EQ(logged("openURL"),
              (std::vector<std::string>{"openURL failed: cannot start xdg-open: No such file or directory for " + link,
                                        "openURL failed: xdg-open exited with status 3 for " + link}));
    EXPECT_EQ(platform::SystemViewController::shown(), nullptr);
    EXPECT_NE(screen<zerel::CreditScreen>(), nullptr);
}

// The game runs with its own folder as HOME, but the player's browser must start in the player's own home, with
// the environment the game was started with: the opener records what it was given.
TEST_F(SupportMail, AWebLinkOpensWithTheEnvironmentTheGameWasStartedWith) {
    std::ofstream(bin_.path() / "xdg-open") << "#!/bin/sh\necho \"$HOME|$ZEREL_MARK|$1\" > \"$0.seen.tmp\"\n"
                                               "/bin/mv \"$0.seen.tmp\" \"$0.seen\"\n";
    const std::string home = std::getenv("HOME");
    test::TempDir data;
    test::ScopedVariables desktop({{"PATH", bin_.path().string()},
                                   {"XDG_DATA_HOME", data.path().string()},
                                   {"ZEREL_MARK", "kept"},
                                   {"HOME", home}});
    platform::UIApplication::enterSandbox();
    ASSERT_EQ(std::string(std::getenv("HOME")), (data.path() / "zerel").string()) << "the game's own folder";
    openCredits();
    click(*menuScreen()->stage, "@hexwright");

    const fs::path seen = bin_.path() / "xdg-open.seen";
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(seen) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream file(seen);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, home + "|kept|https://social.zerel.example/@hexwright");
    EXPECT_EQ(std::string(std::getenv("HOME")), (data.path() / "zerel").string()) << "the game keeps its folder";
}

struct FullDisk {
    const char *name;
    const char *lang;
    const char *send;
    const char *failure;
};

void PrintTo(const FullDisk &c, std::ostream *os) {
    *os << c.name;
}

class SupportMailOnAFullDisk : public SupportMail, public ::testing::WithParamInterface<FullDisk> {};

// Send on a full disk (a file size limit stands in for it: the write stops part way): no part of the mail is
// left, the log says why, and the window stays, saying in its language that the mail was not sent. Send again
// once there is room sends it.
TEST_P(SupportMailOnAFullDisk, SendThatCannotWriteKeepsTheWindowOpenAndSaysSo) {
    const FullDisk &c = GetParam();
    test::ScopedVariables desktopPath(
        {{"PATH", bin_.path().string()}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", c.lang}});
    openCredits();
    click(*menuScreen()->stage, zerel::CreditScreen::SUPPORT_MAIL);
    platform::MFMailComposeViewController *composer = awaitComposer();
    ASSERT_NE(composer, nullptr);
    type(*composer, "Crash", {"It froze.", "Twice."});

    {
        test::FileSizeLimit full(40);
        EXPECT_TRUE(systemview::click(*composer, c.send));
        frames(2);
    }

    EXPECT_EQ(outbox(), std::vector<std::string>{}) << "no part of the mail is left";
    std::vector<std::string> failed = logged("MFMailComposeViewController: cannot write the mail ");
    ASSERT_EQ(failed.size(), 1u);
    const std::string folder = platform::MFMailComposeViewController::outbox() + "/mail-";
    EXPECT_NE(failed[0].find(folder), std::string::npos) << failed[0];
    EXPECT_TRUE(failed[0].size() > 20 && failed[0].substr(failed[0].size() - 20) == ".eml: File too large")
        << failed[0];
    ASSERT_EQ(platform::SystemViewController::shown(), composer) << "the window stays";
    EXPECT_FALSE(composer->hasAnswered());
    const platform::SystemViewController::Content shown = composer->content();
    ASSERT_EQ(shown.lines.size(), 2u);
    EXPECT_EQ(shown.lines[1].text, c.failure);
    EXPECT_EQ(shown.lines[1].style, platform::SystemViewController::LineStyle::Error);
    int width = 0, height = 0;
    int red = 0;
    for (uint32_t argb : composer->windowPixels(width, height)) {
        int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        red += r > g + 80 && r > b + 80;
    }
    EXPECT_GT(red, 100) << "the failure is drawn";
    systemview::screenshot(*composer,
                           ZEREL_SCREENSHOT_DIR "/system-view-support-mail-failed-" + std::string(c.name) + ".png");

    EXPECT_TRUE(systemview::click(*composer, c.send));
    frames(2);
    EXPECT_EQ(platform::SystemViewController::shown(), nullptr);
    EXPECT_EQ(outbox(), std::vector<std::string>{std::string("To: ") + zerel::CreditScreen::SUPPORT_MAIL +
                                                 "\r\nSubject: Crash\r\nContent-Type: text/plain; "
                                                 "charset=utf-8\r\n\r\nIt froze.\nTwice."});
}

INSTANTIATE_TEST_SUITE_P(Languages, SupportMailOnAFullDisk,
                         ::testing::Values(FullDisk{"en", "C.UTF-8", "Send", "The message could not be sent."},
                                           FullDisk{"de", "de_DE.UTF-8", "Senden",
                                                    "Die Nachricht konnte nicht gesendet werden."}),
                         [](const ::testing::TestParamInfo<FullDisk> &info) { return std::string(info.param.name); });

} // namespace
} // namespace vuz
