#pragma once
// A test seam between the steps of the game's store writes: with ZEREL_KILL_AT naming a step ("<file>:<step>",
// e.g. "world.json:written", or "<file>:<step>@<n>" for its n-th time), the process ends itself there by SIGKILL,
// as a kill or a power cut would end it. Built only with the debug tools (the test build); elsewhere the seam is
// nothing at all.
//
//     ZEREL_KILL_POINT(file.name(), "written");

#include <string>

#ifdef ZEREL_DEBUG_TOOLS
#define ZEREL_KILL_POINT(file, step) ::zerel::KillPoint::reach(file, step)
#else
#define ZEREL_KILL_POINT(file, step) ((void)0)
#endif

namespace zerel {

class KillPoint {
public:
    KillPoint() = delete;

    // Ends the process when ZEREL_KILL_AT names this step of the file (at the count it names).
    static void reach(const std::string &file, const char *step);
};

} // namespace zerel
