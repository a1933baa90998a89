/*
 * Saves the folder's mode and the thread's capabilities, lowers the latter, then narrows the
 * folder; the destructor puts both back. Capabilities belong to a thread, so construction and
 * destruction must happen on the same one.
 */
#include "support/RestrictedFolder.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace vuz::test {

namespace {

__user_cap_header_struct threadHeader() {
    // A pid of 0 means the calling thread.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

} // namespace

RestrictedFolder::RestrictedFolder(std::filesystem::path folder, std::filesystem::perms permissions)
    : folder_(std::move(folder)), permissions_(std::filesystem::status(folder_).permissions()) {
    auto header = threadHeader();
    if (::syscall(SYS_capget, &header, capabilities_) != 0) throw std::runtime_error("capget failed");
    // The rights that pass over a folder's permissions: to read and search any folder, and to override any.
    auto lowered = header;
    __user_cap_data_struct without[_LINUX_CAPABILITY_U32S_3];
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; i++)
        without[i] = capabilities_[i];
    // Both rights have numbers below 32, so their bits lie in the first element. Only the
    // effective set is cleared: the permitted set still holds them, which lets the destructor
    // raise them again.
    without[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (::syscall(SYS_capset, &lowered, without) != 0) throw std::runtime_error("capset failed");
    std::filesystem::permissions(folder_, permissions);
}

RestrictedFolder::~RestrictedFolder() {
    std::error_code ignored;
    std::filesystem::permissions(folder_, permissions_, ignored);
    auto header = threadHeader();
    ::syscall(SYS_capset, &header, capabilities_);
}

} // namespace vuz::test
