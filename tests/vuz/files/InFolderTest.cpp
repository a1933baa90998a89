#include "vuz/files/InFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFiles.h"

namespace vuz {
namespace {

using test::TempFiles;

TEST(InFolderTest, ANameStaysInTheFolderUnlessItClimbsOrLinksOut) {
    TempFiles files;
    const std::filesystem::path root = files.internalRoot();
    TempFiles::put(root / "outside.png", "x");
    TempFiles::put(root / "models/inside.png", "x");
    TempFiles::put(root / "other/deep.png", "x");
    std::filesystem::create_symlink(root / "outside.png", root / "models/link.png");
    std::filesystem::create_directory_symlink(root / "other", root / "models/linked");
    std::filesystem::create_symlink(root / "models/inside.png", root / "models/near.png");
    // A "\\" is a plain character of a name here, though a handle's path shows it as "/".
    std::filesystem::create_symlink(root / "outside.png", root / "models/a\\b.png");
    std::filesystem::create_directory_symlink(root / "other", root / "models/d\\x");
    const Ref<FileHandle> folder = files.internal("models");
    const struct {
        std::string name;
        bool stays;
    } cases[] = {
        {"inside.png", true},
        {"./inside.png", true},
        {"sub/absent.png", true},
        {"sub/../inside.png", true},
        {"near.png", true},
        {"../outside.png", false},
        {"sub/../../outside.png", false},
        {"../../../../../../etc/passwd", false},
        {"/etc/passwd", false},
        {(root / "models/inside.png").string(), false},
        {"..\\outside.png", false},
        {"sub\\..\\..\\outside.png", false},
        {"link.png", false},
        {"linked/deep.png", false},
        {"a\\b.png", false},
        {"d\\x/deep.png", false},
        {"sub\\inside.png", true},
        {std::string("inside.png\0x", 12), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(staysInFolder(*folder, c.name), c.stays);
    }
    // The folder of a file named without one is the current folder.
    EXPECT_TRUE(staysInFolder(FileHandle(""), "a.png"));
    EXPECT_FALSE(staysInFolder(FileHandle(""), "../a.png"));
    // The folder of a file named by one component alone is the current folder, whatever the handle's kind.
    EXPECT_EQ(folderOf(FileHandle("m.obj"))->file().getPath(), "");
    EXPECT_EQ(folderOf(FileHandle("/m.obj"))->file().getPath(), "/");
    EXPECT_EQ(folderOf(*files.internal("models/m.obj"))->path(), files.internal("models")->path());
    EXPECT_EQ(folderOf(*files.internal("m.obj"))->type(), Files::FileType::Internal);
    // Class-path resources are judged by their names alone.
    EXPECT_TRUE(staysInFolder(*files.classpath("models"), "a/b.png"));
    EXPECT_FALSE(staysInFolder(*files.classpath("models"), "../b.png"));
}

} // namespace
} // namespace vuz
