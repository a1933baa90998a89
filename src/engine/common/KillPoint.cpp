/*
 * Compares the step reached with the one named in the environment and kills the process at the
 * chosen count.
 */
#include "engine/common/KillPoint.h"

#include <signal.h>

#include <cstdlib>
#include <map>

#ifdef ZEREL_DEBUG_TOOLS
namespace zerel {

void KillPoint::reach(const std::string &file, const char *step) {
    const char *named = std::getenv("ZEREL_KILL_AT");
    if (named == nullptr || *named == 0) return;
    std::string wanted(named);
    long count = 1;
    // world.json:written@3 splits at the last @ into that step and count 3.
    if (size_t at = wanted.rfind('@'); at != std::string::npos) {
        count = std::strtol(wanted.c_str() + at + 1, nullptr, 10);
        wanted.resize(at);
    }
    const std::string here = file + ":" + step;
    if (here != wanted) return;
    static std::map<std::string, long> reached;
    if (++reached[here] == count) ::raise(SIGKILL);
}

} // namespace zerel
#endif
