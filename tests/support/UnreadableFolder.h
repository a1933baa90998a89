#pragma once
// A folder that cannot be opened for reading while this lives: files can still be made, written and renamed in
// it, but its entries cannot be flushed to the disk, as on a folder whose read permission is gone. Only the
// calling thread's file calls see it so (see RestrictedFolder).

#include "support/RestrictedFolder.h"

namespace vuz::test {

class UnreadableFolder : public RestrictedFolder {
public:
    explicit UnreadableFolder(std::filesystem::path folder)
        : RestrictedFolder(std::move(folder),
                           std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec) {}
};

} // namespace vuz::test
