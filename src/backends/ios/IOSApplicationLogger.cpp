/*
 * Turns each logging call into one tagged line by handing a level prefix, the tag, the message and
 * a possibly null exception to a single shared helper.
 */
#include "backends/ios/IOSApplicationLogger.h"

#include <cstdio>

#include "platform/Foundation/NSLog.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

namespace {

// With kind "[error] ", tag "Net" and message "down" the line reads "[error] Net: down". A null
// exception ends the work there.
void write(const char *kind, const std::string &tag, const std::string &message, const std::exception_ptr &error) {
    platform::NSLog(std::string(kind) + tag + ": " + message);
    if (error) {
        // The description is passed as an argument to "%s", so percent signs in it are printed and
        // not read as formats.
        std::fprintf(stderr, "%s\n", describeException(error).c_str());
        std::fflush(stderr);
    }
}

} // namespace

void IOSApplicationLogger::log(const std::string &tag, const std::string &message) {
    write("[info] ", tag, message, nullptr);
}
void IOSApplicationLogger::log(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    write("[info] ", tag, message, exception);
}
void IOSApplicationLogger::error(const std::string &tag, const std::string &message) {
    write("[error] ", tag, message, nullptr);
}
void IOSApplicationLogger::error(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    write("[error] ", tag, message, exception);
}
void IOSApplicationLogger::debug(const std::string &tag, const std::string &message) {
    write("[debug] ", tag, message, nullptr);
}
void IOSApplicationLogger::debug(const std::string &tag, const std::string &message, std::exception_ptr exception) {
    write("[debug] ", tag, message, exception);
}

} // namespace vuz
