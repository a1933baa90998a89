#pragma once
// The engine's reference to one file or directory: a stored path and its kind. Every operation resolves the
// path anew and opens and closes what it needs; the handle itself holds nothing open.
//
// Internal and Classpath handles are read-only; Internal and Local handles whose file is absent read the
// class-path resource of the same name instead. A platform that roots kinds in folders of its own derives
// from this class and overrides file(), child(), sibling() and parent() (using the protected path helpers).

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vuz/Files.h"
#include "vuz/files/File.h"
#include "vuz/utils/Object.h"

namespace vuz {

class BufferedReader;
class ByteBuffer;
class InputStream;
class OutputStream;
class Reader;
class Writer;

class FileHandle : public Object {
public:
    // How map() maps a file: read-only, shared read-write, or private (changes stay in memory).
    enum class MapMode { READ_ONLY, READ_WRITE, PRIVATE };
    // The limits of the engine's text readers (atlases, fonts, 2D and 3D particle effects, OBJ models and their
    // material libraries, G3D and other JSON documents, skins), which read through readString(), textReader()
    // and lineReader(): a file of more than maxBytes bytes, or a line of more than maxLineLength characters, is
    // refused at once with an error naming the limit, where a broken or hostile file would otherwise be read
    // for minutes into gigabytes. The defaults are 64 MiB and 1 Mi characters; an application that reads
    // larger text raises them before loading it, e.g. FileHandle::textLimits().maxBytes = int64_t(256) << 20.
    // Binary reads (read(), readBytes(), map()) do not apply them.
    struct TextLimits {
        static constexpr int64_t DEFAULT_MAX_BYTES = int64_t(64) << 20;
        static constexpr int32_t DEFAULT_MAX_LINE_LENGTH = 1 << 20;
        std::atomic<int64_t> maxBytes{DEFAULT_MAX_BYTES};
        std::atomic<int32_t> maxLineLength{DEFAULT_MAX_LINE_LENGTH};
    };

    // Construction: Absolute handles; other kinds come from a Files service or from child, sibling and parent.
    explicit FileHandle(const std::string &path);
    explicit FileHandle(const File &file);

    // Path queries; none touches the file system.
    // The stored path with every "\" turned into "/".
    virtual std::string path() const;
    virtual std::string name() const;
    // The text of name() after its last "."; "" without one.
    virtual std::string extension() const;
    virtual std::string nameWithoutExtension() const;
    // path() up to its last ".", wherever that stands.
    virtual std::string pathWithoutExtension() const;
    virtual Files::FileType type() const { return type_; }
    // The resolved path: External handles are rooted at the file service's external storage path.
    virtual File file() const;
    virtual Ref<FileHandle> child(const std::string &name) const;
    // "Cannot get the sibling of the root." for an empty stored path.
    virtual Ref<FileHandle> sibling(const std::string &name) const;
    virtual Ref<FileHandle> parent() const;

    // Reading. A null charset names the default text encoding, UTF-8.
    virtual Ref<InputStream> read() const;
    virtual Ref<InputStream> read(int32_t bufferSize) const;
    virtual Ref<Reader> reader() const;
    virtual Ref<Reader> reader(const std::optional<std::string> &charset) const;
    virtual Ref<Reader> reader(int32_t bufferSize) const;
    virtual Ref<Reader> reader(int32_t bufferSize, const std::optional<std::string> &charset) const;
    // The whole file as UTF-8 text, within the text limits.
    virtual std::string readString() const;
    virtual std::string readString(const std::optional<std::string> &charset) const;
    // A reader of the whole file as text, refusing (before opening, or once read so far) more bytes than the
    // text limits allow.
    Ref<Reader> textReader(const std::optional<std::string> &charset) const;
    // The file's bytes within the text limits, for readers that decode the text themselves.
    Ref<InputStream> readText() const;
    // A reader of the file line by line within the text limits: its readLine() refuses an overlong line.
    Ref<BufferedReader> lineReader(int32_t bufferSize, const std::optional<std::string> &charset = std::nullopt) const;
    // The whole file; one of 2 GiB or more, more than an array holds, is refused before it is read.
    virtual std::vector<int8_t> readBytes() const;
    // Reads up to size bytes into bytes from offset on; returns the count read. A range outside the array
    // raises an index error before the file is opened.
    virtual int32_t readBytes(std::span<int8_t> bytes, int32_t offset, int32_t size) const;
    virtual Ref<ByteBuffer> map() const;
    // The whole file mapped into memory, in native byte order. Read-only mappings are private copies, so a
    // stray write changes neither the file nor crashes.
    virtual Ref<ByteBuffer> map(MapMode mode) const;

    // Writing; the parent directories are created first. Classpath and Internal handles refuse.
    virtual Ref<OutputStream> write(bool append) const;
    virtual Ref<OutputStream> write(bool append, int32_t bufferSize) const;
    // Copies the whole input into the file; closes both.
    virtual void write(InputStream &input, bool append) const;
    virtual void write(const Ref<InputStream> &input, bool append) const { write(*input, append); }
    virtual Ref<Writer> writer(bool append) const;
    // An unknown charset fails before the file is opened, so an existing file is left as it is.
    virtual Ref<Writer> writer(bool append, const std::optional<std::string> &charset) const;
    virtual void writeString(const std::string &string, bool append) const;
    virtual void writeString(const std::string &string, bool append, const std::optional<std::string> &charset) const;
    virtual void writeBytes(std::span<const int8_t> bytes, bool append) const;
    // A range outside the array raises an index error before the file is opened.
    virtual void writeBytes(std::span<const int8_t> bytes, int32_t offset, int32_t length, bool append) const;

    // Listing: a child handle per entry of the resolved directory; empty when it is no directory.
    virtual std::vector<Ref<FileHandle>> list() const;
    virtual std::vector<Ref<FileHandle>> list(const FileFilter &filter) const;
    virtual std::vector<Ref<FileHandle>> list(const FilenameFilter &filter) const;
    virtual std::vector<Ref<FileHandle>> list(const std::string &suffix) const;

    // File system queries and changes.
    virtual bool isDirectory() const;
    virtual void mkdirs() const;
    virtual bool exists() const;
    virtual bool delete_() const;
    // Deletes the path and everything below it; whether the path itself was deleted.
    virtual bool deleteDirectory() const;
    virtual void emptyDirectory() const { emptyDirectory(false); }
    // Deletes everything inside the directory; with preserveTree the subdirectories stay, emptied.
    virtual void emptyDirectory(bool preserveTree) const;
    // A directory lands inside dest (dest/name); a file lands inside dest when dest is a directory, else at
    // dest. Copying a directory into itself or a file onto itself is refused.
    virtual void copyTo(const Ref<FileHandle> &dest) const;
    virtual void moveTo(const Ref<FileHandle> &dest) const;
    virtual int64_t length() const;
    virtual int64_t lastModified() const;

    // Object overrides: equal when the kinds and path() are.
    bool equals(const Object *other) const override;
    int32_t hashCode() const override;
    std::string toString() const override { return path(); }

    // Statics
    // The text limits of every handle; see TextLimits.
    static TextLimits &textLimits();
    // A new empty file or directory in the system's temporary folder whose name begins with prefix; Absolute.
    static Ref<FileHandle> tempFile(const std::string &prefix);
    static Ref<FileHandle> tempDirectory(const std::string &prefix);

protected:
    FileHandle() = default;
    FileHandle(const std::string &path, Files::FileType type);
    FileHandle(const File &file, Files::FileType type);

    // The stored paths of child(name), sibling(name) and parent(), for subclasses that make their own handles.
    File childFile(const std::string &name) const;
    File siblingFile(const std::string &name) const;
    File parentFile() const;
    // The class-path resource name of this handle: "/" + path().
    std::string resourceName() const;
    // The stored path and kind as messages write them: "path (Kind)".
    std::string describe() const;

    File file_;
    Files::FileType type_ = Files::FileType::Absolute;

private:
    // Lets make() reach the kind-taking constructor from the handle's own operations only.
    struct Key {
        explicit Key() = default;
    };

public:
    FileHandle(const File &file, Files::FileType type, Key) : FileHandle(file, type) {}

private:
    int32_t estimateLength() const;
    Ref<Reader> readerOf(const Ref<InputStream> &stream, const std::optional<std::string> &charset) const;
    // Raises the refusal of a Classpath or Internal handle: the message for its kind + the stored path.
    void refuseReadOnly(const char *classpathMessage, const char *internalMessage) const;
    static void emptyDirectory(const File &file, bool preserveTree);
    static bool deleteDirectory(const File &file);
    static void copyFile(const FileHandle &source, const FileHandle &dest);
    static void copyDirectory(const FileHandle &sourceDir, const FileHandle &destDir);
};

} // namespace vuz
