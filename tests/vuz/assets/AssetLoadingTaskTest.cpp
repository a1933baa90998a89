/*
 * Checks how a loading task splits its work between the worker thread and the thread that calls
 * update. The journal records loader calls with their asset and thread, and the gate stops the
 * worker inside the loading half so that the steps in between can be examined. update doesn't wait
 * for a held worker: it submits a run, polls it and, once it is done, does the last half itself.
 * Tests that don't need the pause open the gate at once and poll until everything is loaded.
 */
#include "vuz/assets/AssetLoadingTask.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/assets/FakeAssets.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetErrorListener.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/utils/Logger.h"

namespace vuz {
namespace {

using test::FakeAsset;
using test::OtherAsset;
using Events = std::vector<std::string>;

class FailureListener : public AssetErrorListener {
public:
    void error(const Ref<AssetDescriptor> &asset, std::exception_ptr throwable) override {
        std::lock_guard lock(lock_);
        // Rethrows the pointer to read its message and its cause, joined as "name: message /
        // cause".
        failures.push_back(asset->fileName + ": " + test::errorMessageOf([&] { std::rethrow_exception(throwable); }) +
                           " / " + test::causeMessageOf([&] { std::rethrow_exception(throwable); }));
    }
    std::mutex lock_;
    Events failures;
};

// A manager whose FakeAsset loader works in two halves on the real "AssetManager" worker, held at a gate.
class AssetLoadingTaskTest : public ::testing::Test {
protected:
    AssetLoadingTaskTest() { manager.setLoader(Class::of<FakeAsset>(), loader); }
    ~AssetLoadingTaskTest() override {
        // Lets the worker go before any member is destroyed, even when an ASSERT ends the test
        // early; otherwise it could still stand at the gate while the manager is torn down.
        gate->open();
        loader->dependencyGate = nullptr;
    }
    void put(const std::string &name, const std::string &content) {
        test::TempFiles::put(files.internalRoot() / name, content);
    }
    bool loadAll() {
        return test::eventually([&] { return manager.update(); });
    }

    test::RecordingApplication app;
    test::TempFiles files;
    Ref<test::Journal> journal = make<test::Journal>();
    Ref<test::Gate> gate = make<test::Gate>();
    Ref<FileHandleResolver> resolver = std::make_shared<InternalFileHandleResolver>();
    Ref<test::AsyncFakeLoader> loader = make<test::AsyncFakeLoader>(resolver, journal, gate);
    AssetManager manager{resolver, false};
};

TEST_F(AssetLoadingTaskTest, theWorkerHalfRunsOnTheWorkerAndTheRestOnTheDrivingThread) {
    put("a", "text");
    manager.load<FakeAsset>("a");
    EXPECT_FALSE(manager.update()); // submits the worker's run
    // With the worker at the gate the journal can't change, so the exact comparison below doesn't
    // race with it.
    ASSERT_TRUE(gate->waitArrivals(1));
    // Held at the gate: steps only poll.
    EXPECT_FALSE(manager.update());
    EXPECT_FALSE(manager.update());
    EXPECT_EQ((Events{"deps a @AssetManager", "async a @AssetManager"}), journal->events());
    EXPECT_FALSE(manager.isLoaded("a"));

    gate->open();
    ASSERT_TRUE(loadAll());
    EXPECT_EQ((Events{"deps a @AssetManager", "async a @AssetManager", "sync a @main"}), journal->events());
    EXPECT_EQ("text", manager.get<FakeAsset>("a")->text);
}

TEST_F(AssetLoadingTaskTest, anAssetWithDependenciesTakesASecondWorkerRun) {
    gate->open();
    put("font", "dep page\n");
    put("page", "");
    manager.load<FakeAsset>("font");
    ASSERT_TRUE(loadAll());
    // The first run for font only finds the dependency. page then goes through both halves, and
    // only after that does font get its second run, so its loading half can rely on page.
    EXPECT_EQ((Events{"deps font @AssetManager", "deps page @AssetManager", "async page @AssetManager",
                      "sync page @main", "async font @AssetManager", "sync font @main"}),
              journal->events());
    EXPECT_EQ(1, manager.getReferenceCount("page"));
}

TEST_F(AssetLoadingTaskTest, anEmptyDependencyListStillWaitsForTheLoadingRun) {
    gate->open();
    // This declares a list with nothing in it, unlike having no list at all. Loading then takes a
    // run of its own, though the events look the same and no dependencies are recorded.
    put("a", "deps\n");
    manager.load<FakeAsset>("a");
    ASSERT_TRUE(loadAll());
    EXPECT_EQ((Events{"deps a @AssetManager", "async a @AssetManager", "sync a @main"}), journal->events());
    EXPECT_EQ(nullptr, manager.getDependencies("a"));
}

TEST_F(AssetLoadingTaskTest, aTaskCancelledBeforeItsRunStartsNeverCallsTheLoader) {
    put("x", "");
    put("a", "");
    auto dependencyGate = make<test::Gate>();
    // Stops the worker in the dependency half of x, so that what is submitted afterwards queues up
    // behind it.
    loader->dependencyGate = dependencyGate;
    auto otherJournal = make<test::Journal>();
    manager.setLoader(Class::of<OtherAsset>(), make<test::AsyncFakeLoader>(resolver, otherJournal));

    manager.load<FakeAsset>("x");
    manager.update();
    ASSERT_TRUE(dependencyGate->waitArrivals(1)); // the worker is busy with x
    manager.unload("x");
    manager.load<OtherAsset>("a");
    EXPECT_FALSE(manager.update()); // pops the cancelled x
    EXPECT_FALSE(manager.update()); // a's run waits behind x's
    manager.unload("a");
    dependencyGate->open();
    gate->open();
    ASSERT_TRUE(loadAll());
    manager.dispose(); // waits for the worker's queue to drain
    // There is no deps or async entry for a: its run found the task cancelled and left the loader
    // alone.
    EXPECT_EQ((Events{"unloadAsync a @main"}), otherJournal->events());
    EXPECT_TRUE(journal->contains("unloadAsync x @main"));
    EXPECT_FALSE(manager.isLoaded("x"));
    EXPECT_FALSE(manager.isLoaded("a"));
}

TEST_F(AssetLoadingTaskTest, workerFailuresArriveWrappedWithTheAssetsName) {
    gate->open();
    // A declared (empty) list puts the worker half in a run of its own.
    put("bad", "deps\nfail\n");
    put("good", "");
    auto listener = std::make_shared<FailureListener>();
    manager.setErrorListener(listener);
    manager.load<FakeAsset>("missing");
    manager.load<FakeAsset>("bad");
    manager.load<FakeAsset>("good");
    // Both failures go to the listener, so loading carries on to good. missing has no file and
    // fails in the dependency half; bad fails in the loading half, with a different message.
    ASSERT_TRUE(loadAll());
    ASSERT_EQ(2u, listener->failures.size());
    EXPECT_TRUE(listener->failures[0].starts_with("missing: Couldn't load dependencies of asset: missing / "))
        << listener->failures[0];
    EXPECT_EQ("bad: Couldn't load asset: bad / vuz::VuzRuntimeException: Bad asset: bad", listener->failures[1]);
    EXPECT_TRUE(manager.isLoaded("good"));
}

TEST_F(AssetLoadingTaskTest, startTimesAreTakenOnlyAtDebugLevel) {
    auto desc = make<AssetDescriptor>("a", Class::of<FakeAsset>());
    // The level is read when the task is made; 0 means that no time was taken.
    EXPECT_EQ(0, make<AssetLoadingTask>(manager, desc, loader, nullptr)->startTime);
    manager.getLogger()->setLevel(Logger::DEBUG);
    EXPECT_NE(0, make<AssetLoadingTask>(manager, desc, loader, nullptr)->startTime);
}

} // namespace
} // namespace vuz
