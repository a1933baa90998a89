#include "support/ios/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "support/TempDir.h"

extern char **environ;

namespace vuz::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string contents(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the game inherits the test's variable: the ones that find programs and libraries, the sanitizers'
// settings, the GL driver's, and for a real window the display's authority.
bool inherited(const std::string &name, bool window) {
    static const char *const names[] = {
        "PATH",         "HOME",         "TMPDIR",        "LD_LIBRARY_PATH",     "GALLIUM_DRIVER",
        "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"};
    for (const char *kept : names)
        if (name == kept) return true;
    if (window && name == "XAUTHORITY") return true;
    static const char *const prefixes[] = {"MESA_", "LIBGL_", "EGL_"};
    for (const char *prefix : prefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

fs::path GameProcess::executable() {
    // Another build's game (an older one, to see a test fail against it).
    if (const char *given = std::getenv("ZEREL_TEST_GAME"); given != nullptr && *given != 0) return given;
#ifdef ZEREL_GAME_EXECUTABLE
    return ZEREL_GAME_EXECUTABLE;
#else
    return {};
#endif
}

fs::path GameProcess::bundle() {
#ifdef ZEREL_GAME_BUNDLE
    return ZEREL_GAME_BUNDLE;
#else
    return {};
#endif
}

GameProcess::GameProcess() : GameProcess(Options{}) {}

GameProcess::GameProcess(Options options) : options_(std::move(options)), logs_(std::make_unique<TempDir>()) {
    if (options_.dataHome.empty()) {
        home_ = std::make_unique<TempDir>();
        dataHome_ = home_->path();
    } else {
        dataHome_ = options_.dataHome;
    }
}

GameProcess::~GameProcess() {
    if (pid_ != 0) {
        // The whole group: a wrapper's children and anything the game started go with it.
        ::kill(-pid_, SIGKILL);
        reap(true);
    }
}

bool GameProcess::start() {
    if (pid_ != 0 || executable().empty()) return false;
    starts_++;
    outPath_ = logs_->path() / ("stdout." + std::to_string(starts_));
    errPath_ = logs_->path() / ("stderr." + std::to_string(starts_));
    status_.reset();

    // A clean environment: of the test's own, only what finds programs and libraries and what runs the
    // sanitizers and the GL driver; nothing that steers the game (its ZEREL_* switches, the language, the user's
    // name, the sound output) unless the test sets it below.
    std::map<std::string, std::string> variables;
    for (char **entry = environ; *entry != nullptr; entry++) {
        std::string_view text(*entry);
        size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        std::string name(text.substr(0, equals));
        if (inherited(name, !options_.display.empty())) variables[name] = std::string(text.substr(equals + 1));
    }
    variables["ZEREL_BUNDLE"] = bundle().string();
    variables["XDG_DATA_HOME"] = dataHome_.string();
    // Sound goes to OpenAL's null output unless the test asks for another.
    variables["ALSOFT_DRIVERS"] = "null";
    if (options_.display.empty()) {
        variables["SDL_VIDEODRIVER"] = "offscreen";
    } else {
        variables["SDL_VIDEODRIVER"] = "x11";
        variables["DISPLAY"] = options_.display;
    }
    // SDL's video opens a D-Bus connection and never has libdbus free its global state; that memory is the system
    // library's, not the game's (the sanitizer build's leak check would fail the game's exit on it).
    const fs::path suppressions = logs_->path() / "leaks.supp";
    if (!fs::exists(suppressions)) std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    std::string &leakOptions = variables["LSAN_OPTIONS"];
    leakOptions += (leakOptions.empty() ? "" : ":") + std::string("suppressions=") + suppressions.string();
    for (auto &[name, value] : options_.environment) {
        if (value.empty())
            variables.erase(name);
        else
            variables[name] = value;
    }
    std::vector<std::string> entries;
    for (auto &[name, value] : variables)
        entries.push_back(name + "=" + value);
    std::vector<char *> envp;
    for (auto &entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> words = options_.wrapper;
    words.push_back(executable().string());
    for (auto &argument : options_.arguments)
        words.push_back(argument);
    std::vector<char *> argv;
    for (auto &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Its own process group, so that a wrapper and the game under it get a signal together.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // A wrapper is found on PATH; the game by its path.
    int failed = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = 0;
        return false;
    }
    return true;
}

bool GameProcess::reap(bool block) {
    if (pid_ == 0) return true;
    int raw = 0;
    pid_t got = waitpid(pid_, &raw, block ? 0 : WNOHANG);
    if (got != pid_) return false;
    status_ = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
    pid_ = 0;
    return true;
}

bool GameProcess::running() {
    return pid_ != 0 && !reap(false);
}

bool GameProcess::waitForFile(const fs::path &file, std::chrono::milliseconds timeout, bool exists) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::error_code ignored;
        if (fs::exists(file, ignored) == exists) return true;
        if (!running() || std::chrono::steady_clock::now() >= deadline) {
            return fs::exists(file, ignored) == exists;
        }
        std::this_thread::sleep_for(2ms);
    }
}

bool GameProcess::waitForLine(const std::string &text, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool alive = running();
        if (output().find(text) != std::string::npos) return true;
        if (!alive || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
}

void GameProcess::signal(int number) {
    if (running()) ::kill(-pid_, number);
}

void GameProcess::terminate() {
    signal(SIGTERM);
}

void GameProcess::kill() {
    signal(SIGKILL);
}

std::optional<int> GameProcess::wait(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pid_ != 0) {
        if (reap(false)) break;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
    return status_;
}

std::string GameProcess::standardOutput() const {
    return outPath_.empty() ? std::string() : contents(outPath_);
}

std::string GameProcess::standardError() const {
    return errPath_.empty() ? std::string() : contents(errPath_);
}

std::string GameProcess::output() const {
    return standardOutput() + standardError();
}

} // namespace vuz::test
