/*
 * Passes each log line and its tag to the application, with STATIC_TAG for calls that name no
 * object.
 */
#include "engine/common/L.h"

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Object.h"

namespace zerel {

void L::debug(const std::string &message) {
    debugTagged(STATIC_TAG, message);
}

void L::error(const std::string &message) {
    errorTagged(STATIC_TAG, message);
}

std::string L::nameOf(const std::type_info &type) {
    return vuz::typeNameOf(type);
}

void L::debugTagged(const std::string &tag, const std::string &message) {
    // Lines logged while no application is set are dropped, so logging is possible before
    // start-up.
    if (vuz::Vuz::app) vuz::Vuz::app->debug(tag, message);
}

void L::errorTagged(const std::string &tag, const std::string &message) {
    if (vuz::Vuz::app) vuz::Vuz::app->error(tag, message);
}

} // namespace zerel
