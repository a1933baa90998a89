/*
 * Holds a fixed tag and a changeable level that decides which messages go on to the application.
 */
#pragma once
// A tagged logger with its own level, writing through the application's log (which filters again).

#include <exception>
#include <string>
#include <utility>

#include "vuz/utils/Object.h"

namespace vuz {

class Logger : public Object {
public:
    // The numbers rise with detail, and a message passes when the level is at least its number: at
    // 2, info and error messages pass and debug ones do not; at 0, none do.
    static constexpr int NONE = 0;
    static constexpr int ERROR = 1;
    static constexpr int INFO = 2;
    static constexpr int DEBUG = 3;

    // Without an explicit level only error messages are admitted.
    explicit Logger(std::string tag, int level = ERROR) : tag_(std::move(tag)), level_(level) {}

    virtual void debug(const std::string &message);
    virtual void debug(const std::string &message, std::exception_ptr exception);
    virtual void info(const std::string &message);
    virtual void info(const std::string &message, std::exception_ptr exception);
    virtual void error(const std::string &message);
    virtual void error(const std::string &message, std::exception_ptr cause);
    virtual void setLevel(int level) { level_ = level; }
    virtual int getLevel() { return level_; }

private:
    const std::string tag_;
    int level_;
};

} // namespace vuz
