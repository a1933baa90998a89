#pragma once
// The rule for files that a file names from inside itself (a model's material library and textures, an atlas's
// or a font's pages, a skin's fonts, an effect's images): they are read only from the naming file's folder, so
// that a file cannot make the engine read any other file of the system.

#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

class FileHandle;

// The folder that the files a file names are read from: the file's parent, except for an absolute handle
// named by one component alone ("m.obj"), which lies in the current folder while its handle's parent is the
// root of the file system.
Ref<FileHandle> folderOf(const FileHandle &file);

// Whether the name stays in the folder: no absolute path, no way up with "..", no link in the folder that leads
// out of it, and no NUL byte (which would end the name where the system reads it).
bool staysInFolder(const FileHandle &folder, const std::string &name);

} // namespace vuz
