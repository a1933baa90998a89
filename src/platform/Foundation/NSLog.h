#pragma once
// The system log: one line per call, to the standard error stream unless a sink is installed (tests capture
// the lines that way). The line is written as it is given; no format characters are interpreted.

#include <functional>
#include <string>

namespace platform {

using NSLogSink = std::function<void(const std::string &line)>;

void NSLog(const std::string &line);
// Installs a sink (empty: back to the standard error stream) and returns the one it replaces.
NSLogSink setNSLogSink(NSLogSink sink);

} // namespace platform
