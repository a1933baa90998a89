/*
 * Checks the asset manager's bookkeeping: reference counts, dependencies, progress, the choice of
 * loader, callbacks and failures. The assets are small text files read by fake loaders, where a
 * line "dep x" declares a dependency and "fail" makes loading throw. These loaders work on the
 * calling thread, so an update does one predictable step and the journal gives the exact order of
 * loader calls. load only queues a request; update or finishLoading does the work. An object is
 * disposed when its count reaches zero, so tests hold references of their own to look at disposed
 * afterwards.
 */
#include "vuz/assets/AssetManager.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/assets/FakeAssets.h"
#include "vuz/Music.h"
#include "vuz/Sound.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetErrorListener.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/utils/I18NBundle.h"
#include "vuz/utils/Logger.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

using test::FakeAsset;
using test::OtherAsset;

class CountingCallback : public AssetLoaderParameters::LoadedCallback {
public:
    void finishedLoading(AssetManager &manager, const std::string &fileName, const Class *type) override {
        // The suffix tells whether the asset could already be fetched when the callback ran.
        calls.push_back(fileName + " " + type->getSimpleName() + (manager.isLoaded(fileName) ? " loaded" : ""));
    }
    std::vector<std::string> calls;
};

class RecordingListener : public AssetErrorListener {
public:
    void error(const Ref<AssetDescriptor> &asset, std::exception_ptr throwable) override {
        failed.push_back(asset->fileName);
        causes.push_back(test::errorMessageOf([&] { std::rethrow_exception(throwable); }));
    }
    std::vector<std::string> failed, causes;
};

// A manager over the test's internal files whose FakeAsset and OtherAsset loaders work on the driving thread.
class AssetManagerTest : public ::testing::Test {
protected:
    AssetManagerTest() {
        // Both loaders write to the same journal, which keeps the order across the two types.
        manager.setLoader(Class::of<FakeAsset>(), make<test::SyncFakeLoader<FakeAsset>>(resolver, journal));
        manager.setLoader(Class::of<OtherAsset>(), make<test::SyncFakeLoader<OtherAsset>>(resolver, journal));
    }
    void put(const std::string &name, const std::string &content) {
        test::TempFiles::put(files.internalRoot() / name, content);
    }
    Ref<FakeAsset> asset(const std::string &name) { return manager.get<FakeAsset>(name); }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto &line : app.lines())
            if (line.tag == "AssetManager") out.push_back(line.message);
        return out;
    }
    bool logged(const std::string &message) {
        auto all = messages();
        return std::find(all.begin(), all.end(), message) != all.end();
    }
    // An atlas-like asset "atlas" with two page-like dependencies "t1" and "t2".
    void putAtlas() {
        put("atlas", "dep t1\ndep t2\n");
        put("t1", "page one");
        put("t2", "page two");
    }

    test::RecordingApplication app;
    test::TempFiles files;
    Ref<test::Journal> journal = make<test::Journal>();
    Ref<FileHandleResolver> resolver = std::make_shared<InternalFileHandleResolver>();
    // false leaves out the default loaders. Declared last and so destroyed first, while the files,
    // the journal and the application still exist.
    AssetManager manager{resolver, false};
};

TEST_F(AssetManagerTest, theSameRequestTwiceLoadsOnceAndCountsTwo) {
    put("a", "text of a");
    // Set so that the unload messages checked below are let through.
    manager.getLogger()->setLevel(Logger::INFO);
    manager.load<FakeAsset>("a");
    // By the time this second request is handled a is loaded, so it adds a reference and calls no
    // loader.
    manager.load<FakeAsset>("a");
    manager.finishLoading();

    EXPECT_EQ((std::vector<std::string>{"deps a", "load a"}), journal->events());
    EXPECT_EQ("text of a", asset("a")->text);
    EXPECT_EQ(2, manager.getReferenceCount("a"));

    Ref<FakeAsset> a = asset("a");
    manager.unload("a");
    EXPECT_EQ(1, manager.getReferenceCount("a"));
    EXPECT_EQ(0, a->disposed);
    EXPECT_TRUE(logged("Unload (decrement): a"));
    manager.unload("a");
    EXPECT_EQ(1, a->disposed);
    EXPECT_FALSE(manager.isLoaded("a"));
    EXPECT_TRUE(logged("Unload (dispose): a"));
    EXPECT_EQ("Asset not loaded: a", test::errorMessageOf([&] { manager.unload("a"); }));
}

TEST_F(AssetManagerTest, dependenciesLoadLastFirstAndAreReleasedWithTheirParent) {
    putAtlas();
    manager.load<FakeAsset>("atlas");
    manager.finishLoading();

    // The atlas names t1 before t2, but the last one named is loaded first, and the atlas itself
    // comes last, once both pages are there. getDependencies still gives the order in the file.
    EXPECT_EQ((std::vector<std::string>{"deps atlas", "deps t2", "load t2", "deps t1", "load t1", "load atlas"}),
              journal->events());
    EXPECT_EQ(1, manager.getReferenceCount("t1"));
    EXPECT_EQ(1, manager.getReferenceCount("t2"));
    ASSERT_NE(nullptr, manager.getDependencies("atlas"));
    EXPECT_EQ((std::vector<std::string>{"t1", "t2"}), *manager.getDependencies("atlas"));

    Ref<FakeAsset> atlas = asset("atlas"), t1 = asset("t1"), t2 = asset("t2");
    // This takes one reference from each page; both stood at 1, so they go with the atlas.
    manager.unload("atlas");
    EXPECT_EQ(1, atlas->disposed);
    EXPECT_EQ(1, t1->disposed);
    EXPECT_EQ(1, t2->disposed);
    EXPECT_EQ(0, manager.getLoadedAssets());
    EXPECT_EQ(nullptr, manager.getDependencies("atlas"));
}

TEST_F(AssetManagerTest, aSharedDependencyKeepsTheReferenceOfItsOtherOwner) {
    putAtlas();
    manager.load<FakeAsset>("t1");
    manager.finishLoading();
    manager.load<FakeAsset>("atlas");
    manager.load<FakeAsset>("atlas");
    manager.finishLoading();

    // Each later request of the atlas also takes a reference to its pages.
    EXPECT_EQ(2, manager.getReferenceCount("atlas"));
    // t1 holds one reference from its own request and one from each of the two atlas requests, 3
    // in all; t2 holds 2. The two unloads take these back one by one: t1 goes 3, 2, 1 and stays,
    // t2 goes 2, 1, 0 and is released.
    EXPECT_EQ(3, manager.getReferenceCount("t1"));
    EXPECT_EQ(2, manager.getReferenceCount("t2"));
    manager.unload("atlas");
    manager.unload("atlas");
    EXPECT_FALSE(manager.isLoaded("atlas"));
    EXPECT_FALSE(manager.isLoaded("t2"));
    EXPECT_EQ(1, manager.getReferenceCount("t1"));
    EXPECT_EQ(0, asset("t1")->disposed);
}

TEST_F(AssetManagerTest, aDependencyListedTwiceLoadsOnce) {
    // A repeated name is recorded once and takes one reference, which matches the one that
    // unloading the atlas gives back.
    put("atlas", "dep t1\ndep t1\n");
    put("t1", "");
    manager.load<FakeAsset>("atlas");
    manager.finishLoading();
    EXPECT_EQ((std::vector<std::string>{"deps atlas", "deps t1", "load t1", "load atlas"}), journal->events());
    EXPECT_EQ((std::vector<std::string>{"t1"}), *manager.getDependencies("atlas"));
    EXPECT_EQ(1, manager.getReferenceCount("t1"));
}

TEST_F(AssetManagerTest, progressCountsTheTasksOfTheRequestInProgress) {
    putAtlas();
    EXPECT_EQ(1.0f, manager.getProgress());
    manager.load<FakeAsset>("atlas");
    EXPECT_EQ(0.0f, manager.getProgress());
    // Step 0 lists the dependencies and makes three tasks, none finished. Steps 1 to 3 finish t2,
    // t1 and the atlas: 1/3, 2/3 and 1. The pages count within the atlas request, not as requests
    // of their own.
    const float expected[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
    for (int step = 0; step < 4; step++) {
        SCOPED_TRACE(step);
        EXPECT_EQ(step == 3, manager.update());
        EXPECT_FLOAT_EQ(expected[step], manager.getProgress());
    }
    EXPECT_TRUE(manager.isFinished());
    EXPECT_EQ(0, manager.getQueuedAssets());
}

TEST_F(AssetManagerTest, aRequestOfANameHeldUnderAnotherTypeFailsAndQueuesNothing) {
    putAtlas();
    struct Case {
        const char *name;
        std::function<void(AssetManager &)> setUp;
        const char *message;
    };
    // A name can be held in three places, and each has its own message. In the task case nobody
    // asked for t1 directly; the first update of the atlas put it there as a FakeAsset.
    const Case cases[] = {
        {"queued", [](AssetManager &m) { m.load<FakeAsset>("t1"); },
         "Asset with name 't1' already in preload queue, but has different type (expected: OtherAsset, found: "
         "FakeAsset)"},
        {"task", [](AssetManager &m) { m.load<FakeAsset>("atlas"), m.update(); },
         "Asset with name 't1' already in task list, but has different type (expected: OtherAsset, found: "
         "FakeAsset)"},
        {"loaded", [](AssetManager &m) { m.load<FakeAsset>("t1"), m.finishLoading(); },
         "Asset with name 't1' already loaded, but has different type (expected: OtherAsset, found: FakeAsset)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssetManager fresh(resolver, false);
        fresh.setLoader(Class::of<FakeAsset>(), make<test::SyncFakeLoader<FakeAsset>>(resolver, journal));
        fresh.setLoader(Class::of<OtherAsset>(), make<test::SyncFakeLoader<OtherAsset>>(resolver, journal));
        c.setUp(fresh);
        int queued = fresh.getQueuedAssets();
        EXPECT_EQ(c.message, test::errorMessageOf([&] { fresh.load<OtherAsset>("t1"); }));
        EXPECT_EQ(queued, fresh.getQueuedAssets());
        fresh.finishLoading();
        // The refused request left the earlier one intact, so t1 still loads with its first type.
        EXPECT_EQ(Class::of<FakeAsset>(), fresh.getAssetType("t1"));
    }
}

TEST_F(AssetManagerTest, theLongestMatchingSuffixChoosesTheLoader) {
    auto plain = make<test::SyncFakeLoader<FakeAsset>>(resolver, journal);
    auto json = make<test::SyncFakeLoader<FakeAsset>>(resolver, journal);
    auto binary = make<test::SyncFakeLoader<FakeAsset>>(resolver, journal);
    manager.setLoader(Class::of<FakeAsset>(), plain);
    manager.setLoader(Class::of<FakeAsset>(), ".g3db", binary);
    manager.setLoader(Class::of<FakeAsset>(), "x.g3db", json);
    // a.g3db ends in .g3db only. ax.g3db ends in both suffixes, and x.g3db with 6 characters beats
    // .g3db with 5. a.obj matches neither and falls to the loader registered without a suffix.
    EXPECT_EQ(binary, manager.getLoader(Class::of<FakeAsset>(), "a.g3db"));
    EXPECT_EQ(json, manager.getLoader(Class::of<FakeAsset>(), "ax.g3db"));
    EXPECT_EQ(plain, manager.getLoader(Class::of<FakeAsset>(), "a.obj"));
    EXPECT_EQ(plain, manager.getLoader(Class::of<FakeAsset>()));

    AssetManager bare(resolver, false);
    // OtherAsset has no loader without a suffix here, so a name that doesn't end in .obj finds
    // none. The loader is only registered, never run, so its own asset type doesn't matter.
    bare.setLoader(Class::of<OtherAsset>(), ".obj", binary);
    EXPECT_EQ(nullptr, bare.getLoader(Class::of<OtherAsset>(), "a.g3db"));
    EXPECT_EQ(nullptr, bare.getLoader(Class::of<OtherAsset>()));
    EXPECT_EQ("No loader for type: OtherAsset", test::errorMessageOf([&] { bare.load<OtherAsset>("a.g3db"); }));
    EXPECT_EQ(0, bare.getQueuedAssets());
    EXPECT_EQ("No loader for type: I18NBundle", test::errorMessageOf([&] { manager.load<I18NBundle>("b"); }));
    EXPECT_EQ(0, manager.getQueuedAssets());

    EXPECT_EQ("type cannot be null.", test::errorMessageOf([&] { manager.setLoader(nullptr, plain); }));
    EXPECT_EQ("loader cannot be null.",
              test::errorMessageOf([&] { manager.setLoader(Class::of<FakeAsset>(), nullptr); }));
}

TEST_F(AssetManagerTest, diagnosticsListEveryAssetWithCountsAndDependencies) {
    putAtlas();
    EXPECT_EQ("", manager.getDiagnostics());
    manager.load<FakeAsset>("t1");
    manager.load<FakeAsset>("atlas");
    manager.finishLoading();
    // t1 has one reference from its request and one from the atlas. Only an asset with
    // dependencies gets a deps part, with a comma after each name.
    const std::map<std::string, std::string> lines = {
        {"atlas", "atlas, FakeAsset, refs: 1, deps: [t1,t2,]"},
        {"t1", "t1, FakeAsset, refs: 2"},
        {"t2", "t2, FakeAsset, refs: 1"},
    };
    std::string expected;
    // The expected text is put together in the order getAssetNames gives, so the test doesn't
    // depend on how the manager orders its assets.
    for (const std::string &name : manager.getAssetNames())
        expected += (expected.empty() ? "" : "\n") + lines.at(name);
    EXPECT_EQ(3u, manager.getAssetNames().size());
    EXPECT_EQ(expected, manager.getDiagnostics());
}

TEST_F(AssetManagerTest, queriesFindAssetsByNameTypeAndObject) {
    put("a", "");
    manager.load<FakeAsset>("a");
    // A queued name is already contained, but it isn't loaded until the work is done.
    EXPECT_TRUE(manager.contains("a"));
    EXPECT_FALSE(manager.contains("a", Class::of<OtherAsset>()));
    EXPECT_FALSE(manager.isLoaded("a"));
    manager.finishLoading();

    Ref<FakeAsset> a = asset("a");
    EXPECT_TRUE(manager.contains("a", Class::of<FakeAsset>()));
    EXPECT_EQ(a, manager.get("a").as<FakeAsset>());
    // false asks for an empty result instead of an error; without it a wrong type is reported just
    // like an absent asset.
    EXPECT_FALSE(manager.get("a", Class::of<OtherAsset>(), false));
    EXPECT_EQ("Asset not loaded: a", test::errorMessageOf([&] { manager.get("a", Class::of<OtherAsset>()); }));
    EXPECT_TRUE(manager.containsAsset(LoadedAsset(a)));
    // Assets are found by identity, so a second object made for the same name doesn't count.
    EXPECT_FALSE(manager.containsAsset(LoadedAsset(make<FakeAsset>("a", ""))));
    EXPECT_EQ("a", manager.getAssetFileName(LoadedAsset(a)));
    std::vector<LoadedAsset> all;
    EXPECT_EQ(1u, manager.getAll(Class::of<FakeAsset>(), all).size());
    EXPECT_EQ("Asset not loaded: b", test::errorMessageOf([&] { manager.getReferenceCount("b"); }));
    EXPECT_EQ("Asset not loaded: b", test::errorMessageOf([&] { manager.setReferenceCount("b", 3); }));
    manager.setReferenceCount("a", 5);
    EXPECT_EQ(5, manager.getReferenceCount("a"));
    EXPECT_EQ(0, a->disposed);
}

TEST_F(AssetManagerTest, callbacksHearOfLoadsRepeatedRequestsAndQueuedUnloadsOfLoadedAssets) {
    put("a", "");
    auto parameters = make<AssetLoaderParameters>();
    auto callback = std::make_shared<CountingCallback>();
    parameters->loadedCallback = callback;
    manager.load("a", Class::of<FakeAsset>(), parameters);
    manager.finishLoading();
    manager.load("a", Class::of<FakeAsset>(), parameters);
    manager.finishLoading();
    // This request is still queued when unload drops it. The asset is loaded from before, so the
    // callback is told all the same, for the third time, while the count stays at the 2 references
    // of the first two requests.
    manager.load("a", Class::of<FakeAsset>(), parameters);
    manager.unload("a");
    EXPECT_EQ((std::vector<std::string>{"a FakeAsset loaded", "a FakeAsset loaded", "a FakeAsset loaded"}),
              callback->calls);
    EXPECT_EQ(2, manager.getReferenceCount("a"));
}

TEST_F(AssetManagerTest, unloadingTheRequestInProgressCancelsItAndKeepsItsLoadedDependencies) {
    putAtlas();
    manager.load<FakeAsset>("atlas");
    manager.update(); // the atlas has injected its pages
    manager.update(); // t2 is loaded
    manager.unload("atlas");
    // Finishes the remaining page, t1, but not the atlas. Both pages keep the reference taken for
    // the atlas, since cancelling it doesn't release them.
    manager.finishLoading();
    EXPECT_FALSE(manager.isLoaded("atlas"));
    EXPECT_FALSE(journal->contains("load atlas"));
    EXPECT_EQ(1, manager.getReferenceCount("t1"));
    EXPECT_EQ(1, manager.getReferenceCount("t2"));
}

TEST_F(AssetManagerTest, unloadingAQueuedNameDropsTheFirstRequestAndNeverFails) {
    put("a", "");
    put("b", "");
    manager.load<FakeAsset>("a");
    manager.load<FakeAsset>("b");
    // Removes the queued request instead of looking for a loaded asset. The total to load falls
    // from 2 to 1 with it, so the single update that loads b brings progress to 1.
    manager.unload("a");
    EXPECT_EQ(1, manager.getQueuedAssets());
    manager.update();
    EXPECT_EQ(1.0f, manager.getProgress());
    EXPECT_FALSE(manager.isLoaded("a"));
    EXPECT_TRUE(manager.isLoaded("b"));
}

TEST_F(AssetManagerTest, aFailedDependencyWithAListenerDropsItsParentAndLoadingGoesOn) {
    // t1 is loaded first, being last in the list, so it is already there when bad fails.
    put("atlas", "dep bad\ndep t1\n");
    put("t1", "");
    put("bad", "fail\n");
    put("c", "");
    auto listener = std::make_shared<RecordingListener>();
    manager.setErrorListener(listener);
    manager.load<FakeAsset>("atlas");
    manager.load<FakeAsset>("c");
    manager.finishLoading();

    // The listener hears of bad but not of the atlas, which is dropped with it. t1 keeps its
    // reference.
    EXPECT_EQ((std::vector<std::string>{"bad"}), listener->failed);
    EXPECT_EQ((std::vector<std::string>{"Bad asset: bad"}), listener->causes);
    EXPECT_FALSE(manager.isLoaded("atlas"));
    EXPECT_TRUE(manager.isLoaded("c"));
    EXPECT_EQ(1, manager.getReferenceCount("t1"));
    // The dropped atlas still counts as requested, but not as loaded.
    EXPECT_LT(manager.getProgress(), 1.0f);
    // Dropped after the failure: waiting for it would never end.
    EXPECT_EQ("Asset not loaded: atlas", test::errorMessageOf([&] { manager.finishLoadingAsset("atlas"); }));
}

TEST_F(AssetManagerTest, aFailureWithoutAListenerLeavesUpdateAndKeepsTheQueue) {
    put("bad", "fail\n");
    put("c", "");
    manager.load<FakeAsset>("bad");
    manager.load<FakeAsset>("c");
    // With no listener the error leaves update, wrapped, so the message is read from its cause. c
    // stays in the queue.
    EXPECT_EQ("Bad asset: bad", test::causeMessageOf([&] { manager.update(); }));
    // The queue now holds c, then bad. finishLoading loads c before bad throws again, which is why
    // c is loaded at the end.
    EXPECT_THROW(
        {
            manager.load<FakeAsset>("bad");
            manager.finishLoading();
        },
        VuzRuntimeException);
    EXPECT_FALSE(manager.isLoaded("bad"));
    EXPECT_EQ(0, manager.getQueuedAssets());
    EXPECT_TRUE(manager.isLoaded("c"));
}

TEST_F(AssetManagerTest, finishLoadingAssetWaitsForQueuedNamesAndRefusesUnknownOnes) {
    put("a", "hello");
    // Nobody has requested a, so no amount of waiting would load it.
    EXPECT_EQ("Asset not loaded: a", test::errorMessageOf([&] { manager.finishLoadingAsset("a"); }));
    manager.load<FakeAsset>("a");
    EXPECT_EQ("hello", manager.finishLoadingAsset<FakeAsset>("a")->text);
    EXPECT_EQ("hello", manager.finishLoadingAsset<FakeAsset>("a")->text);
}

TEST_F(AssetManagerTest, clearReleasesRootsFirstAndTakesAsManyPassesAsReferences) {
    putAtlas();
    manager.load<FakeAsset>("t1");
    manager.load<FakeAsset>("atlas");
    manager.finishLoading();
    Ref<FakeAsset> atlas = asset("atlas"), t1 = asset("t1"), t2 = asset("t2");
    put("late", "");
    manager.load<FakeAsset>("late");
    // t1 stands at 2, its own request and the atlas. Releasing the atlas takes off one and brings
    // t2 to 0; the other reference to t1 has to be dropped as well before it goes. The counts of 1
    // below show that nothing is disposed twice.
    manager.clear();
    EXPECT_EQ(1, atlas->disposed);
    EXPECT_EQ(1, t1->disposed);
    EXPECT_EQ(1, t2->disposed);
    EXPECT_EQ(0, manager.getLoadedAssets());
    EXPECT_FALSE(journal->contains("load late"));
    EXPECT_EQ(1.0f, manager.getProgress());
}

TEST_F(AssetManagerTest, loaderRegisteredByALaterLibraryJoinsTheDefaults) {
    // The defaults are shared between managers, and a manager takes its loaders from them when it
    // is built.
    AssetManager::addDefaultLoader(Class::of<OtherAsset>(), ".other", [&](const Ref<FileHandleResolver> &r) {
        return make<test::SyncFakeLoader<OtherAsset>>(r, journal);
    });
    AssetManager withDefaults(resolver);
    // Removed before the checks, because the factory uses this fixture's journal and must not
    // outlive it. withDefaults keeps the loader it already has.
    AssetManager::removeDefaultLoader(Class::of<OtherAsset>(), ".other");
    AssetManager without(resolver);

    EXPECT_NE(nullptr, withDefaults.getLoader(Class::of<OtherAsset>(), "a.other"));
    EXPECT_EQ(nullptr, withDefaults.getLoader(Class::of<OtherAsset>(), "a.txt"));
    EXPECT_EQ(nullptr, without.getLoader(Class::of<OtherAsset>(), "a.other"));
    for (const Class *type : {Class::of<Sound>(), Class::of<Music>(), Class::of<I18NBundle>()}) {
        EXPECT_NE(nullptr, without.getLoader(type)) << type->getName();
        // manager was built without the defaults, so even these types have no loader there.
        EXPECT_EQ(nullptr, manager.getLoader(type)) << type->getName();
    }
}

} // namespace
} // namespace vuz
