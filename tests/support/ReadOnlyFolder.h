#pragma once
// A folder whose entries cannot change while this lives: its files can be read and written in place, but no name
// in it can be made, renamed or removed, as on a folder whose write permission is gone. Only the calling thread's
// file calls see it so (see RestrictedFolder).

#include "support/RestrictedFolder.h"

namespace vuz::test {

class ReadOnlyFolder : public RestrictedFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder)
        : RestrictedFolder(std::move(folder), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec) {
    }
};

} // namespace vuz::test
