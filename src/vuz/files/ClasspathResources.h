#pragma once
// The read-only resources packaged with the application, found by an absolute name ("/" followed by a path)
// in one folder that the platform layer chooses at launch (the bundle's assets); with no folder there are none.

#include <string>
#include <string_view>

#include "vuz/utils/Object.h"

namespace vuz {

class InputStream;

class ClasspathResources {
public:
    ClasspathResources() = delete;

    // The folder that holds the resources; "" for none. Safe to call while other threads look resources up.
    static void setRoot(const std::string &folder);
    static std::string getRoot();

    // A stream over the resource, or null when there is none. Names stay inside the folder: a name with an
    // empty, "." or ".." component names no resource.
    static Ref<InputStream> open(std::string_view name);
    static bool exists(std::string_view name);
};

} // namespace vuz
