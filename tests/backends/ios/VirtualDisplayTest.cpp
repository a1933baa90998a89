#include "support/ios/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace vuz {
namespace {

// Test programs start their servers side by side; each must get a server of its own, or one program's server
// ending takes the other program's windows with it.
TEST(VirtualDisplayTest, ServersStartedTogetherEachGetTheirOwnDisplay) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    constexpr int kPrograms = 6;
    int names[2], release[2];
    ASSERT_EQ(pipe(names), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; i++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(names[0]);
            close(release[1]);
            {
                test::VirtualDisplay display;
                std::string line = (display.up() ? display.display() : std::string("down")) + "\n";
                (void)!write(names[1], line.data(), line.size());
                // Hold the server until every program has reported, as running test programs would.
                char byte;
                (void)!read(release[0], &byte, 1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(names[1]);
    close(release[0]);
    std::string all;
    char buffer[256];
    ssize_t got;
    size_t lines = 0;
    while (lines < kPrograms && (got = read(names[0], buffer, sizeof buffer)) > 0) {
        all.append(buffer, static_cast<size_t>(got));
        lines = static_cast<size_t>(std::count(all.begin(), all.end(), '\n'));
    }
    close(release[1]);
    close(names[0]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::set<std::string> displays;
    size_t start = 0;
    for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string name = all.substr(start, end - start);
        EXPECT_NE(name, "down");
        EXPECT_TRUE(displays.insert(name).second) << "two programs were given display " << name;
    }
    EXPECT_EQ(displays.size(), static_cast<size_t>(kPrograms)) << all;
}

} // namespace
} // namespace vuz
