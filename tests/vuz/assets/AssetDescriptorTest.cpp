/*
 * Checks that a descriptor keeps its name and type as given, and that a loading task asks the file
 * resolver only when the descriptor has no file yet. FixedResolver counts its calls and answers
 * with one file whatever the name, so a needless lookup shows both in the count and in the text
 * that gets loaded. The tasks are driven by hand with a loader that works on the calling thread.
 */
#include "vuz/assets/AssetDescriptor.h"

#include <gtest/gtest.h>

#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/assets/FakeAssets.h"
#include "vuz/assets/AssetLoadingTask.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/FileHandleResolver.h"
#include "vuz/files/FileHandle.h"

namespace vuz {
namespace {

// Resolves every name to one fixed file, to show which requests are resolved at all.
class FixedResolver : public FileHandleResolver {
public:
    explicit FixedResolver(Ref<FileHandle> file) : file(std::move(file)) {}
    Ref<FileHandle> resolve(const std::string &) override {
        resolved++;
        return file;
    }
    Ref<FileHandle> file;
    int resolved = 0;
};

TEST(AssetDescriptorTest, textIsTheNameAndTheTypesFullName) {
    AssetDescriptor desc("data/packed.atlas", Class::of<test::FakeAsset>());
    EXPECT_EQ("data/packed.atlas, vuz::test::FakeAsset", desc.toString());
    // A descriptor made from a name alone has no file until a task resolves it.
    EXPECT_EQ(nullptr, desc.getFile());
    // Names from strings are kept as written.
    EXPECT_NE(AssetDescriptor("data\\a.png", nullptr).fileName, AssetDescriptor("data/a.png", nullptr).fileName);
}

TEST(AssetDescriptorTest, aDescriptorOfAFileIsNeverResolvedAgain) {
    test::RecordingApplication app;
    test::TempFiles files;
    test::TempFiles::put(files.internalRoot() / "data/given", "given");
    test::TempFiles::put(files.internalRoot() / "data/other", "other");
    auto given = files.internal("data/given");
    auto desc = make<AssetDescriptor>(given, Class::of<test::FakeAsset>());
    EXPECT_EQ("data/given", desc->fileName);
    EXPECT_EQ(given, desc->getFile());

    auto resolver = std::make_shared<FixedResolver>(files.internal("data/other"));
    auto loader = make<test::SyncFakeLoader<test::FakeAsset>>(resolver, make<test::Journal>());
    AssetManager manager(resolver, false);
    auto task = make<AssetLoadingTask>(manager, desc, loader, nullptr);
    // One step is enough: the loader has no worker half and the file names no dependencies.
    ASSERT_TRUE(task->update());
    EXPECT_EQ("given", task->getAsset().as<test::FakeAsset>()->text);
    EXPECT_EQ(0, resolver->resolved);

    // A request by name goes through the resolver once.
    auto byName = make<AssetDescriptor>("by name", Class::of<test::FakeAsset>());
    auto named = make<AssetLoadingTask>(manager, byName, loader, nullptr);
    ASSERT_TRUE(named->update());
    EXPECT_EQ("other", named->getAsset().as<test::FakeAsset>()->text);
    EXPECT_EQ(1, resolver->resolved);
    // The task stores the resolved file in the descriptor it was given.
    EXPECT_EQ(resolver->file, byName->getFile());
}

} // namespace
} // namespace vuz
