#pragma once
// The built game as a process of its own, started as scripts/play starts it: the game's bundle, a data folder of
// its own (XDG_DATA_HOME in a temporary folder, or one given), SDL's offscreen window (or a real one on the display
// a VirtualDisplay runs), its standard output and error kept in files. It sees none of the test's variables but
// those that find programs and run the sanitizers and the GL driver: what steers the game (ZEREL_*, the
// language, the sound output) is what the test sets in its options. It runs in a process group of its own. A test waits
// for a file or a log line, sends a signal (SIGTERM is the window's close: SDL turns it into a quit) and reads how the
// process ended.
//
//     GameProcess game;
//     ASSERT_TRUE(game.start());
//     ASSERT_TRUE(game.waitForLine("showing the main menu", 60s)) << game.output();
//     game.terminate();
//     EXPECT_EQ(game.wait(30s), 0) << game.output();

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vuz::test {

class TempDir;

class GameProcess {
public:
    struct Options {
        // XDG_DATA_HOME; empty: a temporary folder of the process object's own, kept across its starts.
        std::filesystem::path dataHome;
        // An X display (":N", e.g. VirtualDisplay::shared().display()) for a real window; empty: SDL's offscreen
        // window.
        std::string display;
        // More variables for the game, set after the ones above (an empty value unsets a variable).
        std::vector<std::pair<std::string, std::string>> environment;
        // Arguments for the game.
        std::vector<std::string> arguments;
        // A program and its arguments the game runs under (e.g. {"strace", "-f", ...}); the game's path follows.
        std::vector<std::string> wrapper;
    };

    // The game executable of this build (or the one the variable ZEREL_TEST_GAME names) and the game's bundle.
    static std::filesystem::path executable();
    static std::filesystem::path bundle();

    GameProcess();
    explicit GameProcess(Options options);
    // A process still running is killed (SIGKILL, with its whole group) and reaped.
    ~GameProcess();
    GameProcess(const GameProcess &) = delete;
    GameProcess &operator=(const GameProcess &) = delete;

    // Starts the game (again, on the same data folder, once the last start has ended); false when it cannot be
    // started. Each start's output goes to new files; output() reads the last start's.
    bool start();
    bool running();
    pid_t pid() const { return pid_; }

    // The data folder's parts: XDG_DATA_HOME, the game's folder under it, its "Library" and "Library/local".
    const std::filesystem::path &dataHome() const { return dataHome_; }
    std::filesystem::path gameFolder() const { return dataHome_ / "zerel"; }
    std::filesystem::path libraryFolder() const { return gameFolder() / "Library"; }
    std::filesystem::path localFolder() const { return libraryFolder() / "local"; }

    // Waits until the file exists (or, with exists false, until it does not); false at the timeout, or when the
    // process ended first.
    bool waitForFile(const std::filesystem::path &file, std::chrono::milliseconds timeout, bool exists = true);
    // Waits until the standard output or error of the last start holds the text; false at the timeout, or when the
    // process ended without writing it.
    bool waitForLine(const std::string &text, std::chrono::milliseconds timeout);

    // Signals to the running process; nothing once it has ended.
    void signal(int number);
    void terminate();
    void kill();

    // Waits until the process ends and gives its exit status as a shell shows it (the code, or 128 + the
    // signal that ended it: 139 for a segmentation fault); nothing at the timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // The last start's exit status once it has ended.
    std::optional<int> status() const { return status_; }

    // The last start's standard output, standard error, and both (output first).
    std::string standardOutput() const;
    std::string standardError() const;
    std::string output() const;

private:
    bool reap(bool block);

    Options options_;
    std::unique_ptr<TempDir> home_, logs_;
    std::filesystem::path dataHome_, outPath_, errPath_;
    pid_t pid_ = 0;
    int starts_ = 0;
    std::optional<int> status_;
};

} // namespace vuz::test
