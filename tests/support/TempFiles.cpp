/*
 * Roots a file service in a temporary folder and swaps it in for Vuz::files and the class-path
 * root until it ends. Handles take on the root only when file() is asked for, and the handles
 * derived from them keep their type and service. Each handle refers back to the service without
 * owning it, so the service must outlive its handles.
 */
#include "support/TempFiles.h"

#include <fstream>
#include <stdexcept>

#include "vuz/Vuz.h"
#include "vuz/files/ClasspathResources.h"

namespace vuz::test {

TempFiles::Handle::Handle(const std::string &path, FileType type, const TempFiles &files)
    : FileHandle(path, type), files_(files) {}

TempFiles::Handle::Handle(const File &file, FileType type, const TempFiles &files)
    : FileHandle(file, type), files_(files) {}

File TempFiles::Handle::file() const {
    // An Internal path of "data/a.txt" becomes data/a.txt under the internal folder; types other
    // than Internal and Local are left to the base class.
    if (type_ == FileType::Internal) return File(File(files_.internal_.string()), file_.getPath());
    if (type_ == FileType::Local) return File(File(files_.local_.string()), file_.getPath());
    return FileHandle::file();
}

Ref<FileHandle> TempFiles::Handle::child(const std::string &name) const {
    return make<Handle>(childFile(name), type_, files_);
}

Ref<FileHandle> TempFiles::Handle::sibling(const std::string &name) const {
    return make<Handle>(siblingFile(name), type_, files_);
}

Ref<FileHandle> TempFiles::Handle::parent() const {
    return make<Handle>(parentFile(), type_, files_);
}

// dir_ is declared before the roots, so its folder exists when they are built from it, and it is
// removed only after the destructor's body has restored the previous service.
TempFiles::TempFiles()
    : internal_(dir_.path() / "internal"), local_(dir_.path() / "local"), external_(dir_.path() / "external"),
      classpath_(dir_.path() / "classpath"), absolute_(dir_.path() / "absolute"), previousFiles_(Vuz::files),
      previousResources_(ClasspathResources::getRoot()) {
    for (const auto &root : {internal_, local_, external_, classpath_, absolute_})
        std::filesystem::create_directories(root);
    Vuz::files = this;
    ClasspathResources::setRoot(classpath_.string());
}

TempFiles::~TempFiles() {
    Vuz::files = previousFiles_;
    ClasspathResources::setRoot(previousResources_);
}

Ref<FileHandle> TempFiles::getFileHandle(const std::string &path, FileType type) {
    return make<Handle>(path, type, *this);
}

void TempFiles::put(const std::filesystem::path &path, const std::string &content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    // Flushing here brings out a failed open or write as an error, which the stream's destructor
    // would swallow.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

} // namespace vuz::test
