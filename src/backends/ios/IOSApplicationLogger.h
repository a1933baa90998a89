#pragma once
// The application's log sink: one system-log line per call, "[info] ", "[error] " or "[debug] ", then the tag,
// ": " and the message; an exception's description goes to the standard error stream after it.

#include "vuz/ApplicationLogger.h"
#include "vuz/utils/Object.h"

namespace vuz {

class IOSApplicationLogger : public Object, public ApplicationLogger {
public:
    void log(const std::string &tag, const std::string &message) override;
    void log(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void error(const std::string &tag, const std::string &message) override;
    void error(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
    void debug(const std::string &tag, const std::string &message) override;
    void debug(const std::string &tag, const std::string &message, std::exception_ptr exception) override;
};

} // namespace vuz
