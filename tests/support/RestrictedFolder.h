#pragma once
// A folder whose permissions are narrowed while this lives (see UnreadableFolder and ReadOnlyFolder). Root passes
// over every folder's permissions, so the calling thread also gives up those rights for the time being; only its
// own file calls see the narrowed folder.

#include <linux/capability.h>

#include <filesystem>

namespace vuz::test {

class RestrictedFolder {
public:
    RestrictedFolder(std::filesystem::path folder, std::filesystem::perms permissions);
    ~RestrictedFolder();
    RestrictedFolder(const RestrictedFolder &) = delete;
    RestrictedFolder &operator=(const RestrictedFolder &) = delete;

private:
    std::filesystem::path folder_;
    std::filesystem::perms permissions_;
    __user_cap_data_struct capabilities_[_LINUX_CAPABILITY_U32S_3]{};
};

} // namespace vuz::test
