#pragma once
// The rule for files that a file names from inside itself (a model's material library and textures, an atlas's
// or a font's pages, a skin's fonts, an effect's images): they are read only from the naming file's folder, so
// that a file cannot make the engine read any other file of the system.

#include <string>

namespace vuz {

class FileHandle;

// Whether the name stays in the folder: no absolute path, no way up with "..", and no link in the folder that
// leads out of it.
bool staysInFolder(const FileHandle &folder, const std::string &name);

} // namespace vuz
