// The credits' support address on a desktop with no mail program, played as a player would: the mouse on the
// game's button, then on the system's own mail window.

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
#include "support/TempDir.h"
#include "support/ios/ScopedVariables.h"
#include "support/ios/SystemViews.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

class SupportMail : public test::GameDriver {};

// The desktop's opener finds no program for mailto: addresses (as xdg-open says with its status 3): the
// system's composer opens over the credits with the address, and Send leaves the mail in the outbox.
TEST_F(SupportMail, TheSupportAddressOpensTheSystemsMailWindowWhenNoDesktopProgramTakesIt) {
    test::TempDir bin;
    std::ofstream(bin.path() / "xdg-open") << "#!/bin/sh\nexit 3\n";
    fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
    test::ScopedVariables desktop(
        {{"PATH", bin.path().string()}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "C.UTF-8"}});
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness().launch();
    settle();
    for (const char *key : {"MENU_OPTIONS_TITLE", "MENU_CREDITS_TITLE"}) {
        ASSERT_NE(menuScreen(), nullptr);
        click(*menuScreen()->stage, zerel::MM::format(key));
        settle();
    }
    ASSERT_NE(screen<zerel::CreditScreen>(), nullptr);
    click(*menuScreen()->stage, zerel::CreditScreen::SUPPORT_MAIL);

    // The opener fails after the click; the frames after it show the composer.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform::SystemViewController::shown() == nullptr && std::chrono::steady_clock::now() < end) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto *composer = dynamic_cast<platform::MFMailComposeViewController *>(platform::SystemViewController::shown());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->content().lines.front().text, std::string("To: ") + zerel::CreditScreen::SUPPORT_MAIL);
    EXPECT_GT(test::systemview::screenshot(*composer, ZEREL_SCREENSHOT_DIR "/system-view-support-mail.png"), 200);
    EXPECT_TRUE(test::systemview::click(*composer, "Send"));
    frames(2);
    EXPECT_EQ(platform::SystemViewController::shown(), nullptr);
    EXPECT_NE(screen<zerel::CreditScreen>(), nullptr) << "the credits stay";

    std::vector<std::string> sent;
    for (const auto &entry : fs::directory_iterator(platform::MFMailComposeViewController::outbox())) {
        std::ifstream mail(entry.path());
        sent.emplace_back(std::istreambuf_iterator<char>(mail), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(sent, std::vector<std::string>{std::string("To: ") + zerel::CreditScreen::SUPPORT_MAIL +
                                             "\r\nSubject: \r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"});
}

} // namespace
} // namespace vuz
