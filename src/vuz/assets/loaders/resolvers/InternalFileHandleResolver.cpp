/*
 * Passes each name to the file service in Vuz::files, which must be set by then.
 */
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"

namespace vuz {

Ref<FileHandle> InternalFileHandleResolver::resolve(const std::string &fileName) {
    return Vuz::files->internal(fileName);
}

} // namespace vuz
