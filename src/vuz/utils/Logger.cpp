/*
 * Filters each message by the logger's own level and then passes it, with the tag, to the
 * application. Both tests run on each call, so a change of level takes effect with the next
 * message. Info messages go to the application's log method, the others to its debug and error.
 * The exception forms move their pointer into that call.
 */
#include "vuz/utils/Logger.h"

#include "vuz/Application.h"
#include "vuz/Vuz.h"

namespace vuz {

// Without an application yet there is nowhere to write, so admitted lines are dropped rather than crash.
void Logger::debug(const std::string &message) {
    if (level_ >= DEBUG && Vuz::app) Vuz::app->debug(tag_, message);
}
void Logger::debug(const std::string &message, std::exception_ptr exception) {
    if (level_ >= DEBUG && Vuz::app) Vuz::app->debug(tag_, message, std::move(exception));
}
void Logger::info(const std::string &message) {
    if (level_ >= INFO && Vuz::app) Vuz::app->log(tag_, message);
}
void Logger::info(const std::string &message, std::exception_ptr exception) {
    if (level_ >= INFO && Vuz::app) Vuz::app->log(tag_, message, std::move(exception));
}
void Logger::error(const std::string &message) {
    if (level_ >= ERROR && Vuz::app) Vuz::app->error(tag_, message);
}
void Logger::error(const std::string &message, std::exception_ptr cause) {
    if (level_ >= ERROR && Vuz::app) Vuz::app->error(tag_, message, std::move(cause));
}

} // namespace vuz
