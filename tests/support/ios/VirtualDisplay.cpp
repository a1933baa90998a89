#include "support/ios/VirtualDisplay.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char **environ;

// SDL's X11 video opens a D-Bus connection and never has libdbus free its global state; that memory is the
// system library's, not ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace vuz::test {

std::optional<std::string> VirtualDisplay::serverPath() {
    const char *path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        std::string candidate = folders.substr(start, end - start) + "/Xvfb";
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

VirtualDisplay::VirtualDisplay() {
    std::optional<std::string> server = serverPath();
    if (!server) return;
    // Test programs run side by side: another one may take the number we picked between our look and our
    // server's start, and ours then exits at once. Try the next free number then.
    int number = 90;
    for (int attempt = 0; attempt < 10 && display_.empty(); attempt++, number++) {
        while (number < 200 && (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
                                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))))
            number++;
        std::string name = ":" + std::to_string(number);
        const char *argv[] = {server->c_str(), name.c_str(), "-screen", "0",
                              "1280x800x24",   "-nolisten",  "tcp",     nullptr};
        if (posix_spawn(&pid_, server->c_str(), nullptr, nullptr, const_cast<char **>(argv), environ) != 0) {
            pid_ = 0;
            return;
        }
        // The server is up once its socket exists; give it twenty seconds on a loaded machine.
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int waited = 0; waited < 2000; waited++) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            if (std::filesystem::exists(socket)) {
                display_ = name;
                break;
            }
            usleep(10000);
        }
    }
    if (display_.empty()) return;
    if (const char *previous = std::getenv("DISPLAY")) previous_ = previous;
    setenv("DISPLAY", display_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (!display_.empty()) {
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

} // namespace vuz::test
