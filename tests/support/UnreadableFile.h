#pragma once
// A file that cannot be opened while this lives (mode 000), as a store owned by another user: the calling
// thread gives up root's rights over permissions for the time being, so only its own file calls see it so (see
// RestrictedFolder, whose narrowing works on a file as on a folder).

#include "support/RestrictedFolder.h"

namespace vuz::test {

class UnreadableFile : public RestrictedFolder {
public:
    explicit UnreadableFile(std::filesystem::path file)
        : RestrictedFolder(std::move(file), std::filesystem::perms::none) {}
};

} // namespace vuz::test
