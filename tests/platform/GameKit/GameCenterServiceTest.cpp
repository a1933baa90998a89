#include "platform/GameKit/GameCenterService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Foundation/NSLog.h"
#include "platform/GameKit/GKScore.h"
#include "support/StoreFaults.h"
#include "support/TempDir.h"
#include "support/UnreadableFolder.h"
#include "support/ios/ScopedHome.h"
#include "support/ios/ScopedVariables.h"

namespace platform {
namespace {

// The local service with a signed-in player and its store under a fresh HOME; log lines are kept.
class GameCenterServiceTest : public ::testing::Test {
protected:
    GameCenterServiceTest() {
        service().drain();
        service().setAuthenticated(true);
        previousSink_ = setNSLogSink([this](const std::string &line) { log_.push_back(line); });
    }
    ~GameCenterServiceTest() override {
        service().drain();
        service().setAuthenticated(false);
        setNSLogSink(previousSink_);
    }
    static GameCenterService &service() { return GameCenterService::shared(); }
    static void reportScore(const std::string &leaderboard, int64_t value) {
        auto score = std::make_shared<GKScore>();
        score->leaderboardIdentifier = leaderboard;
        score->value = value;
        GKScore::reportScores({score}, nullptr);
        service().drain();
    }

    vuz::test::ScopedHome home_;
    std::vector<std::string> log_;
    NSLogSink previousSink_;
};

TEST_F(GameCenterServiceTest, ADamagedStoreIsSetAsideAndTheServiceStartsEmpty) {
    std::filesystem::path path = service().storePath();
    std::filesystem::create_directories(path.parent_path());
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>score/FLEECE</key><integer>5";
    std::ofstream(path) << damaged;

    reportScore("DEEP", 7);

    std::ifstream aside(path.string() + ".bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "GameCenterService: cannot read the store " + path.string() +
                           ": it holds no property-list dictionary; moved it to " + path.string() + ".bad");
    auto store = NSMutableDictionary::dictionaryWithContentsOfFile(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries().size(), 1u);
    ASSERT_NE(store->objectForKey("score/DEEP"), nullptr);

    // A readable store is kept as it is, with nothing logged.
    reportScore("FLEECE", 9);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_EQ(NSMutableDictionary::dictionaryWithContentsOfFile(path)->entries().size(), 2u);
}

// The titles the game configures in its bundle: the language's, else the English one, else the identifier.
TEST_F(GameCenterServiceTest, TitlesComeFromTheGamesConfigurationInTheLanguageElseEnglishElseTheIdentifier) {
    vuz::test::TempDir bundle;
    vuz::test::ScopedVariables named({{"ZEREL_BUNDLE", bundle.path().string()}});
    auto read = [] {
        NSMutableDictionary titles;
        service().async([&titles] { titles = service().readTitles(); });
        service().drain();
        return titles;
    };
    EXPECT_TRUE(read().entries().empty()) << "a game that configures no titles";
    EXPECT_EQ(GameCenterService::titleOf(read(), "leaderboard", "FLEECE", "ru"), "FLEECE");

    NSMutableDictionary configured;
    configured.setObject("leaderboard/FLEECE/en", std::string("The Quest"));
    configured.setObject("leaderboard/FLEECE/ru", std::string("\u041f\u043e\u0445\u043e\u0434"));
    configured.setObject("leaderboard/DEEP/de", std::string(""));
    configured.setObject("leaderboard/DEEP/en", NSNumber::numberWithInt(3));
    configured.setObject("achievement/ACH_WIN/pt_BR", std::string("Her\u00f3i"));
    std::filesystem::create_directories(bundle.path() / "data");
    ASSERT_TRUE(configured.writeToFile((bundle.path() / "data/gamecenter.plist").string()));
    NSMutableDictionary titles = read();
    struct Case {
        const char *kind, *identifier, *language, *title;
    };
    const Case cases[] = {
        {"leaderboard", "FLEECE", "ru", "\u041f\u043e\u0445\u043e\u0434"},
        {"leaderboard", "FLEECE", "de", "The Quest"},
        {"achievement", "FLEECE", "ru", "FLEECE"},
        {"achievement", "ACH_WIN", "pt_BR", "Her\u00f3i"},
        {"achievement", "ACH_WIN", "pt_PT", "ACH_WIN"},
        // An empty title, or one that is no text, is no title.
        {"leaderboard", "DEEP", "de", "DEEP"},
        {"leaderboard", "NONE", "en", "NONE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.identifier + " " + c.language);
        EXPECT_EQ(GameCenterService::titleOf(titles, c.kind, c.identifier, c.language), c.title);
    }
}

// A store that cannot be written: the request's error and the log line give the system's reason.
TEST_F(GameCenterServiceTest, AStoreThatCannotBeWrittenGivesTheSystemsReason) {
    std::filesystem::path path = service().storePath();
    std::filesystem::create_directories(path.parent_path().parent_path());
    std::ofstream(path.parent_path()) << "a file where the folder should be";
    auto score = std::make_shared<GKScore>();
    score->leaderboardIdentifier = "DEEP";
    score->value = 7;
    NSErrorRef error;
    GKScore::reportScores({score}, [&error](NSErrorRef reported) { error = std::move(reported); });
    service().drain();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->localizedDescription,
              "The file \u201cgamecenter.plist\u201d couldn\u2019t be saved: Not a directory.");
    EXPECT_EQ(log_, (std::vector<std::string>{"GameCenterService: cannot write the store " + path.string() +
                                              ": Not a directory"}));
}

// After the rename the folder is flushed, so a power cut cannot bring the old store back; a folder that cannot be
// flushed is logged, and the store is written all the same.
TEST_F(GameCenterServiceTest, AFolderThatCannotBeFlushedIsLoggedAndTheStoreWritten) {
    std::filesystem::path path = service().storePath();
    std::filesystem::create_directories(path.parent_path());
    NSMutableDictionary store;
    store.setObject("score/DEEP", NSNumber::numberWithLongLong(7));
    NSErrorRef error;
    {
        // Written on this thread, the one that gave up the right to read every folder.
        vuz::test::UnreadableFolder unreadable(path.parent_path());
        error = service().writeStore(store);
    }
    EXPECT_EQ(error, nullptr);
    auto written = NSMutableDictionary::dictionaryWithContentsOfFile(path);
    ASSERT_TRUE(written);
    EXPECT_NE(written->objectForKey("score/DEEP"), nullptr);
    EXPECT_EQ(log_, (std::vector<std::string>{"NSMutableDictionary: could not flush the folder " +
                                              path.parent_path().string() + " to the disk: Permission denied"}));
}

// A store damaged again is set aside beside the first one, which stays as it was.
TEST_F(GameCenterServiceTest, EachDamagedStoreIsKeptAside) {
    std::filesystem::path path = service().storePath();
    std::filesystem::create_directories(path.parent_path());
    const std::string damaged[] = {"<plist><dict><key>score/FLEECE", "<plist><dict><key>score/DEEP"};
    for (const std::string &content : damaged) {
        std::ofstream(path) << content;
        reportScore("DEEP", 7);
    }
    for (const auto &[name, content] : {std::pair{".bad", damaged[0]}, std::pair{".bad.1", damaged[1]}}) {
        std::ifstream aside(path.string() + name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), content) << name;
    }
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[1], "GameCenterService: cannot read the store " + path.string() +
                           ": it holds no property-list dictionary; moved it to " + path.string() + ".bad.1");
}

// Entries the store does not keep (a date, a score held as a text) are told of once, and the next write drops
// them; the entries it keeps stay.
TEST_F(GameCenterServiceTest, EntriesOfOtherKindsAreLoggedOnce) {
    std::filesystem::path path = service().storePath();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                           "<key>score/FLEECE</key><string>120</string>"
                           "<key>achievement/ACH_WIN</key><real>100</real>"
                           "<key>signedAt</key><date>2020-01-01T00:00:00Z</date></dict></plist>";
    service().async([] { service().readStore(); });
    service().drain();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "GameCenterService: the store " + path.string() +
                           " holds entries of kinds it does not keep, dropped at the next write: signedAt (date), "
                           "score/FLEECE (text)");

    reportScore("DEEP", 7);
    EXPECT_EQ(log_.size(), 1u) << log_.back();
    auto store = NSMutableDictionary::dictionaryWithContentsOfFile(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_NE(store->objectForKey("achievement/ACH_WIN"), nullptr);
    EXPECT_NE(store->objectForKey("score/DEEP"), nullptr);
}

// Whatever stands under the store's name, a request throws nothing and finds an empty store, with one log line
// giving the reason however many requests read it. A file out of reach stays as it is and no request writes over
// it (the error says why); only one that was read and does not parse is set aside and written anew.
class GameCenterStoreFaultTest : public GameCenterServiceTest,
                                 public ::testing::WithParamInterface<vuz::test::StoreFault> {};

TEST_P(GameCenterStoreFaultTest, AStoreOutOfReachIsLeftAsItIsAndOnlyADamagedOneSetAside) {
    using vuz::test::StoreFaults;
    const std::filesystem::path path = service().storePath();
    StoreFaults fault(GetParam(), path,
                      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>score/FLEECE</key><integer>120"
                      "</integer></dict></plist>");
    // Read and written on this thread, which gave up root's rights over permissions.
    NSMutableDictionary store;
    ASSERT_NO_THROW(store = service().readStore());
    EXPECT_TRUE(store.entries().empty());
    store.setObject("score/DEEP", NSNumber::numberWithLongLong(7));
    NSErrorRef error = service().writeStore(store);
    NSMutableDictionary again = service().readStore();
    const std::string shown = "GameCenterService: cannot read the store " + path.string();
    if (StoreFaults::leftInPlace(GetParam())) {
        const std::string reason = StoreFaults::reasonOf(GetParam());
        EXPECT_EQ(log_, std::vector<std::string>{shown + ": " + reason + "; left as it is"});
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->localizedDescription, "The file \u201cgamecenter.plist\u201d couldn\u2019t be saved: it could "
                                               "not be read: " +
                                                   reason + "; left as it is.");
        EXPECT_TRUE(again.entries().empty());
        EXPECT_TRUE(fault.unchanged());
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".bad"));
    } else {
        EXPECT_EQ(log_, std::vector<std::string>{shown + ": it holds no property-list dictionary; moved it to " +
                                                 path.string() + ".bad"});
        EXPECT_EQ(error, nullptr);
        EXPECT_NE(again.objectForKey("score/DEEP"), nullptr);
        std::ifstream aside(path.string() + ".bad");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), fault.text());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFault, GameCenterStoreFaultTest, ::testing::ValuesIn(vuz::test::StoreFaults::ALL),
                         [](const auto &info) { return vuz::test::StoreFaults::nameOf(info.param); });

// A write keeps the mode the store had; a new store gets 0644 less the umask, as every store of the game does.
TEST_F(GameCenterServiceTest, AWriteKeepsTheStoresModeAndANewStoreGetsTheStoresMode) {
    const std::filesystem::path path = service().storePath();
    std::filesystem::create_directories(path.parent_path());
    reportScore("DEEP", 7);
    EXPECT_EQ(vuz::test::StoreFaults::modeOf(path), vuz::test::StoreFaults::newFileMode(path.parent_path()));
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    reportScore("DEEP", 8);
    EXPECT_EQ(vuz::test::StoreFaults::modeOf(path), std::filesystem::perms(0640));
}

} // namespace
} // namespace platform
