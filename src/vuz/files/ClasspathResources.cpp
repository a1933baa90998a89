#include "vuz/files/ClasspathResources.h"

#include <mutex>
#include <optional>
#include <sys/stat.h>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/FileInputStream.h"

namespace vuz {

namespace {

struct Root {
    std::mutex lock;
    std::string folder;
};

Root &root() {
    static Root instance;
    return instance;
}

// The file that holds the named resource, when the name can name one.
std::optional<std::string> locate(std::string_view name) {
    std::string folder = ClasspathResources::getRoot();
    if (folder.empty() || name.size() < 2 || name[0] != '/') return std::nullopt;
    std::string_view rest = name.substr(1);
    while (true) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    std::string path = folder + (folder.back() == '/' ? "" : "/") + std::string(name.substr(1));
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return path;
}

} // namespace

void ClasspathResources::setRoot(const std::string &folder) {
    std::lock_guard guard(root().lock);
    root().folder = folder;
}

std::string ClasspathResources::getRoot() {
    std::lock_guard guard(root().lock);
    return root().folder;
}

Ref<InputStream> ClasspathResources::open(std::string_view name) {
    std::optional<std::string> path = locate(name);
    if (!path) return nullptr;
    try {
        return make<FileInputStream>(*path);
    } catch (const IOException &) {
        // Gone or unreadable since it was found: as for any resource that cannot be opened, there is none.
        return nullptr;
    }
}

bool ClasspathResources::exists(std::string_view name) {
    return locate(name).has_value();
}

} // namespace vuz
