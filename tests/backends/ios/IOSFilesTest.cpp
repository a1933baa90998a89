/*
 * Checks where file handles of each kind point on disk and that moving between handles keeps their
 * kind. The fixture sets up a temporary home and builds the file module on it; the tests then
 * compare resolved paths with that home or with the main bundle. The last test writes, reads and
 * deletes a real file under the local root.
 */
#include "backends/ios/IOSFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "backends/ios/IOSFileHandle.h"
#include "platform/Foundation/NSBundle.h"
#include "support/ErrorMessage.h"
#include "support/ios/ScopedHome.h"

namespace vuz {
namespace {

using Type = Files::FileType;

class IOSFilesTest : public ::testing::Test {
protected:
    // Members are built in the order declared, so the temporary home is in place before files is
    // constructed and before root is read from it.
    test::ScopedHome home;
    IOSFiles files;
    std::string root = home.path().string();
};

TEST_F(IOSFilesTest, TheWritableRootsLieUnderHomeAndExistFromTheStart) {
    EXPECT_EQ(files.getLocalStoragePath(), root + "/Library/local/");
    EXPECT_EQ(files.getExternalStoragePath(), root + "/Documents/");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Library/local"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/Documents"));
    EXPECT_EQ(files.roots().internalPath, platform::NSBundle::mainBundle().bundlePath());
}

TEST_F(IOSFilesTest, EachKindResolvesAgainstItsRoot) {
    struct Case {
        Type type;
        const char *path;
        std::string resolved;
    };
    std::string bundle = files.roots().internalPath;
    // Absolute and classpath paths come back as given. The empty local path gives the root without
    // its closing slash, although getLocalStoragePath ends in one.
    Case cases[] = {
        {Type::Local, "world.json", root + "/Library/local/world.json"},
        {Type::External, "a/b.txt", root + "/Documents/a/b.txt"},
        {Type::Internal, "data/packed.atlas", bundle + "/data/packed.atlas"},
        {Type::Absolute, "/tmp/x", "/tmp/x"},
        {Type::Classpath, "font/a.fnt", "font/a.fnt"},
        {Type::Local, "", root + "/Library/local"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(Files::nameOf(c.type)) + " " + c.path);
        Ref<FileHandle> handle = files.getFileHandle(c.path, c.type);
        EXPECT_EQ(handle->type(), c.type);
        EXPECT_EQ(handle->file().getPath(), c.resolved);
    }
}

TEST_F(IOSFilesTest, NavigationStaysWithinTheKind) {
    struct Case {
        const char *what;
        Ref<FileHandle> handle;
        const char *path;
        Type type;
    };
    // The parent of a bare name is the root of its kind: "/" for an absolute path, the empty path
    // for a local one. A child or sibling made from an empty parent must not gain a leading slash,
    // so "y" stays "y".
    Case cases[] = {
        {"parent of /tmp/x", files.absolute("/tmp/x")->parent(), "/tmp", Type::Absolute},
        {"parent of absolute x", files.absolute("x")->parent(), "/", Type::Absolute},
        {"parent of local x", files.local("x")->parent(), "", Type::Local},
        {"child of the local root", files.local("x")->parent()->child("y"), "y", Type::Local},
        {"sibling of dir/a", files.external("dir/a")->sibling("b"), "dir/b", Type::External},
        {"sibling of a", files.local("a")->sibling("b"), "b", Type::Local},
        {"child of internal data", files.internal("data")->child("packed.atlas"), "data/packed.atlas", Type::Internal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.handle->path(), c.path);
        EXPECT_EQ(c.handle->type(), c.type);
        // Navigation has to return the iOS handle type and not a plain FileHandle, or the next
        // file() call could miss the roots of this platform.
        EXPECT_NE(dynamic_cast<IOSFileHandle *>(c.handle.get()), nullptr);
    }
    EXPECT_EQ(files.internal("data")->child("packed.atlas")->file().getPath(),
              files.roots().internalPath + "/data/packed.atlas");
    for (Type type : {Type::Local, Type::Internal, Type::Absolute}) {
        SCOPED_TRACE(Files::nameOf(type));
        // Getting a handle for the empty path works; it is the step to a sibling that fails, since
        // a root has no parent to hold one.
        EXPECT_EQ(test::errorMessageOf([&] { files.getFileHandle("", type)->sibling("b"); }),
                  "Cannot get the sibling of the root.");
    }
}

TEST_F(IOSFilesTest, LocalFilesAreWrittenAndReadUnderTheLocalRoot) {
    // Each step asks for a new handle, so the text has to come back from the disk and not from
    // state kept in a handle.
    files.local("world.json")->writeString("{}123", false);
    EXPECT_TRUE(std::filesystem::exists(root + "/Library/local/world.json"));
    EXPECT_EQ(files.local("world.json")->readString(), "{}123");
    EXPECT_TRUE(files.local("world.json")->delete_());
    EXPECT_FALSE(files.local("world.json")->exists());
}

} // namespace
} // namespace vuz
