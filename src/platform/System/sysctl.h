#pragma once
// The kernel's named values, as far as the platform layer reads them: "hw.machine", the model identifier of
// the simulated device. Same contract as the BSD call: with no output buffer the size (terminating zero
// included) is stored in *oldlenp; otherwise up to *oldlenp bytes are copied. Returns 0, or -1 for an unknown
// name or a buffer too small.

#include <cstddef>

namespace platform {

int sysctlbyname(const char *name, void *oldp, size_t *oldlenp, const void *newp, size_t newlen);

} // namespace platform
