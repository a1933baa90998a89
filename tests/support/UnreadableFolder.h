#pragma once
// A folder that cannot be opened for reading while this lives: files can still be made, written and renamed in
// it, but its entries cannot be flushed to the disk, as on a folder whose read permission is gone. Root reads
// every folder, so the calling thread also gives up that right for the time being; only its own file calls see
// the folder as unreadable.

#include <linux/capability.h>

#include <filesystem>

namespace vuz::test {

class UnreadableFolder {
public:
    explicit UnreadableFolder(std::filesystem::path folder);
    ~UnreadableFolder();
    UnreadableFolder(const UnreadableFolder &) = delete;
    UnreadableFolder &operator=(const UnreadableFolder &) = delete;

private:
    std::filesystem::path folder_;
    std::filesystem::perms permissions_;
    __user_cap_data_struct capabilities_[_LINUX_CAPABILITY_U32S_3]{};
};

} // namespace vuz::test
