// The game process the launcher's process tests start: what it is handed and what goes with it. A shell stands
// in for the game (the game's path is only its argument), so nothing here needs the game built.

#include "support/ios/GameProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "support/ios/ScopedVariables.h"

namespace vuz::test {
namespace {

using namespace std::chrono_literals;

// The variables a started process was given, from its output of env.
std::map<std::string, std::string> variablesOf(const std::string &listing) {
    // A line is cut at its first '=', so "ASAN_OPTIONS=detect_leaks=1" gives the value
    // "detect_leaks=1". A line without '=' is skipped, and a name listed twice keeps its last
    // value.
    std::map<std::string, std::string> variables;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (size_t equals = line.find('='); equals != std::string::npos)
            variables[line.substr(0, equals)] = line.substr(equals + 1);
    return variables;
}

// Whether the process is gone or ended and waiting to be reaped.
bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    // A stat file that cannot be read means the kernel no longer knows the pid.
    if (!std::getline(stat, text)) return true;
    // The command name stands in parentheses and may itself hold spaces or ')', so the state
    // letter is looked for after the last ')'. In "12 (sh) Z 1" that leaves " Z 1", which counts
    // as ended.
    size_t close = text.rfind(')');
    return close == std::string::npos || text.compare(close + 1, 3, " Z ") == 0 ||
           text.compare(close + 1, 3, " X ") == 0;
}

TEST(GameProcessTest, TheGameGetsOnlyWhatTheTestGivesIt) {
    // These are set in the test's own environment, which a started process would otherwise
    // inherit.
    ScopedVariables caller({{"ZEREL_KILL_AT", "world.json:replaced"},
                            {"ZEREL_DEVICE", "iPad8,1:834x1194"},
                            {"ZEREL_GAME_CENTER", "fail"},
                            {"ALSOFT_DRIVERS", "wave"},
                            {"LANG", "ru_RU.UTF-8"},
                            {"LC_ALL", "ru_RU.UTF-8"},
                            {"USER", "caller"},
                            {"ASAN_OPTIONS", "detect_leaks=1"}});
    GameProcess::Options options;
    // The shell takes the word after the script as $0, so the game's path that follows becomes an
    // unused $1.
    options.wrapper = {"sh", "-c", "env", "sh"};
    options.environment = {{"ZEREL_GAME_CENTER", "signed-out"}};
    GameProcess game(options);
    ASSERT_TRUE(game.start());
    ASSERT_EQ(game.wait(60s), 0) << game.output();
    std::map<std::string, std::string> given = variablesOf(game.standardOutput());
    // The count is taken before operator[] can insert the name, and the message is built only on
    // failure.
    for (const char *name : {"ZEREL_KILL_AT", "ZEREL_DEVICE", "LANG", "LC_ALL", "USER"})
        EXPECT_EQ(given.count(name), 0u) << name << "=" << given[name];
    EXPECT_EQ(given["ZEREL_GAME_CENTER"], "signed-out");
    EXPECT_EQ(given["ALSOFT_DRIVERS"], "null");
    EXPECT_EQ(given["XDG_DATA_HOME"], game.dataHome().string());
    EXPECT_EQ(given["ZEREL_BUNDLE"], GameProcess::bundle().string());
    EXPECT_EQ(given["SDL_VIDEODRIVER"], "offscreen");
    // Unlike the names above, the sanitizer's options do pass through from the caller.
    EXPECT_EQ(given["ASAN_OPTIONS"], "detect_leaks=1");
    EXPECT_NE(given["PATH"], "");
}

TEST(GameProcessTest, WhatTheGameStartedGoesWithIt) {
    pid_t child = 0;
    {
        GameProcess::Options options;
        // The shell prints the pid of its background child and then waits, so both are alive when
        // the scope closes.
        options.wrapper = {"sh", "-c", "sleep 600 & echo started $!; wait", "sh"};
        GameProcess game(options);
        ASSERT_TRUE(game.start());
        // Waiting for the newline makes sure that all digits of the pid have arrived.
        ASSERT_TRUE(game.waitForLine("\n", 60s)) << game.output();
        std::istringstream(game.standardOutput().substr(std::string("started ").size())) >> child;
        ASSERT_GT(child, 0) << game.output();
        // Without this check, a child that had ended by itself would pass as one ended with the
        // game.
        ASSERT_FALSE(processEnded(child));
    }
    // A signalled process takes a moment to end, so its state is polled rather than read once.
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!processEnded(child) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(processEnded(child)) << "the game's child " << child << " outlived it";
    // A failed run must not leave the ten-minute sleep behind.
    if (!processEnded(child)) ::kill(child, SIGKILL);
}

} // namespace
} // namespace vuz::test
