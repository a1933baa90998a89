/*
 * Pairs a path with a file type and does all reading, writing and tree work through that pair. The
 * method file() turns it into the path on disk, putting External paths under the storage folder.
 * Reads start at read(), which turns to the packaged resources when an Internal or Local file is
 * missing, and text reads add a size limit in readText. Writes pass through write(append), which
 * refuses the read-only types and makes the parent folders. Copies and deletes of a tree treat the
 * symbolic links inside it as links.
 */
#include "vuz/files/FileHandle.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vuz/Vuz.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/utils/ArrayErrors.h"
#include "vuz/utils/BufferedInputStream.h"
#include "vuz/utils/BufferedOutputStream.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/FileInputStream.h"
#include "vuz/utils/FileOutputStream.h"
#include "vuz/utils/InputStreamReader.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/OutputStreamWriter.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

using Type = Files::FileType;

// Closes a stream when the scope ends, whatever happens, ignoring errors of the close.
class QuietClose {
public:
    explicit QuietClose(Closeable *closeable) : closeable_(closeable) {}
    ~QuietClose() { StreamUtils::closeQuietly(closeable_); }
    // A copy would close the same stream a second time.
    QuietClose(const QuietClose &) = delete;
    QuietClose &operator=(const QuietClose &) = delete;

private:
    // Not owned: the Ref that holds the stream must be declared before the guard, so that it is
    // destroyed after it.
    Closeable *closeable_;
};

// Counts the bytes of a text file as they are read and refuses more than the limit: a file may hold more than
// its stated length (a file still growing, a class-path resource).
class TextSizeLimit : public InputStream {
public:
    // The refusal is the whole message, made by the caller, who knows which file is being read.
    TextSizeLimit(Ref<InputStream> input, int64_t limit, std::string refusal)
        : input_(std::move(input)), limit_(limit), refusal_(std::move(refusal)) {}
    int32_t read(std::span<int8_t> buffer) override {
        int32_t n = readChecked(*input_, buffer);
        // A total equal to the limit passes. With a limit of 10 and reads of 6 bytes, the first is
        // let through and the second, making 12, throws. A result of 0 or less leaves the count
        // alone.
        if (n > 0 && (count_ += n) > limit_) throw IOException(refusal_);
        return n;
    }
    int32_t available() override { return input_->available(); }
    void close() override { input_->close(); }

private:
    Ref<InputStream> input_;
    int64_t limit_;
    int64_t count_ = 0;
    std::string refusal_;
};

// Refuses offset and count outside an array before any file is opened for it.
void checkRange(size_t length, int32_t offset, int32_t count) {
    // Offsets and counts have 32 bits, so the length is capped to match. The sum below is made in
    // 64 bits: offset 2147483647 with count 1 is refused instead of wrapping to a negative number.
    int64_t size = static_cast<int64_t>(std::min<size_t>(length, INT32_MAX));
    if (offset < 0 || count < 0 || static_cast<int64_t>(offset) + count > size)
        ArrayErrors::rangeOutOfBounds(offset, count, static_cast<int32_t>(size));
}

// Reads errno, so it must be called straight after the failing system call, before another call
// can change it.
IOException systemError(const std::string &path) {
    return IOException(path + " (" + std::strerror(errno) + ")");
}

// Handed to Buffer::Memory by map, together with the size given to mmap, because munmap needs both
// address and length.
void unmap(uint8_t *bytes, int64_t size) {
    ::munmap(bytes, static_cast<size_t>(size));
}

// The absolute path with links resolved as far as the path exists, for telling whether one path lies in another.
std::filesystem::path canonicalOf(const File &file) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(std::filesystem::absolute(file.getPath()), error);
    // When resolving fails, the path is only tidied as text, so "/a/../b" becomes "/b" and links
    // in it stay as they are.
    return error ? std::filesystem::absolute(file.getPath()).lexically_normal() : path;
}

// Compares whole components: "/a/b/c" and "/a/b" itself lie within "/a/b", but "/a/bc" does not.
// Both paths should come from canonicalOf, or two spellings of one folder would not match.
bool isWithin(const std::filesystem::path &inner, const std::filesystem::path &outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// A directory itself, not a link to one: emptying a tree removes links rather than what they point to.
bool isRealDirectory(const File &file) {
    struct stat info;
    return ::lstat(file.getPath().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies a symbolic link as a link to the same target, replacing a file or link of that name; false when the
// source is no link.
bool copyLink(const File &source, const File &dest) {
    std::error_code error;
    // A failed look counts as no link, so copyDirectory goes on to treat the entry as a file or
    // directory.
    if (!std::filesystem::is_symlink(source.getPath(), error)) return false;
    // The target is taken as written, so a relative link is resolved from its new place after the
    // copy.
    std::filesystem::path target = std::filesystem::read_symlink(source.getPath(), error);
    // Creating a link fails when the name is taken, so an old file or link goes first. A real
    // directory is left alone, and the creation below then reports the error.
    if (!error && !isRealDirectory(dest)) std::filesystem::remove(dest.getPath(), error);
    if (!error) std::filesystem::create_symlink(target, dest.getPath(), error);
    if (error)
        throw VuzRuntimeException("Error copying source link: " + source.getPath() +
                                      "\nTo destination: " + dest.getPath(),
                                  std::make_exception_ptr(IOException(error.message())));
    return true;
}

} // namespace

// A path given without a type is Absolute, which file() uses as it stands, even when it has no
// leading "/".
FileHandle::FileHandle(const std::string &path) : file_(path), type_(Type::Absolute) {}

FileHandle::FileHandle(const File &file) : file_(file), type_(Type::Absolute) {}

FileHandle::FileHandle(const std::string &path, Files::FileType type) : file_(path), type_(type) {}

FileHandle::FileHandle(const File &file, Files::FileType type) : file_(file), type_(type) {}

// Path queries

std::string FileHandle::path() const {
    std::string path = file_.getPath();
    // Since equals, hashCode and resourceName build on this form, handles of one type for "a\b"
    // and "a/b" are equal.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string FileHandle::name() const {
    return file_.getName();
}

std::string FileHandle::extension() const {
    std::string name = this->name();
    // The last dot decides: "a.tar.gz" gives "gz", ".profile" gives "profile", and a name that
    // ends in a dot gives an empty extension.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string FileHandle::nameWithoutExtension() const {
    std::string name = this->name();
    // The counterpart of extension: "a.tar.gz" gives "a.tar", and ".profile" leaves nothing.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileHandle::pathWithoutExtension() const {
    std::string path = this->path();
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

File FileHandle::file() const {
    if (type_ != Type::External) return file_;
    // Looked up at each call, so an External handle can be made before the file service is set,
    // but not resolved.
    if (!Vuz::files) throw StateException("External files need the file service in Vuz::files.");
    // The stored path always goes below the storage folder: with "/store" as that folder, both "x"
    // and "/x" give "/store/x".
    return File(File(Vuz::files->getExternalStoragePath()), file_.getPath());
}

File FileHandle::childFile(const std::string &name) const {
    return File(file_, name);
}

File FileHandle::siblingFile(const std::string &name) const {
    // An empty path has no last component that another name could replace.
    if (file_.getPath().empty()) throw VuzRuntimeException("Cannot get the sibling of the root.");
    std::optional<std::string> parent = file_.getParent();
    return parent ? File(File(*parent), name) : File(name);
}

File FileHandle::parentFile() const {
    std::optional<std::string> parent = file_.getParent();
    // A path without a "/", such as "a", has the parent "", or "/" for an Absolute handle. Going
    // up ends at a handle that is its own parent instead of failing.
    if (parent) return File(*parent);
    return File(type_ == Type::Absolute ? "/" : "");
}

Ref<FileHandle> FileHandle::child(const std::string &name) const {
    // Built from the stored path with the same type, so that file() resolves it once. Starting
    // from the resolved path would put the storage folder in front of an External child twice.
    return make<FileHandle>(childFile(name), type_, Key());
}

Ref<FileHandle> FileHandle::sibling(const std::string &name) const {
    return make<FileHandle>(siblingFile(name), type_, Key());
}

Ref<FileHandle> FileHandle::parent() const {
    return make<FileHandle>(parentFile(), type_, Key());
}

std::string FileHandle::resourceName() const {
    // ClasspathResources wants an absolute name, so "img/a.png" is asked for as "/img/a.png". A
    // path that already starts with "/" gets an empty component, which names no resource.
    return "/" + path();
}

std::string FileHandle::describe() const {
    return file_.getPath() + " (" + std::string(Files::nameOf(type_)) + ")";
}

// Reading

Ref<InputStream> FileHandle::read() const {
    File resolved = file();
    if (type_ != Type::Classpath) {
        // Opening tells whether the file is there, what it is and how long, without another look.
        Ref<FileInputStream> stream;
        try {
            stream = make<FileInputStream>(resolved.getPath());
        } catch (...) {
            // A missing Internal or Local file is the one failure that does not throw here: the
            // stream stays null and the packaged resources are tried below. A file that is there
            // but cannot be opened does throw, so a resource of the same name does not hide the
            // trouble.
            bool missing = (type_ == Type::Internal || type_ == Type::Local) && !resolved.exists();
            if (!missing && resolved.isDirectory())
                throw VuzRuntimeException("Cannot open a stream to a directory: " + describe(),
                                          std::current_exception());
            if (!missing) throw VuzRuntimeException("Error reading file: " + describe(), std::current_exception());
        }
        if (stream) {
            // A device or a pipe never ends, so every reader refuses it before reading (opening it did not wait).
            if (!stream->isRegularFile()) {
                stream->close();
                throw VuzRuntimeException("Not a regular file: " + describe());
            }
            return stream;
        }
    }
    // Reached at once by Classpath handles, and by Internal and Local ones whose file is missing.
    Ref<InputStream> resource = ClasspathResources::open(resourceName());
    if (!resource) throw VuzRuntimeException("File not found: " + describe());
    return resource;
}

Ref<InputStream> FileHandle::read(int32_t bufferSize) const {
    return make<BufferedInputStream>(read(), bufferSize);
}

Ref<Reader> FileHandle::reader() const {
    return reader(std::nullopt);
}

Ref<Reader> FileHandle::reader(const std::optional<std::string> &charset) const {
    // Goes straight to read(), so the text limits do not apply; textReader is the limited
    // counterpart.
    return readerOf(read(), charset);
}

Ref<Reader> FileHandle::readerOf(const Ref<InputStream> &stream, const std::optional<std::string> &charset) const {
    try {
        return make<InputStreamReader>(stream, charset);
    } catch (const IOException &) {
        // After a failure here no caller gets a reader through which to close the stream, so it is
        // closed before the exception leaves.
        StreamUtils::closeQuietly(stream.get());
        throw VuzRuntimeException("Error reading file: " + toString(), std::current_exception());
    }
}

Ref<Reader> FileHandle::reader(int32_t bufferSize) const {
    return make<BufferedReader>(reader(), bufferSize);
}

Ref<Reader> FileHandle::reader(int32_t bufferSize, const std::optional<std::string> &charset) const {
    return make<BufferedReader>(reader(charset), bufferSize);
}

int32_t FileHandle::estimateLength() const {
    int64_t length = this->length();
    // Only a first size for the buffer: a length of 0 gives 512 and a huge one is cut to
    // INT32_MAX, so the code that uses it must cope with more bytes than this.
    return length > 0 ? static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX)) : 512;
}

Ref<InputStream> FileHandle::readText() const {
    const int64_t limit = textLimits().maxBytes;
    const std::string refusal =
        "Text file larger than the limit of " + toText(limit) + " bytes (FileHandle::textLimits): " + describe();
    // A file known to be too long is refused before a byte of it is read; a file opened here knows its length
    // from the look that opened it.
    Ref<InputStream> stream = read();
    auto *opened = dynamic_cast<FileInputStream *>(stream.get());
    // When the open stream cannot tell its length, length() is asked instead. A file of exactly
    // the limit is let through, here as in TextSizeLimit.
    if ((opened && opened->length() >= 0 ? opened->length() : length()) > limit) {
        StreamUtils::closeQuietly(stream.get());
        throw VuzRuntimeException(refusal);
    }
    return make<TextSizeLimit>(std::move(stream), limit, refusal);
}

Ref<Reader> FileHandle::textReader(const std::optional<std::string> &charset) const {
    return readerOf(readText(), charset);
}

Ref<BufferedReader> FileHandle::lineReader(int32_t bufferSize, const std::optional<std::string> &charset) const {
    // Checked before the file is opened.
    StreamUtils::checkBufferSize(bufferSize);
    auto reader = make<BufferedReader>(textReader(charset), bufferSize);
    // The byte limit covers the whole text, and this one bounds a single line.
    reader->setMaxLineLength(textLimits().maxLineLength);
    return reader;
}

std::string FileHandle::readString() const {
    return readString(std::nullopt);
}

std::string FileHandle::readString(const std::optional<std::string> &charset) const {
    int32_t estimate = estimateLength();
    Ref<InputStream> stream = readText();
    QuietClose closing(stream.get());
    try {
        // A refusal by TextSizeLimit arrives as an IOException too, so it is wrapped below and its
        // message becomes the cause.
        return StreamUtils::copyStreamToString(*stream, estimate, charset);
    } catch (const IOException &) {
        throw VuzRuntimeException("Error reading layout file: " + toString(), std::current_exception());
    } catch (const std::bad_alloc &) {
        throw VuzRuntimeException("Out of memory reading file: " + describe());
    }
}

// Bytes are not held to the text limits, only to what an int32_t can count.
std::vector<int8_t> FileHandle::readBytes() const {
    // An array holds less than 2 GiB: a longer file would be read for nothing.
    if (int64_t length = this->length(); length > INT32_MAX)
        throw VuzRuntimeException("File too large to read whole (" + toText(length) + " bytes): " + describe());
    Ref<InputStream> stream = read();
    QuietClose closing(stream.get());
    try {
        return StreamUtils::copyStreamToByteArray(*stream, estimateLength());
    } catch (const IOException &) {
        throw VuzRuntimeException("Error reading file: " + toString(), std::current_exception());
    } catch (const std::bad_alloc &) {
        throw VuzRuntimeException("Out of memory reading file: " + describe());
    }
}

int32_t FileHandle::readBytes(std::span<int8_t> bytes, int32_t offset, int32_t size) const {
    checkRange(bytes.size(), offset, size);
    Ref<InputStream> stream = read();
    QuietClose closing(stream.get());
    int32_t position = 0;
    try {
        while (true) {
            // One read may bring fewer bytes than asked, so reading goes on from position until a
            // read brings none. With size 10 and a file of 7 bytes the result is 7, and the last 3
            // bytes of the range are not filled.
            int32_t count = readChecked(
                *stream, bytes.subspan(static_cast<size_t>(offset + position), static_cast<size_t>(size - position)));
            if (count <= 0) break;
            position += count;
        }
    } catch (const IOException &) {
        throw VuzRuntimeException("Error reading file: " + toString(), std::current_exception());
    }
    return position;
}

Ref<ByteBuffer> FileHandle::map() const {
    return map(MapMode::READ_ONLY);
}

Ref<ByteBuffer> FileHandle::map(MapMode mode) const {
    // Mapping needs a file on disk: unlike read(), this does not turn to the packaged resources
    // when an Internal file is missing.
    if (type_ == Type::Classpath) throw VuzRuntimeException("Cannot map a classpath file: " + toString());
    std::string path = file().getPath();
    // A mode other than READ_ONLY also creates a missing file, with rights 0666 less those the
    // process's umask takes away.
    int fd = ::open(path.c_str(), mode == MapMode::READ_ONLY ? O_RDONLY : O_RDWR | O_CREAT, 0666);
    try {
        if (fd < 0) throw systemError(path);
        struct stat info;
        if (::fstat(fd, &info) != 0) throw systemError(path);
        // The system lets a directory be opened for reading, so it is refused here with the usual
        // message for one.
        if (S_ISDIR(info.st_mode)) throw IOException(path + " (" + std::strerror(EISDIR) + ")");
        // Buffer sizes are int32_t, so the cast below would cut off a larger size.
        if (info.st_size > INT32_MAX)
            throw IOException(path + " (too large to map: " + toText(int64_t(info.st_size)) + " bytes)");
        int32_t size = static_cast<int32_t>(info.st_size);
        std::shared_ptr<Buffer::Memory> memory;
        // An mmap of length 0 fails, so an empty file is handled apart.
        if (size == 0) {
            // Nothing to map: an empty block stands in.
            memory = std::make_shared<Buffer::Memory>(0, true);
        } else {
            // Only READ_WRITE carries changes back to the file. In the other modes the buffer can
            // be written as well, but the changes stay in memory. The private mapping is also what
            // allows PROT_WRITE on a descriptor opened read-only, which a shared one would refuse.
            int flags = mode == MapMode::READ_WRITE ? MAP_SHARED : MAP_PRIVATE;
            void *at = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, flags, fd, 0);
            if (at == MAP_FAILED) throw systemError(path);
            memory = std::make_shared<Buffer::Memory>(static_cast<uint8_t *>(at), size, unmap);
        }
        ::close(fd);
        // The mapping stays valid after its descriptor is closed, and the buffer holds on to it
        // through the shared memory.
        Ref<ByteBuffer> buffer = make<ByteBuffer>(memory, size, Buffer::nativeOrder());
        return buffer;
    } catch (...) {
        if (fd >= 0) ::close(fd);
        throw VuzRuntimeException("Error memory mapping file: " + toString() + " (" +
                                      std::string(Files::nameOf(type_)) + ")",
                                  std::current_exception());
    }
}

// Writing

void FileHandle::refuseReadOnly(const char *classpathMessage, const char *internalMessage) const {
    // Each caller brings its own wording and calls this before it touches the disk. Absolute,
    // External and Local handles pass.
    if (type_ == Type::Classpath) throw VuzRuntimeException(classpathMessage + file_.getPath());
    if (type_ == Type::Internal) throw VuzRuntimeException(internalMessage + file_.getPath());
}

Ref<OutputStream> FileHandle::write(bool append) const {
    refuseReadOnly("Cannot write to a classpath file: ", "Cannot write to an internal file: ");
    // The outcome is not looked at here: if the folder could not be made, opening the file below
    // fails and is reported.
    parent()->mkdirs();
    File resolved = file();
    try {
        return make<FileOutputStream>(resolved.getPath(), append);
    } catch (...) {
        // Asked only after a failure, to tell a directory from other causes in the message.
        if (resolved.isDirectory())
            throw VuzRuntimeException("Cannot open a stream to a directory: " + describe(), std::current_exception());
        throw VuzRuntimeException("Error writing file: " + describe(), std::current_exception());
    }
}

Ref<OutputStream> FileHandle::write(bool append, int32_t bufferSize) const {
    // Checked first: a refused size must not leave the file emptied.
    StreamUtils::checkBufferSize(bufferSize);
    return make<BufferedOutputStream>(write(append), bufferSize);
}

void FileHandle::write(InputStream &input, bool append) const {
    // The input is closed even when the output cannot be opened, so the caller must not read from
    // it afterwards.
    QuietClose closingInput(&input);
    Ref<OutputStream> output;
    try {
        output = write(append);
        StreamUtils::copyStream(input, *output);
        // The last bytes reach the file only when the close succeeds, so its failure is the caller's to see.
        std::exchange(output, nullptr)->close();
    } catch (...) {
        // The output is null here when opening it failed or when its own close threw, so it is not
        // closed twice.
        StreamUtils::closeQuietly(output.get());
        throw VuzRuntimeException("Error stream writing to file: " + describe(), std::current_exception());
    }
}

Ref<Writer> FileHandle::writer(bool append) const {
    return writer(append, std::nullopt);
}

Ref<Writer> FileHandle::writer(bool append, const std::optional<std::string> &charset) const {
    // Also done inside write(append), but asked first here so that a read-only handle is refused
    // before its charset is looked at.
    refuseReadOnly("Cannot write to a classpath file: ", "Cannot write to an internal file: ");
    // Before the file is opened, which would empty it.
    try {
        OutputStreamWriter::checkCharset(charset);
    } catch (const IOException &) {
        throw VuzRuntimeException("Error writing file: " + describe(), std::current_exception());
    }
    return make<OutputStreamWriter>(write(append), charset);
}

void FileHandle::writeString(const std::string &string, bool append) const {
    writeString(string, append, std::nullopt);
}

void FileHandle::writeString(const std::string &string, bool append, const std::optional<std::string> &charset) const {
    Ref<Writer> writer;
    try {
        writer = this->writer(append, charset);
        writer->write(std::string_view(string));
        // Closing writes out what is still buffered, so a failure must reach the caller. Taking
        // the writer out of the variable first keeps the handler from closing it again.
        std::exchange(writer, nullptr)->close();
    } catch (...) {
        StreamUtils::closeQuietly(writer.get());
        throw VuzRuntimeException("Error writing file: " + describe(), std::current_exception());
    }
}

void FileHandle::writeBytes(std::span<const int8_t> bytes, bool append) const {
    writeBytes(bytes, 0, static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX)), append);
}

void FileHandle::writeBytes(std::span<const int8_t> bytes, int32_t offset, int32_t length, bool append) const {
    // Checked before write opens the file: without append, opening would empty it although the
    // range is then refused.
    checkRange(bytes.size(), offset, length);
    // Stays outside the try because write(append) already throws an exception that describes the
    // file.
    Ref<OutputStream> output = write(append);
    try {
        output->write(bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(length)));
        std::exchange(output, nullptr)->close();
    } catch (const IOException &) {
        StreamUtils::closeQuietly(output.get());
        throw VuzRuntimeException("Error writing file: " + describe(), std::current_exception());
    }
}

// Listing

namespace {

// Reads the names from resolved, the folder on disk, but makes the children from dir, so they keep
// its type and its unresolved path. A folder that is missing or cannot be listed gives an empty
// result, not an error.
template <class Keep> std::vector<Ref<FileHandle>> listKept(const FileHandle &dir, const File &resolved, Keep keep) {
    std::vector<Ref<FileHandle>> handles;
    std::optional<std::vector<std::string>> names = resolved.list();
    if (!names) return handles;
    for (const std::string &name : *names) {
        Ref<FileHandle> child = dir.child(name);
        if (keep(name, child)) handles.push_back(std::move(child));
    }
    handles.shrink_to_fit();
    return handles;
}

} // namespace

std::vector<Ref<FileHandle>> FileHandle::list() const {
    // The std::string selects the suffix overload, where a suffix of length 0 matches every name.
    return list(std::string());
}

std::vector<Ref<FileHandle>> FileHandle::list(const FileFilter &filter) const {
    if (type_ == Type::Classpath) throw VuzRuntimeException("Cannot list a classpath directory: " + file_.getPath());
    return listKept(*this, file(),
                    [&](const std::string &, const Ref<FileHandle> &child) { return filter(child->file()); });
}

std::vector<Ref<FileHandle>> FileHandle::list(const FilenameFilter &filter) const {
    if (type_ == Type::Classpath) throw VuzRuntimeException("Cannot list a classpath directory: " + file_.getPath());
    File dir = file();
    // The filter gets the folder on disk and the bare entry name, which it has to join if it wants
    // to query the file.
    return listKept(*this, dir, [&](const std::string &name, const Ref<FileHandle> &) { return filter(dir, name); });
}

std::vector<Ref<FileHandle>> FileHandle::list(const std::string &suffix) const {
    if (type_ == Type::Classpath) throw VuzRuntimeException("Cannot list a classpath directory: " + file_.getPath());
    return listKept(*this, file(), [&](const std::string &name, const Ref<FileHandle> &) {
        // The size test must come first: with the name "a" and the suffix ".png" the unsigned
        // subtraction would wrap.
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

// File system queries and changes

bool FileHandle::isDirectory() const {
    // A classpath handle is never a directory, so copyTo treats it as a single file.
    return type_ != Type::Classpath && file().isDirectory();
}

void FileHandle::mkdirs() const {
    refuseReadOnly("Cannot mkdirs with a classpath file: ", "Cannot mkdirs with an internal file: ");
    // The result is dropped because File::mkdirs also gives false for a folder that already
    // exists. A caller who needs to know looks with isDirectory afterwards, as copyTo does.
    file().mkdirs();
}

bool FileHandle::exists() const {
    switch (type_) {
    case Type::Internal:
        // Looks in the same two places as read(), disk first.
        return file().exists() || ClasspathResources::exists(resourceName());
    case Type::Classpath:
        return ClasspathResources::exists(resourceName());
    default:
        return file().exists();
    }
}

bool FileHandle::delete_() const {
    refuseReadOnly("Cannot delete a classpath file: ", "Cannot delete an internal file: ");
    return file().delete_();
}

bool FileHandle::deleteDirectory() const {
    refuseReadOnly("Cannot delete a classpath file: ", "Cannot delete an internal file: ");
    return deleteDirectory(file());
}

void FileHandle::emptyDirectory(bool preserveTree) const {
    refuseReadOnly("Cannot delete a classpath file: ", "Cannot delete an internal file: ");
    emptyDirectory(file(), preserveTree);
}

void FileHandle::emptyDirectory(const File &file, bool preserveTree) {
    if (!file.exists()) return;
    std::optional<std::vector<std::string>> names = file.list();
    if (!names) return;
    for (const std::string &name : *names) {
        File entry(file, name);
        // Files and links are removed by name alone, so what a link points to keeps its contents.
        if (!isRealDirectory(entry)) {
            entry.delete_();
        } else if (preserveTree) {
            // Keeps the folders and removes only what lies in them: emptying "a" with "a/b/c.txt"
            // in it leaves "a/b".
            emptyDirectory(entry, true);
        } else {
            deleteDirectory(entry);
        }
    }
}

bool FileHandle::deleteDirectory(const File &file) {
    // The system removes a directory only when it is empty. An entry that could not be deleted
    // therefore makes the last delete fail, and the result is false. For a plain file the listing
    // fails, nothing is emptied, and the file itself is deleted.
    emptyDirectory(file, false);
    return file.delete_();
}

void FileHandle::copyTo(const Ref<FileHandle> &dest) const {
    if (!isDirectory()) {
        // A file copied to an existing directory goes into it under its own name; otherwise dest
        // names the new file.
        copyFile(*this, dest->isDirectory() ? *dest->child(name()) : *dest);
        return;
    }
    // A directory always lands inside dest under its own name: copying "a/src" to "b" fills
    // "b/src", whether or not "b" exists yet.
    Ref<FileHandle> target = dest->child(name());
    // Copying a directory into its own tree would copy its own copy again without end.
    if (isWithin(canonicalOf(target->file()), canonicalOf(file())))
        throw VuzRuntimeException("Cannot copy a directory into itself: " + describe() +
                                  "\nTo destination: " + target->describe());
    // Nothing has been made on disk up to here, so a copy refused above leaves no empty folders
    // behind.
    if (dest->exists()) {
        if (!dest->isDirectory())
            throw VuzRuntimeException("Destination exists but is not a directory: " + dest->toString());
    } else {
        dest->mkdirs();
        if (!dest->isDirectory())
            throw VuzRuntimeException("Destination directory cannot be created: " + dest->toString());
    }
    copyDirectory(*this, *target);
}

void FileHandle::copyFile(const FileHandle &source, const FileHandle &dest) {
    try {
        // Opening the destination empties it, and with it the source when both are one file.
        std::error_code error;
        // Compares the files behind the paths, so two names or a link for one file are caught too.
        // A destination that does not exist yet gives false, and the copy goes on.
        if (std::filesystem::equivalent(source.file().getPath(), dest.file().getPath(), error))
            throw IOException("Source and destination are the same file.");
        // The source is opened before write starts, so one that cannot be opened leaves the
        // destination as it was.
        dest.write(source.read(), false);
    } catch (...) {
        throw VuzRuntimeException("Error copying source file: " + source.describe() +
                                      "\nTo destination: " + dest.describe(),
                                  std::current_exception());
    }
}

void FileHandle::copyDirectory(const FileHandle &sourceDir, const FileHandle &destDir) {
    // The folder may exist already: files of the same name are overwritten and other entries stay,
    // so the trees are merged.
    destDir.mkdirs();
    for (const Ref<FileHandle> &entry : sourceDir.list()) {
        Ref<FileHandle> target = destDir.child(entry->name());
        // A link is copied as a link, as deleting leaves what it points to alone: followed, a link to the folder
        // itself or one above it would copy without end.
        if (copyLink(entry->file(), target->file())) continue;
        if (entry->isDirectory())
            copyDirectory(*entry, *target);
        else
            copyFile(*entry, *target);
    }
}

void FileHandle::moveTo(const Ref<FileHandle> &dest) const {
    switch (type_) {
    case Type::Classpath:
        throw VuzRuntimeException("Cannot move a classpath file: " + file_.getPath());
    case Type::Internal:
        throw VuzRuntimeException("Cannot move an internal file: " + file_.getPath());
    case Type::Absolute:
    case Type::External:
        // A rename can fail, for instance between two file systems, and the move then goes on as a
        // copy and a delete. Local handles take that way from the start.
        if (file().renameTo(dest->file())) return;
        break;
    case Type::Local:
        break;
    }
    // Copied before anything is deleted, so a copy that throws leaves the source in place.
    copyTo(dest);
    delete_();
    // The delete above removes a file, a link or an empty directory; a directory that still has
    // entries survives it and is removed here as a tree.
    if (exists() && isDirectory()) deleteDirectory();
}

int64_t FileHandle::length() const {
    // A packaged resource is measured by what its stream says is available. When there is no such
    // resource read() throws, whereas a missing file of another type gives 0.
    if (type_ == Type::Classpath || (type_ == Type::Internal && !file_.exists())) {
        Ref<InputStream> stream = read();
        QuietClose closing(stream.get());
        try {
            return stream->available();
        } catch (...) {
            return 0;
        }
    }
    return file().length();
}

int64_t FileHandle::lastModified() const {
    // Only the disk is asked, so an Internal file found just among the packaged resources gives 0.
    return file().lastModified();
}

// Object overrides

bool FileHandle::equals(const Object *other) const {
    auto *handle = dynamic_cast<const FileHandle *>(other);
    // The type counts as well as the path: an Internal "a" and a Local "a" differ even when both
    // lead to one file. A null or an object of another class gives false.
    return handle && type_ == handle->type_ && path() == handle->path();
}

int32_t FileHandle::hashCode() const {
    // Uses the same type and path() as equals, so equal handles hash alike. Plain signed
    // arithmetic could overflow here, which C++ leaves undefined.
    int32_t hash = wrapMul(37 + static_cast<int32_t>(type_), 67);
    return wrapAdd(hash, stringHash(path()));
}

// Statics

FileHandle::TextLimits &FileHandle::textLimits() {
    // One object for the whole process: a change made through the reference applies to each text
    // read that starts later. Nothing guards it, so set it before other threads read text.
    static TextLimits limits;
    return limits;
}

Ref<FileHandle> FileHandle::tempFile(const std::string &prefix) {
    try {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        // Creates the file and writes the unique name over the X's in place, which is why pattern
        // must be writable. Only the name is kept, and deleting the file is left to the caller.
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) throw systemError(pattern);
        ::close(fd);
        return make<FileHandle>(File(pattern));
    } catch (...) {
        throw VuzRuntimeException("Unable to create temp file.", std::current_exception());
    }
}

Ref<FileHandle> FileHandle::tempDirectory(const std::string &prefix) {
    try {
        // Made in one step: a name reserved as a file and then remade as a directory could be taken between.
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        // Also fills in the name in place, and gives null on failure with the reason in errno.
        if (!::mkdtemp(pattern.data())) throw systemError(pattern);
        return make<FileHandle>(File(pattern));
    } catch (...) {
        throw VuzRuntimeException("Unable to create temp file.", std::current_exception());
    }
}

} // namespace vuz
