/*
 * Exercises FileHandle on real files in temporary folders, with a separate root for the Internal,
 * Local, External, Absolute and Classpath kinds. TempFiles supplies both the roots and the
 * handles. Tests usually prepare files with put or std::filesystem, act through a handle, and then
 * look at the disk with slurp, so that a mistake in writing cannot be hidden by the same mistake
 * in reading. Failures are compared by message: errorMessageOf gives the outer one and
 * causeMessageOf the one it wraps. Several tests need a Unix system, since they use pipes, inodes,
 * symbolic links and the devices /dev/null and /dev/full.
 */
#include "vuz/files/FileHandle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/CountingFile.h"
#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/InputStream.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/OutputStream.h"
#include "vuz/utils/Reader.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/Writer.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using test::causeMessageOf;
using test::errorMessageOf;
using test::TempFiles;
using FileType = Files::FileType;

// Reads through std::ifstream, independent of FileHandle, and in binary so that no byte is
// translated. A missing file gives an empty string just as an empty file does, so a test that
// cares about the difference must also check fs::exists.
std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bytes from 0x80 up turn negative here, 0xC3 into -61 for instance; textOf turns them back into
// the same characters, so comparing the two as text loses nothing.
std::vector<int8_t> bytesOf(std::string_view text) {
    return std::vector<int8_t>(text.begin(), text.end());
}

std::string textOf(const std::vector<int8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The three-character buffer forces many reads, so the text has to join up across their borders.
// UTF-16 units are collected first and converted once at the end; converting piece by piece would
// break a surrogate pair that falls into two reads.
std::string readAll(Reader &reader) {
    std::u16string text;
    char16_t buffer[3];
    int32_t n;
    while ((n = reader.read(buffer)) != -1)
        text.append(buffer, static_cast<size_t>(n));
    reader.close();
    return toUtf8(text);
}

std::string readAll(InputStream &input) {
    std::vector<int8_t> bytes = StreamUtils::copyStreamToByteArray(input);
    input.close();
    return textOf(bytes);
}

// Sorted because the order in which a folder lists its entries is not fixed; the expected lists in
// the tests are therefore written in sorted order too.
std::vector<std::string> namesOf(const std::vector<Ref<FileHandle>> &handles) {
    std::vector<std::string> names;
    for (const auto &handle : handles)
        names.push_back(handle->name());
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for each test, so every test here starts with its own TempFiles
// and cannot see files of another.
class FileHandleTest : public ::testing::Test {
protected:
    TempFiles files;
    // Absolute handles take a full path, so this puts the test's folder in front of the relative
    // name.
    Ref<FileHandle> absolute(const std::string &relative) {
        return files.absolute((files.absoluteRoot() / relative).string());
    }
};

// Path rules

TEST(FileHandlePathTest, PathQueriesFollowTheRules) {
    TempFiles files;
    struct Case {
        // The stored text is what the handle is made from, and the fields after it are the answers
        // expected from the queries of the same name. For child the argument is "x", and for
        // sibling it is "ui.png".
        FileType type;
        std::string stored, path, name, extension, nameWithoutExtension, pathWithoutExtension, parent, child, sibling;
    };
    // Not a path but a marker: a row that carries it expects sibling to raise, and the loop below
    // picks its check by comparing with it.
    const std::string rootSibling = "(raises)";
    // Extensions are cut at the last dot, but over different text: for "dir.old/readme" the name
    // has no dot and so no extension, while pathWithoutExtension searches the whole path and
    // leaves "dir". Backslashes become slashes in the path only, so "a\b.c" has the path "a/b.c"
    // but keeps its full name. Doubled and trailing slashes vanish, "data//x/" becoming "data/x".
    // A single name has the parent "/" when Absolute and "" for the Internal and Local rows.
    Case cases[] = {
        {FileType::Internal, "data/ui.atlas", "data/ui.atlas", "ui.atlas", "atlas", "ui", "data/ui", "data",
         "data/ui.atlas/x", "data/ui.png"},
        {FileType::Internal, "README", "README", "README", "", "README", "README", "", "README/x", "ui.png"},
        {FileType::Local, "archive.tar.gz", "archive.tar.gz", "archive.tar.gz", "gz", "archive.tar", "archive.tar", "",
         "archive.tar.gz/x", "ui.png"},
        {FileType::Absolute, "dir.old/readme", "dir.old/readme", "readme", "", "readme", "dir", "dir.old",
         "dir.old/readme/x", "dir.old/ui.png"},
        {FileType::Absolute, "file.txt", "file.txt", "file.txt", "txt", "file", "file", "/", "file.txt/x", "ui.png"},
        {FileType::Absolute, "/top", "/top", "top", "", "top", "/top", "/", "/top/x", "/ui.png"},
        {FileType::Absolute, "data//x/", "data/x", "x", "", "x", "data/x", "data", "data/x/x", "data/ui.png"},
        {FileType::Absolute, "a\\b.c", "a/b.c", "a\\b.c", "c", "a\\b", "a/b", "/", "a/b.c/x", "ui.png"},
        {FileType::External, "", "", "", "", "", "", "", "x", rootSibling},
        {FileType::Internal, "", "", "", "", "", "", "", "x", rootSibling},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(Files::nameOf(c.type)) + " " + c.stored);
        Ref<FileHandle> handle = files.getFileHandle(c.stored, c.type);
        EXPECT_EQ(handle->path(), c.path);
        EXPECT_EQ(handle->toString(), c.path);
        EXPECT_EQ(handle->name(), c.name);
        EXPECT_EQ(handle->extension(), c.extension);
        EXPECT_EQ(handle->nameWithoutExtension(), c.nameWithoutExtension);
        EXPECT_EQ(handle->pathWithoutExtension(), c.pathWithoutExtension);
        EXPECT_EQ(handle->parent()->path(), c.parent);
        EXPECT_EQ(handle->child("x")->path(), c.child);
        if (c.sibling == rootSibling) {
            EXPECT_EQ(errorMessageOf([&] { handle->sibling("ui.png"); }), "Cannot get the sibling of the root.");
        } else {
            EXPECT_EQ(handle->sibling("ui.png")->path(), c.sibling);
        }
        // The cast shows that parent and child are built by the handle's own class. A plain
        // FileHandle in their place would lose the connection to the test's folders.
        for (const auto &related : {handle->parent(), handle->child("x")}) {
            EXPECT_EQ(related->type(), c.type);
            EXPECT_NE(dynamic_cast<TempFiles::Handle *>(related.get()), nullptr);
        }
    }
}

TEST(FileHandlePathTest, APathHoldingANulCharacterIsRefused) {
    // The system would open "a.png" while the name and extension were read from the whole text.
    TempFiles files;
    // The length is given because a string made from the literal alone would end at the NUL: 10
    // characters of "data/a.png", the NUL, and 4 of ".txt" make 15.
    const std::string withNul("data/a.png\0.txt", 15);
    EXPECT_THROW(files.local(withNul), ArgumentException);
    EXPECT_THROW(make<FileHandle>(withNul), ArgumentException);
    // Child and sibling join new text to a path that was already accepted, so they have to check
    // it again.
    EXPECT_THROW(files.local("data")->child(withNul), ArgumentException);
    EXPECT_THROW(files.local("data/b.png")->sibling(withNul), ArgumentException);
    EXPECT_EQ(errorMessageOf([&] { files.absolute(withNul); }), "Path contains a NUL character");
}

TEST(FileHandlePathTest, EqualityUsesKindAndPathOnly) {
    TempFiles files;
    EXPECT_FALSE(files.internal("a/b")->equals(files.local("a/b").get()));
    // A handle made straight from a path is of the Absolute kind. Its backslashes are turned into
    // slashes before comparing and hashing, which makes these two equal with equal hash codes.
    Ref<FileHandle> slashes = make<FileHandle>("a/b"), backslash = make<FileHandle>("a\\b");
    EXPECT_TRUE(slashes->equals(backslash.get()));
    EXPECT_EQ(slashes->hashCode(), backslash->hashCode());
    // The platform's handle and a plain one of the same kind and path are equal.
    EXPECT_TRUE(files.absolute("a/b")->equals(slashes.get()));
    // Pins the formula: (37 + 3) * 67 = 2680, plus the hash of the path, in arithmetic that wraps
    // on overflow. The last check shows that the kind takes part as well, since the path there is
    // the same.
    EXPECT_EQ(slashes->hashCode(), wrapAdd(wrapMul(37 + 3, 67), stringHash("a/b")));
    EXPECT_NE(files.internal("a/b")->hashCode(), files.local("a/b")->hashCode());
}

TEST(FileHandlePathTest, KindsHaveTheirNames) {
    int ordinal = 0;
    for (FileType type : Files::values()) {
        // Values come in order of their numbers, from 0 and without gaps, and the name of a kind
        // leads back to that kind.
        EXPECT_EQ(static_cast<int>(type), ordinal++);
        EXPECT_EQ(Files::valueOf(Files::nameOf(type)), type);
    }
    EXPECT_EQ(Files::nameOf(FileType::Local), "Local");
    // Names are matched by case, so "local" does not find Local.
    EXPECT_EQ(errorMessageOf([] { Files::valueOf("local"); }), "No enum constant vuz::Files::FileType.local");
}

TEST(FileHandlePathTest, EachKindResolvesToItsRoot) {
    TempFiles files;
    EXPECT_EQ(files.internal("a/b")->file().getPath(), (files.internalRoot() / "a/b").string());
    EXPECT_EQ(files.local("a/b")->file().getPath(), (files.localRoot() / "a/b").string());
    EXPECT_EQ(files.external("a/b")->file().getPath(), (files.externalRoot() / "a/b").string());
    EXPECT_EQ(files.absolute("/x//y/")->file().getPath(), "/x/y");
    // Classpath is the exception among the kinds: its path comes back without a root in front.
    EXPECT_EQ(files.classpath("a/b")->file().getPath(), "a/b");
}

// Reading

TEST_F(FileHandleTest, EveryReadFormGivesTheWholeFile) {
    // The accented letter takes two bytes, the fourth and fifth of the file, so a piece of 4 bytes
    // would end in the middle of it. Its 61 bytes are more than the small sizes used below, so
    // those forms need several reads and must still decode the letter.
    const std::string text = "caf\xc3\xa9 au lait, a line long enough to need several small reads";
    TempFiles::put(files.internalRoot() / "data/menu.txt", text);
    Ref<FileHandle> handle = files.internal("data/menu.txt");
    struct Form {
        const char *name;
        std::function<std::string()> read;
    };
    // Each form turns what it read into UTF-8 text, so a single comparison serves streams,
    // readers, arrays and the mapped buffer alike.
    Form forms[] = {
        {"read()", [&] { return readAll(*handle->read()); }},
        {"read(5)", [&] { return readAll(*handle->read(5)); }},
        {"read(5) byte by byte",
         [&] {
             Ref<InputStream> input = handle->read(5);
             std::string bytes;
             // An int32_t has room for the 256 byte values and for -1 as the end mark; a char
             // could not hold both.
             for (int32_t b; (b = input->read()) != -1;)
                 bytes += static_cast<char>(b);
             return bytes;
         }},
        {"reader()", [&] { return readAll(*handle->reader()); }},
        {"reader(UTF-8)", [&] { return readAll(*handle->reader(std::string("UTF-8"))); }},
        {"reader(4)", [&] { return readAll(*handle->reader(4)); }},
        {"reader(4, UTF-8)", [&] { return readAll(*handle->reader(4, std::string("UTF-8"))); }},
        {"readString()", [&] { return handle->readString(); }},
        {"readString(UTF-8)", [&] { return handle->readString(std::string("UTF-8")); }},
        {"readBytes()", [&] { return textOf(handle->readBytes()); }},
        {"readBytes(array)",
         [&] {
             // The array is larger than the file on purpose. The call returns how many bytes it
             // read, and only that many are compared, since the rest still holds the 'x' filler.
             std::vector<int8_t> bytes(100, 'x');
             int32_t n = handle->readBytes(bytes, 0, 100);
             return textOf(std::vector<int8_t>(bytes.begin(), bytes.begin() + n));
         }},
        {"map()",
         [&] {
             Ref<ByteBuffer> buffer = handle->map();
             std::vector<int8_t> bytes(static_cast<size_t>(buffer->remaining()));
             buffer->get(std::span<int8_t>(bytes));
             return textOf(bytes);
         }},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        EXPECT_EQ(form.read(), text);
    }
    EXPECT_EQ(handle->length(), static_cast<int64_t>(text.size()));
    EXPECT_TRUE(handle->exists());
    EXPECT_FALSE(handle->isDirectory());
    EXPECT_TRUE(handle->parent()->isDirectory());
}

TEST_F(FileHandleTest, ANamedEncodingDecodesTheBytes) {
    // The single byte 0xE9 is the accented letter in ISO-8859-1 but is not valid UTF-8 by itself,
    // so the expected two-byte result appears only if the named encoding is really used.
    TempFiles::put(files.localRoot() / "latin.txt", "caf\xe9");
    EXPECT_EQ(files.local("latin.txt")->readString(std::string("ISO-8859-1")), "caf\xc3\xa9");
    EXPECT_EQ(readAll(*files.local("latin.txt")->reader(2, std::string("ISO-8859-1"))), "caf\xc3\xa9");
}

TEST_F(FileHandleTest, InternalAndLocalFilesFallBackToClasspathResources) {
    TempFiles::put(files.classpathRoot() / "data/only.txt", "resource");
    TempFiles::put(files.classpathRoot() / "data/both.txt", "resource");
    // The two texts differ in length, 5 against 8 bytes, so length() as well as readString() shows
    // which of them was found. The file has to win over the resource.
    TempFiles::put(files.internalRoot() / "data/both.txt", "file!");

    Ref<FileHandle> internalOnly = files.internal("data/only.txt");
    EXPECT_TRUE(internalOnly->exists());
    EXPECT_EQ(internalOnly->readString(), "resource");
    EXPECT_EQ(internalOnly->length(), 8);
    EXPECT_EQ(files.internal("data/both.txt")->readString(), "file!");
    EXPECT_EQ(files.internal("data/both.txt")->length(), 5);

    // A Local file reads the resource too, but does not exist.
    Ref<FileHandle> localOnly = files.local("data/only.txt");
    EXPECT_EQ(textOf(localOnly->readBytes()), "resource");
    EXPECT_FALSE(localOnly->exists());

    Ref<FileHandle> classpath = files.classpath("data/only.txt");
    EXPECT_TRUE(classpath->exists());
    EXPECT_FALSE(classpath->isDirectory());
    EXPECT_EQ(classpath->readString(), "resource");
    EXPECT_EQ(classpath->length(), 8);
    EXPECT_EQ(errorMessageOf([&] { classpath->map(); }), "Cannot map a classpath file: data/only.txt");

    // Resources stay inside their folder.
    TempFiles::put(files.internalRoot() / "secret.txt", "secret");
    EXPECT_FALSE(files.classpath("../internal/secret.txt")->exists());
    EXPECT_EQ(ClasspathResources::open("/../internal/secret.txt"), nullptr);
}

TEST_F(FileHandleTest, MissingFilesRaiseTheirMessages) {
    Ref<FileHandle> missing = files.internal("data/none.txt");
    EXPECT_FALSE(missing->exists());
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    };
    std::string absolutePath = (files.absoluteRoot() / "none.txt").string();
    std::string directory = files.absoluteRoot().string();
    // The wording depends on the kind. Internal, Local and Classpath handles report "File not
    // found", whereas an Absolute one reports "Error reading file"; the kind follows in brackets.
    // Mapping gives the same message for a missing file and for a directory, while reading a
    // directory has a message of its own.
    Case cases[] = {
        {"internal read", [&] { missing->read(); }, "File not found: data/none.txt (Internal)"},
        {"internal readString", [&] { missing->readString(); }, "File not found: data/none.txt (Internal)"},
        {"internal length", [&] { missing->length(); }, "File not found: data/none.txt (Internal)"},
        {"local read", [&] { files.local("none.txt")->read(); }, "File not found: none.txt (Local)"},
        {"classpath read", [&] { files.classpath("none.txt")->read(); }, "File not found: none.txt (Classpath)"},
        {"absolute read", [&] { absolute("none.txt")->read(); }, "Error reading file: " + absolutePath + " (Absolute)"},
        {"absolute readBytes", [&] { absolute("none.txt")->readBytes(); },
         "Error reading file: " + absolutePath + " (Absolute)"},
        {"directory read", [&] { files.absolute(directory)->read(); },
         "Cannot open a stream to a directory: " + directory + " (Absolute)"},
        {"absolute map", [&] { absolute("none.txt")->map(); },
         "Error memory mapping file: " + absolutePath + " (Absolute)"},
        {"directory map", [&] { files.absolute(directory)->map(); },
         "Error memory mapping file: " + directory + " (Absolute)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
    }
    // Asking a missing Absolute file for its length gives 0, unlike the missing Internal file
    // above, which raises. Callers cannot tell a missing file from an empty one by this number.
    EXPECT_EQ(absolute("none.txt")->length(), 0);
    EXPECT_EQ(absolute("none.txt")->lastModified(), 0);
    EXPECT_FALSE(absolute("none.txt")->isDirectory());
}

TEST_F(FileHandleTest, DevicesAndPipesAreRefusedBeforeReading) {
    // A device never ends and a pipe blocks; the pipe's ends are held open here so that a regression shows
    // as a failure rather than a wait for a writer.
    fs::path pipe = files.absoluteRoot() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading alone can wait until a writer appears. With O_RDWR this process
    // holds both ends, so on Linux the call returns at once.
    int ends = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0);
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    };
    Ref<FileHandle> device = files.absolute("/dev/null");
    Ref<FileHandle> fifo = absolute("pipe");
    // A file named relative to the local folder that climbs out of it to a device.
    std::string climb;
    // Adds one "../" for each folder in the local root until only "/" is left. A root of
    // /tmp/t/local would give "../../../", and with "dev/null" behind it the path lands on the
    // device.
    for (auto part = files.localRoot(); part.has_relative_path(); part = part.parent_path())
        climb += "../";
    Ref<FileHandle> climbing = files.local(climb + "dev/null");
    Case cases[] = {
        {"device readString", [&] { device->readString(); }, "Not a regular file: /dev/null (Absolute)"},
        {"device readBytes", [&] { device->readBytes(); }, "Not a regular file: /dev/null (Absolute)"},
        {"device reader", [&] { device->reader(); }, "Not a regular file: /dev/null (Absolute)"},
        {"local climbing to a device", [&] { climbing->readString(); },
         "Not a regular file: " + climb + "dev/null (Local)"},
        {"pipe readString", [&] { fifo->readString(); }, "Not a regular file: " + pipe.string() + " (Absolute)"},
        {"pipe read", [&] { fifo->read(); }, "Not a regular file: " + pipe.string() + " (Absolute)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
    }
    ::close(ends);
}

TEST_F(FileHandleTest, TextReadsRefuseAFileOverTheLimitBeforeReadingIt) {
    // 3 GiB of nothing: refused from its length alone, whichever way the text is read.
    const fs::path big = files.absoluteRoot() / "big.txt";
    // The shift is done in 64 bits because 3 << 30 is 3221225472, too large for an int. The file
    // is sparse, so it has this length without filling the disk.
    test::putSparse(big, int64_t(3) << 30);
    // CountingFile keeps count of the bytes read through it. The final check that the count is 0
    // is what proves that the refusals came before any reading.
    auto file = make<test::CountingFile>(big);
    // The limit in the message, 67108864 bytes, is 64 MiB.
    const std::string refusal =
        "Text file larger than the limit of 67108864 bytes (FileHandle::textLimits): " + big.string() + " (Absolute)";
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"readString", [&] { file->readString(); }},
        {"textReader", [&] { file->textReader(std::nullopt); }},
        {"lineReader", [&] { file->lineReader(64); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), refusal);
    }
    // Binary reads take no text limit, but an array holds less than 2 GiB.
    EXPECT_EQ(errorMessageOf([&] { file->readBytes(); }),
              "File too large to read whole (3221225472 bytes): " + big.string() + " (Absolute)");
    EXPECT_EQ(file->count(), 0);
}

TEST_F(FileHandleTest, TextLimitsHoldWhileReadingAndCanBeRaised) {
    // The first number limits a whole text in bytes, the second a single line in characters. Each
    // scope opened later in this test takes over from the one before it.
    test::TextLimitsScope limits(1000, 100);
    // A handle that cannot tell its length (as a resource stream) is stopped once it passed the limit.
    class Unmeasured : public test::CountingFile {
    public:
        using CountingFile::CountingFile;
        // A length of 0 passes the check made before reading, so only the count kept during
        // reading can stop this text.
        int64_t length() const override { return 0; }
    };
    const fs::path text = files.absoluteRoot() / "text.txt";
    // 200 letters, a line break and 5000 letters make 5201 bytes: above the limit of 1000 now, and
    // the size expected at the end once the limits are raised.
    TempFiles::put(text, std::string(200, 'a') + "\n" + std::string(5000, 'b'));
    auto unmeasured = make<Unmeasured>(text);
    EXPECT_THAT(test::errorChainOf([&] { unmeasured->readString(); }),
                ::testing::HasSubstr("Text file larger than the limit of 1000 bytes"));
    EXPECT_LE(unmeasured->count(), 1000 + 8192);

    // A line longer than the limit is refused once that much of it is read, long before the file ends.
    test::TextLimitsScope lines(int64_t(1) << 30, 100);
    const fs::path endless = files.absoluteRoot() / "endless.txt";
    // Behind the first line the sparse file reads as zero bytes without another line break, so its
    // second line runs to the very end.
    test::putSparse(endless, int64_t(512) << 20, "short line\n");
    auto file = make<test::CountingFile>(endless);
    Ref<BufferedReader> reader = file->lineReader(64);
    EXPECT_EQ(toUtf8(*reader->readLine()), "short line");
    EXPECT_EQ(errorMessageOf([&] { reader->readLine(); }), "Line longer than 100 characters");
    // Fewer than 64 KiB of the 512 MiB may be read, so the reader must give up during the line and
    // not collect it first and measure it afterwards.
    EXPECT_LT(file->count(), 64 * 1024);
    reader->close();

    // Raised, the same text reads whole.
    test::TextLimitsScope raised(int64_t(1) << 30, 10000);
    EXPECT_EQ(unmeasured->readString().size(), 5201u);
    EXPECT_EQ(file->lineReader(64)->readLine()->size(), 10u);
}

TEST_F(FileHandleTest, AnUnknownEncodingIsAReadError) {
    TempFiles::put(files.localRoot() / "a.txt", "a");
    Ref<FileHandle> handle = files.local("a.txt");
    // The same cause is worded by the call that met it: both reader forms say "file", readString
    // says "layout file". None of them adds the kind in brackets, as the messages for missing
    // files do.
    EXPECT_EQ(errorMessageOf([&] { handle->reader(std::string("no-such-set")); }), "Error reading file: a.txt");
    EXPECT_EQ(errorMessageOf([&] { handle->reader(8, std::string("no-such-set")); }), "Error reading file: a.txt");
    EXPECT_EQ(errorMessageOf([&] { handle->readString(std::string("no-such-set")); }),
              "Error reading layout file: a.txt");
}

TEST_F(FileHandleTest, ReadBytesFillsOnlyTheRangeAndChecksIt) {
    TempFiles::put(files.localRoot() / "three", "abc");
    TempFiles::put(files.localRoot() / "empty", "");
    std::string big(100000, 'q');
    // The last byte differs from the rest, so a result that was cut short or filled up with
    // repeated data does not match.
    big[99999] = 'z';
    TempFiles::put(files.localRoot() / "big", big);

    EXPECT_TRUE(files.local("empty")->readBytes().empty());
    EXPECT_EQ(textOf(files.local("big")->readBytes()), big);

    std::vector<int8_t> bytes(20, '.');
    // Room for 5 bytes is offered but the file has 3, so 3 is returned. Positions 10 to 12 are
    // filled and those from 13 on keep their dots.
    EXPECT_EQ(files.local("three")->readBytes(bytes, 10, 5), 3);
    EXPECT_EQ(textOf(bytes), "..........abc.......");

    // A range outside the array is refused before the file is even looked for.
    struct Range {
        int32_t offset, size;
        std::string message;
    } ranges[] = {
        {-1, 2, "Range [-1, -1 + 2) out of bounds for length 20"},
        {0, -1, "Range [0, 0 + -1) out of bounds for length 20"},
        {16, 5, "Range [16, 16 + 5) out of bounds for length 20"},
        {INT32_MAX, 1, "Range [2147483647, 2147483647 + 1) out of bounds for length 20"},
    };
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.message);
        EXPECT_EQ(errorMessageOf([&] { files.local("missing")->readBytes(bytes, r.offset, r.size); }), r.message);
    }
    EXPECT_EQ(textOf(bytes), "..........abc.......");
}

TEST_F(FileHandleTest, MapModesDecideWhereWritesGo) {
    TempFiles::put(files.absoluteRoot() / "map.bin", std::string("\x01\x02\x03\x04", 4));
    Ref<FileHandle> handle = absolute("map.bin");
    Ref<ByteBuffer> shared = handle->map(FileHandle::MapMode::READ_WRITE);
    EXPECT_EQ(shared->order(), Buffer::nativeOrder());
    EXPECT_EQ(shared->capacity(), 4);
    // A write to a READ_WRITE mapping shows up in the file while the buffer is still open, with no
    // call to flush or close it.
    shared->put(0, 9);
    EXPECT_EQ(slurp(files.absoluteRoot() / "map.bin"), std::string("\x09\x02\x03\x04", 4));
    // Both of these modes give a buffer that accepts writes, but the writes stay in memory. The 7
    // can be read back from the buffer while the second byte of the file remains 2.
    for (auto mode : {FileHandle::MapMode::READ_ONLY, FileHandle::MapMode::PRIVATE}) {
        Ref<ByteBuffer> copy = handle->map(mode);
        EXPECT_EQ(copy->get(0), 9);
        copy->put(1, 7);
        EXPECT_EQ(copy->get(1), 7);
        EXPECT_EQ(slurp(files.absoluteRoot() / "map.bin"), std::string("\x09\x02\x03\x04", 4));
    }
    TempFiles::put(files.absoluteRoot() / "empty", "");
    // An empty file needs care because the system's mmap refuses a length of 0; the handle has to
    // answer with an empty buffer.
    EXPECT_EQ(absolute("empty")->map()->capacity(), 0);
}

// Writing

TEST_F(FileHandleTest, WritingCreatesFoldersReplacesAndAppends) {
    // Neither folder of this path exists yet, so the first write has to create both.
    Ref<FileHandle> save = files.local("saves/deep/save.json");
    fs::path on = files.localRoot() / "saves/deep/save.json";
    save->writeString("{a:1}", false);
    EXPECT_EQ(slurp(on), "{a:1}");
    save->writeString(",more", true);
    EXPECT_EQ(slurp(on), "{a:1},more");
    // Writing nothing without append still matters: the old content goes and the file stays. The
    // check for existence is needed because slurp would also return "" for a missing file.
    save->writeString("", false);
    EXPECT_TRUE(fs::exists(on));
    EXPECT_EQ(slurp(on), "");

    save->writeBytes(bytesOf("0123456789"), false);
    // Offset 2 and length 3 select "cde" from "abcdef", appended to the ten digits.
    save->writeBytes(bytesOf("abcdef"), 2, 3, true);
    EXPECT_EQ(slurp(on), "0123456789cde");

    // With a buffer of 4 bytes, the first text of 9 bytes is larger than the buffer, while the
    // single "s" fits in and must be in the file after close.
    Ref<OutputStream> stream = save->write(false, 4);
    stream->write(bytesOf("buffered "));
    stream->write(bytesOf("s"));
    stream->close();
    // In UTF-16BE the letter becomes the bytes 00 E9, added to the 10 already there, hence 12. The
    // expected string needs that length spelled out, as it contains a NUL; " copied" later brings
    // it to 19.
    Ref<Writer> writer = save->writer(true, std::string("UTF-16BE"));
    writer->write(std::string_view("\xc3\xa9"));
    writer->close();
    EXPECT_EQ(slurp(on), std::string("buffered s\x00\xe9", 12));

    ByteArrayInputStream input(bytesOf(" copied"));
    save->write(input, true);
    EXPECT_EQ(slurp(on), std::string("buffered s\x00\xe9 copied", 19));

    Ref<FileHandle> external = files.external("out/x.txt");
    external->writeString("ext", false);
    EXPECT_EQ(slurp(files.externalRoot() / "out/x.txt"), "ext");
    EXPECT_EQ(external->readString(), "ext");
}

TEST_F(FileHandleTest, ReadOnlyKindsRefuseEveryChange) {
    // The files really exist with known content, so a refusal cannot be mistaken for a missing
    // file, and the end of the test can check that "keep" is still there.
    TempFiles::put(files.internalRoot() / "data/x", "keep");
    TempFiles::put(files.classpathRoot() / "data/x", "keep");
    Ref<FileHandle> internal = files.internal("data/x"), classpath = files.classpath("data/x");
    Ref<FileHandle> target = files.local("target");
    struct Case {
        const char *name;
        std::function<void(const Ref<FileHandle> &)> call;
        std::string classpathMessage, internalMessage;
    };
    // Every operation runs on both kinds, with the expected message for each. emptyDirectory and
    // deleteDirectory share the wording of delete, and the message always names the source, even
    // for moveTo, whose target is writable.
    Case cases[] = {
        {"write", [](auto &h) { h->write(false); }, "Cannot write to a classpath file: data/x",
         "Cannot write to an internal file: data/x"},
        {"writer", [](auto &h) { h->writer(false); }, "Cannot write to a classpath file: data/x",
         "Cannot write to an internal file: data/x"},
        {"writeBytes", [](auto &h) { h->writeBytes(bytesOf("x"), false); }, "Cannot write to a classpath file: data/x",
         "Cannot write to an internal file: data/x"},
        {"mkdirs", [](auto &h) { h->mkdirs(); }, "Cannot mkdirs with a classpath file: data/x",
         "Cannot mkdirs with an internal file: data/x"},
        {"delete", [](auto &h) { h->delete_(); }, "Cannot delete a classpath file: data/x",
         "Cannot delete an internal file: data/x"},
        {"deleteDirectory", [](auto &h) { h->deleteDirectory(); }, "Cannot delete a classpath file: data/x",
         "Cannot delete an internal file: data/x"},
        {"emptyDirectory", [](auto &h) { h->emptyDirectory(); }, "Cannot delete a classpath file: data/x",
         "Cannot delete an internal file: data/x"},
        {"moveTo", [&](auto &h) { h->moveTo(target); }, "Cannot move a classpath file: data/x",
         "Cannot move an internal file: data/x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf([&] { c.call(classpath); }), c.classpathMessage);
        EXPECT_EQ(errorMessageOf([&] { c.call(internal); }), c.internalMessage);
    }
    // Listing changes nothing, yet Classpath refuses it as well. Internal folders can be listed,
    // as ListKeepsTheChosenEntries shows.
    EXPECT_EQ(errorMessageOf([&] { classpath->list(); }), "Cannot list a classpath directory: data/x");
    // The whole-text writes wrap the refusal.
    EXPECT_EQ(errorMessageOf([&] { internal->writeString("x", false); }), "Error writing file: data/x (Internal)");
    EXPECT_EQ(causeMessageOf([&] { internal->writeString("x", false); }), "Cannot write to an internal file: data/x");
    ByteArrayInputStream input(bytesOf("x"));
    EXPECT_EQ(errorMessageOf([&] { internal->write(input, false); }),
              "Error stream writing to file: data/x (Internal)");
    EXPECT_EQ(slurp(files.internalRoot() / "data/x"), "keep");
    EXPECT_FALSE(fs::exists(files.localRoot() / "target"));
}

TEST_F(FileHandleTest, WriteFailuresReachTheCaller) {
    std::string directory = files.absoluteRoot().string();
    EXPECT_EQ(errorMessageOf([&] { files.absolute(directory)->write(false); }),
              "Cannot open a stream to a directory: " + directory + " (Absolute)");
    EXPECT_EQ(errorMessageOf([&] { files.absolute(directory)->writeString("x", false); }),
              "Error writing file: " + directory + " (Absolute)");
    // The device takes bytes into the buffer but fails when they are written out, at the close.
    Ref<FileHandle> full = files.absolute("/dev/full");
    // These three calls open, write and close by themselves. The failure arrives only at the end,
    // so they must pass on an error from closing instead of returning as if the text had been
    // saved.
    EXPECT_EQ(errorMessageOf([&] { full->writeString("lost", false); }), "Error writing file: /dev/full (Absolute)");
    EXPECT_EQ(errorMessageOf([&] { full->writeBytes(bytesOf("lost"), false); }),
              "Error writing file: /dev/full (Absolute)");
    ByteArrayInputStream input(bytesOf("lost"));
    EXPECT_EQ(errorMessageOf([&] { full->write(input, false); }), "Error stream writing to file: /dev/full (Absolute)");
    Ref<Writer> writer = full->writer(false);
    writer->write(std::string_view("lost"));
    // Here the wording is left open: errorMessageOf returns "(nothing raised)" when a call
    // finishes normally, so any other text means that the failure got out.
    EXPECT_NE(errorMessageOf([&] { writer->flush(); }), "(nothing raised)");
    Ref<OutputStream> stream = full->write(false, 64);
    // Four bytes fit into the buffer of 64, so this write succeeds and close is the first call
    // that can notice the full device.
    stream->write(bytesOf("lost"));
    EXPECT_NE(errorMessageOf([&] { stream->close(); }), "(nothing raised)");
}

TEST_F(FileHandleTest, RefusedArgumentsLeaveAnExistingFileAlone) {
    TempFiles::put(files.localRoot() / "keep.txt", "precious");
    Ref<FileHandle> handle = files.local("keep.txt");
    // Opening for writing without append empties the file, so encoding, range and buffer size have
    // to be checked before the file is opened. Otherwise a refused call would already have
    // destroyed the content.
    EXPECT_EQ(errorMessageOf([&] { handle->writer(false, std::string("no-such-set")); }),
              "Error writing file: keep.txt (Local)");
    // writeString wraps the error that opening the writer raised, so the message seen above
    // appears here as the cause.
    EXPECT_EQ(causeMessageOf([&] { handle->writeString("x", false, std::string("no-such-set")); }),
              "Error writing file: keep.txt (Local)");
    EXPECT_EQ(errorMessageOf([&] { handle->writeBytes(bytesOf("abc"), 2, 2, false); }),
              "Range [2, 2 + 2) out of bounds for length 3");
    EXPECT_EQ(errorMessageOf([&] { handle->writeBytes(bytesOf("abc"), -1, 1, false); }),
              "Range [-1, -1 + 1) out of bounds for length 3");
    EXPECT_EQ(errorMessageOf([&] { handle->write(false, 0); }), "Buffer size <= 0");
    EXPECT_EQ(slurp(files.localRoot() / "keep.txt"), "precious");
}

// Directories

TEST_F(FileHandleTest, ListKeepsTheChosenEntries) {
    // "save.json.bak" is there to show that a suffix is compared at the end of the name only, and
    // "sub/inner.json" that listing does not go down into subfolders.
    for (const char *name : {"save.json", "save.json.bak", "score.json", "sub/inner.json"})
        TempFiles::put(files.localRoot() / "dir" / name, "x");
    Ref<FileHandle> dir = files.local("dir");
    std::vector<Ref<FileHandle>> all = dir->list();
    EXPECT_EQ(namesOf(all), (std::vector<std::string>{"save.json", "save.json.bak", "score.json", "sub"}));
    for (const auto &entry : all) {
        EXPECT_EQ(entry->type(), FileType::Local);
        // Entries keep a path relative to their kind's root, such as "dir/save.json", so they can
        // be used like handles made by name.
        EXPECT_EQ(entry->path(), "dir/" + entry->name());
    }
    EXPECT_EQ(namesOf(dir->list(".json")), (std::vector<std::string>{"save.json", "score.json"}));
    EXPECT_EQ(namesOf(dir->list([](const File &f) { return f.isDirectory(); })), (std::vector<std::string>{"sub"}));
    File seenDir;
    // This filter is given the folder and the bare name separately. The folder is kept in seenDir
    // to check that it is the resolved path on disk and not the "dir" the handle was made with.
    EXPECT_EQ(namesOf(dir->list([&](const File &d, const std::string &name) {
                  seenDir = d;
                  return name.starts_with("sa");
              })),
              (std::vector<std::string>{"save.json", "save.json.bak"}));
    EXPECT_EQ(seenDir.getPath(), (files.localRoot() / "dir").string());
    // Listing a plain file or a missing folder gives an empty list and raises nothing, so an empty
    // result does not prove that the folder exists.
    EXPECT_TRUE(files.local("dir/save.json")->list().empty());
    EXPECT_TRUE(files.local("nowhere")->list().empty());
    // Internal directories may be listed.
    TempFiles::put(files.internalRoot() / "data/a.txt", "x");
    EXPECT_EQ(namesOf(files.internal("data")->list()), (std::vector<std::string>{"a.txt"}));
}

TEST_F(FileHandleTest, EmptyingAndDeletingTrees) {
    auto makeTree = [&] {
        TempFiles::put(files.localRoot() / "a/b/c.txt", "c");
        TempFiles::put(files.localRoot() / "a/d.txt", "d");
    };
    // Collects every path below the local root, relative to it and sorted, so leftovers anywhere
    // in the folder show up and not just those in "a".
    auto contents = [&] {
        std::vector<std::string> found;
        for (const auto &entry : fs::recursive_directory_iterator(files.localRoot()))
            found.push_back(fs::relative(entry.path(), files.localRoot()).string());
        std::sort(found.begin(), found.end());
        return found;
    };
    makeTree();
    // With true, files are removed at every depth but the folders stay, so "a/b" is still there.
    // Without it, the subfolders go too and only "a" itself remains.
    files.local("a")->emptyDirectory(true);
    EXPECT_EQ(contents(), (std::vector<std::string>{"a", "a/b"}));
    makeTree();
    files.local("a")->emptyDirectory();
    EXPECT_EQ(contents(), (std::vector<std::string>{"a"}));
    makeTree();
    EXPECT_TRUE(files.local("a")->deleteDirectory());
    EXPECT_TRUE(contents().empty());
    // The folder is already gone: deleting it again reports false, and emptying it on the next
    // line passes without an error.
    EXPECT_FALSE(files.local("a")->deleteDirectory());
    files.local("a")->emptyDirectory();

    TempFiles::put(files.localRoot() / "f.txt", "f");
    EXPECT_FALSE(files.local("nothing")->delete_());
    EXPECT_TRUE(files.local("f.txt")->delete_());
    EXPECT_FALSE(fs::exists(files.localRoot() / "f.txt"));
    files.local("made/deeper")->mkdirs();
    EXPECT_TRUE(files.local("made/deeper")->isDirectory());
}

TEST_F(FileHandleTest, EmptyingATreeRemovesLinksNotWhatTheyPointTo) {
    TempFiles::put(files.absoluteRoot() / "outside/keep.txt", "keep");
    TempFiles::put(files.localRoot() / "tree/own.txt", "own");
    // The link leads to a folder outside the tree. Following it while deleting would remove
    // keep.txt, so the link has to be treated as an entry of its own.
    fs::create_directory_symlink(files.absoluteRoot() / "outside", files.localRoot() / "tree/link");
    EXPECT_TRUE(files.local("tree")->deleteDirectory());
    EXPECT_FALSE(fs::exists(files.localRoot() / "tree"));
    EXPECT_EQ(slurp(files.absoluteRoot() / "outside/keep.txt"), "keep");
}

// Copying and moving

TEST_F(FileHandleTest, CopyingFilesAndTrees) {
    TempFiles::put(files.localRoot() / "src/one.txt", "1");
    TempFiles::put(files.localRoot() / "src/sub/two.txt", "2");
    fs::create_directories(files.localRoot() / "dst");

    // The destination decides the meaning: "dst" is an existing folder, so the file goes into it
    // under its own name, while "renamed.txt" does not exist and becomes the name of the copy.
    files.local("src/one.txt")->copyTo(files.local("dst"));
    EXPECT_EQ(slurp(files.localRoot() / "dst/one.txt"), "1");
    files.local("src/one.txt")->copyTo(files.local("renamed.txt"));
    EXPECT_EQ(slurp(files.localRoot() / "renamed.txt"), "1");

    // A folder always arrives under its own name, giving "dst/src". The same holds when the
    // destination does not exist: "fresh/place" is created first and "src" is placed inside it.
    files.local("src")->copyTo(files.local("dst"));
    EXPECT_EQ(slurp(files.localRoot() / "dst/src/one.txt"), "1");
    EXPECT_EQ(slurp(files.localRoot() / "dst/src/sub/two.txt"), "2");
    files.local("src")->copyTo(files.local("fresh/place"));
    EXPECT_EQ(slurp(files.localRoot() / "fresh/place/src/sub/two.txt"), "2");
    // Across kinds: an Internal tree into a Local folder.
    TempFiles::put(files.internalRoot() / "pack/a.txt", "a");
    files.internal("pack")->copyTo(files.local("unpacked"));
    EXPECT_EQ(slurp(files.localRoot() / "unpacked/pack/a.txt"), "a");
    EXPECT_TRUE(fs::exists(files.localRoot() / "src/sub/two.txt"));
}

TEST_F(FileHandleTest, CopyingATreeCopiesLinksAsLinks) {
    TempFiles::put(files.localRoot() / "src/own.txt", "own");
    TempFiles::put(files.absoluteRoot() / "outside/keep.txt", "keep");
    // Followed, the first two would copy the tree into itself 40 levels deep and copy its parent.
    fs::create_directory_symlink(files.localRoot() / "src", files.localRoot() / "src/self");
    fs::create_directory_symlink(files.localRoot(), files.localRoot() / "src/up");
    fs::create_directory_symlink(files.absoluteRoot() / "outside", files.localRoot() / "src/out");
    // This target is relative, so the copied link leads to the own.txt beside it in the copy and
    // not back to the source. That works because the text of the link is carried over unchanged,
    // which the loop below compares.
    fs::create_symlink("own.txt", files.localRoot() / "src/alias.txt");
    files.local("src")->copyTo(files.local("dst"));
    for (const char *name : {"self", "up", "out", "alias.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_symlink(files.localRoot() / "dst/src" / name));
        EXPECT_EQ(fs::read_symlink(files.localRoot() / "dst/src" / name),
                  fs::read_symlink(files.localRoot() / "src" / name));
    }
    EXPECT_EQ(slurp(files.localRoot() / "dst/src/alias.txt"), "own");
    // Copied again over the first copy, the links are replaced rather than refused.
    files.local("src")->copyTo(files.local("dst"));
    EXPECT_TRUE(fs::is_symlink(files.localRoot() / "dst/src/alias.txt"));
}

TEST_F(FileHandleTest, CopyFailuresRaiseTheirMessages) {
    TempFiles::put(files.localRoot() / "src/one.txt", "1");
    TempFiles::put(files.localRoot() / "file.txt", "f");
    EXPECT_EQ(errorMessageOf([&] { files.local("src")->copyTo(files.local("file.txt")); }),
              "Destination exists but is not a directory: file.txt");
    // The parent of this destination is a plain file, so no folder can be made under it. The
    // failure has a message different from the case above, where the destination itself is the
    // file.
    EXPECT_EQ(errorMessageOf([&] { files.local("src")->copyTo(files.local("file.txt/below")); }),
              "Destination directory cannot be created: file.txt/below");
    EXPECT_EQ(errorMessageOf([&] { files.local("none.txt")->copyTo(files.local("x.txt")); }),
              "Error copying source file: none.txt (Local)\nTo destination: x.txt (Local)");
    // The outer message names both ends of the copy, so only the cause tells that it was the
    // source that could not be read.
    EXPECT_EQ(causeMessageOf([&] { files.local("none.txt")->copyTo(files.local("x.txt")); }),
              "File not found: none.txt (Local)");
    EXPECT_EQ(errorMessageOf([&] { files.local("src/one.txt")->copyTo(files.internal("x.txt")); }),
              "Error copying source file: src/one.txt (Local)\nTo destination: x.txt (Internal)");
}

TEST_F(FileHandleTest, CopyingIntoItselfIsRefusedAndLosesNothing) {
    TempFiles::put(files.localRoot() / "src/one.txt", "1");
    TempFiles::put(files.localRoot() / "src/sub/two.txt", "2");
    // The source's name is added to the destination before the check, so the message shows
    // "src/src". Without a refusal, the copy would create a folder inside the one it is walking
    // through.
    EXPECT_EQ(errorMessageOf([&] { files.local("src")->copyTo(files.local("src")); }),
              "Cannot copy a directory into itself: src (Local)\nTo destination: src/src (Local)");
    EXPECT_EQ(errorMessageOf([&] { files.local("src")->copyTo(files.local("src/sub/deeper")); }),
              "Cannot copy a directory into itself: src (Local)\nTo destination: src/sub/deeper/src (Local)");
    // Copying into its own parent would write every file onto itself.
    EXPECT_EQ(errorMessageOf([&] { files.local("src")->copyTo(files.local("")); }),
              "Cannot copy a directory into itself: src (Local)\nTo destination: src (Local)");
    // Copied into its own folder, the file becomes its own destination. Opening that for writing
    // would empty it before it was read, which is why the comparison has to come first.
    EXPECT_EQ(causeMessageOf([&] { files.local("src/one.txt")->copyTo(files.local("src")); }),
              "Source and destination are the same file.");
    // A move onto itself must fail in the same way; copying and then deleting the source would
    // leave nothing.
    EXPECT_EQ(errorMessageOf([&] { files.local("src/one.txt")->moveTo(files.local("src/one.txt")); }),
              "Error copying source file: src/one.txt (Local)\nTo destination: src/one.txt (Local)");
    // The refusal must also come before any folder is created, so neither destination may have
    // appeared.
    EXPECT_FALSE(fs::exists(files.localRoot() / "src/sub/deeper"));
    EXPECT_FALSE(fs::exists(files.localRoot() / "src/src"));
    EXPECT_EQ(slurp(files.localRoot() / "src/one.txt"), "1");
    EXPECT_EQ(slurp(files.localRoot() / "src/sub/two.txt"), "2");
}

TEST_F(FileHandleTest, MovingRenamesOrCopiesAndDeletes) {
    TempFiles::put(files.absoluteRoot() / "a.txt", "a");
    struct stat before, after;
    ASSERT_EQ(::stat((files.absoluteRoot() / "a.txt").c_str(), &before), 0);
    absolute("a.txt")->moveTo(absolute("b.txt"));
    ASSERT_EQ(::stat((files.absoluteRoot() / "b.txt").c_str(), &after), 0);
    // An equal inode number proves a rename: a copy made while a.txt still existed would have a
    // different one.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_FALSE(fs::exists(files.absoluteRoot() / "a.txt"));

    TempFiles::put(files.localRoot() / "save.json", "s");
    // The folder "old" does not exist yet, so the move has to create it before the file can go
    // there.
    files.local("save.json")->moveTo(files.local("old/save.json"));
    EXPECT_EQ(slurp(files.localRoot() / "old/save.json"), "s");
    EXPECT_FALSE(fs::exists(files.localRoot() / "save.json"));

    TempFiles::put(files.localRoot() / "tree/x/y.txt", "y");
    fs::create_directories(files.localRoot() / "into");
    // Moving into an existing folder follows the rule of copyTo and puts the tree at "into/tree",
    // with nothing left at the old place.
    files.local("tree")->moveTo(files.local("into"));
    EXPECT_EQ(slurp(files.localRoot() / "into/tree/x/y.txt"), "y");
    EXPECT_FALSE(fs::exists(files.localRoot() / "tree"));

    TempFiles::put(files.externalRoot() / "e.txt", "e");
    files.external("e.txt")->moveTo(files.external("moved/e.txt"));
    EXPECT_EQ(slurp(files.externalRoot() / "moved/e.txt"), "e");
}

TEST(FileHandleTempTest, TempFilesAndDirectoriesAreFreshAndAbsolute) {
    // The call creates the file and does not merely pick a name: it exists at once with a length
    // of 0.
    Ref<FileHandle> file = FileHandle::tempFile("vuz-handle-");
    Ref<FileHandle> dir = FileHandle::tempDirectory("vuz-handle-");
    for (const auto &handle : {file, dir}) {
        EXPECT_EQ(handle->type(), FileType::Absolute);
        EXPECT_TRUE(handle->exists());
        EXPECT_TRUE(handle->name().starts_with("vuz-handle-"));
    }
    EXPECT_FALSE(file->isDirectory());
    EXPECT_EQ(file->length(), 0);
    EXPECT_TRUE(dir->isDirectory());
    EXPECT_TRUE(dir->list().empty());
    // A second call with the same prefix must not return the first file, so the rest of the name
    // has to vary.
    Ref<FileHandle> other = FileHandle::tempFile("vuz-handle-");
    EXPECT_NE(file->path(), other->path());
    // These files lie outside any TempFiles folder, so the test removes them itself, and the
    // results also show that the handles can delete what they created.
    EXPECT_TRUE(other->delete_());
    EXPECT_TRUE(file->delete_());
    EXPECT_TRUE(dir->deleteDirectory());
}

} // namespace
} // namespace vuz
