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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(staysInFolder(*folder, c.name), c.stays);
    }
    // The folder of a file named without one is the current folder.
    EXPECT_TRUE(staysInFolder(FileHandle(""), "a.png"));
    EXPECT_FALSE(staysInFolder(FileHandle(""), "../a.png"));
    // Class-path resources are judged by their names alone.
    EXPECT_TRUE(staysInFolder(*files.classpath("models"), "a/b.png"));
    EXPECT_FALSE(staysInFolder(*files.classpath("models"), "../b.png"));
}

} // namespace
} // namespace vuz
