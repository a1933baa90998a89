#include "support/ios/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

extern char **environ;

// The running test's name, where the program has a test framework (its support defines this).
extern "C" const char *vuz_test_running_test() __attribute__((weak));

// SDL's X11 video opens a D-Bus connection and never has libdbus free its global state; that memory is the
// system library's, not ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace vuz::test {

namespace {

// A lost display connection ends the program in Xlib, with no test's verdict. It says which connection, in which
// test, and what became of its descriptor (closed, or reused for something that is no socket, by a close of a
// number not owned), then ends the program as Xlib would.
int lostConnection(Display *display) {
    const int error = errno;
    const int fd = ConnectionNumber(display);
    struct stat info {};
    const char *state = fstat(fd, &info) != 0 ? "closed" : S_ISSOCK(info.st_mode) ? "a socket" : "no socket";
    std::fprintf(stderr, "XIO: lost the connection to X server \"%s\" (descriptor %d, now %s) in test %s: %s\n",
                 DisplayString(display), fd, state, vuz_test_running_test ? vuz_test_running_test() : "none",
                 std::strerror(error));
    std::exit(1);
}

const XIOErrorHandler previousLostConnection = XSetIOErrorHandler(lostConnection);

} // namespace

std::optional<std::string> VirtualDisplay::programPath(const char *name) {
    const char *path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

VirtualDisplay &VirtualDisplay::shared() {
    static VirtualDisplay display;
    return display;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    std::optional<std::string> server = serverPath();
    if (!server) return;
    // Test programs run side by side. Picking a number by looking for lock files races with them: two servers
    // start on one number, the loser exits, and its program talks to the winner's server until that one ends.
    // The server claims a free number itself (under its lock) and writes it to our pipe once it accepts clients.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's end must survive exec; dup2 onto itself clears close-on-exec in the child only.
    posix_spawn_file_actions_adddup2(&actions, ready[1], ready[1]);
    std::string fd = std::to_string(ready[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char *argv[] = {server->c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                          screen.c_str(),  "-nolisten",  "tcp",      nullptr};
    if (posix_spawn(&pid_, server->c_str(), &actions, nullptr, const_cast<char **>(argv), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (pid_ == 0) {
        close(ready[0]);
        return;
    }
    // Twenty seconds on a loaded machine; the pipe ends early (empty) if the server exits.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    while (poll(&wait, 1, 20000) > 0) {
        char buffer[16];
        ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
        if (number.find('\n') != std::string::npos) break;
    }
    close(ready[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
    display_ = ":" + number;
    if (const char *previous = std::getenv("DISPLAY")) previous_ = previous;
    setenv("DISPLAY", display_.c_str(), 1);
    startManager();
}

void VirtualDisplay::startManager() {
    std::optional<std::string> manager = programPath("openbox");
    if (!manager) return;
    // Its own session, and a home folder of its own with none of the desktop's folder variables: it reads the
    // system's default settings and themes, never the user's (which may maximize or move every window), and
    // writes nothing into the user's home.
    managerHome_.emplace();
    std::vector<std::string> variables{"HOME=" + managerHome_->path().string()};
    for (char **entry = environ; *entry != nullptr; entry++) {
        std::string_view variable(*entry);
        if (!variable.starts_with("HOME=") && !variable.starts_with("XDG_")) variables.emplace_back(variable);
    }
    std::vector<char *> env;
    for (std::string &variable : variables)
        env.push_back(variable.data());
    env.push_back(nullptr);
    const char *argv[] = {manager->c_str(), "--sm-disable", nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, manager->c_str(), nullptr, nullptr, const_cast<char **>(argv), env.data()) != 0) return;
    managerPid_ = pid;
    // Managing once a window mapped on the display gets its frame: a window manager names itself on the root
    // window before its loop takes requests, and a window mapped in between would wait for it forever.
    Display *display = XOpenDisplay(display_.c_str());
    bool running = false;
    if (display != nullptr) {
        ::Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
        XSelectInput(display, probe, StructureNotifyMask);
        XMapWindow(display, probe);
        XFlush(display);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!running && std::chrono::steady_clock::now() < deadline) {
            XEvent event;
            if (XCheckTypedWindowEvent(display, probe, ReparentNotify, &event)) {
                running = true;
                break;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                managerPid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XDestroyWindow(display, probe);
        XSync(display, False);
        XCloseDisplay(display);
    }
    if (!running && managerPid_ != 0) {
        kill(managerPid_, SIGTERM);
        waitpid(managerPid_, nullptr, 0);
        managerPid_ = 0;
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (!display_.empty()) {
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    if (managerPid_ != 0) {
        kill(managerPid_, SIGTERM);
        waitpid(managerPid_, nullptr, 0);
    }
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

} // namespace vuz::test
