#pragma once

#include <exception>
#include <string>

namespace vuz {

// The sink behind Application's logging: writes one entry per call, without filtering (the application has
// filtered by level already). The three kinds differ only in their marker.
class ApplicationLogger {
public:
    virtual ~ApplicationLogger() = default;
    virtual void log(const std::string &tag, const std::string &message) = 0;
    virtual void log(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    virtual void error(const std::string &tag, const std::string &message) = 0;
    virtual void error(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
    virtual void debug(const std::string &tag, const std::string &message) = 0;
    virtual void debug(const std::string &tag, const std::string &message, std::exception_ptr exception) = 0;
};

} // namespace vuz
