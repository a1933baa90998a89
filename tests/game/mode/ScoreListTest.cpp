#include "game/mode/ScoreList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Score.h"
#include "support/RecordingApplication.h"
#include "support/StoreFaults.h"
#include "support/TempFiles.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {
namespace {

using vuz::Ref;

Ref<Score> record(int total, int64_t time, int depth = 5, bool victory = false) {
    auto score = Score::createEmpty();
    score->putInteger("versionCode", 30);
    score->putString("cause", "Slain by a \"footman\"");
    score->putLong("time", time);
    score->putInteger("total", total);
    score->putInteger("turns", 50);
    score->putInteger("depth", depth);
    score->putInteger("altars", 4);
    score->putInteger("portals", 0);
    score->putBoolean("victory", victory);
    return score;
}

class ScoreListTest : public ::testing::Test {
protected:
    std::filesystem::path path(const std::string &name = "fleece-scores.json") { return files.localRoot() / name; }
    std::string text(const std::string &name = "fleece-scores.json") {
        std::ifstream in(path(name));
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::vector<int> totals(const ScoreList::Scores &scores) {
        std::vector<int> out;
        for (auto &score : scores)
            out.push_back(score->getInteger("total"));
        return out;
    }

    vuz::test::RecordingApplication app;
    vuz::test::TempFiles files;
    ScoreList list{files.local("fleece-scores.json")};
};

TEST_F(ScoreListTest, WritesTwoRecordsExactly) {
    list.save({record(103, 1700000000123LL, 16, true), record(27, 5)});
    EXPECT_EQ(text(), "[{\"versionCode\":30,\"cause\":\"Slain by a \\\"footman\\\"\",\"time\":1700000000123,"
                      "\"total\":103,\"turns\":50,\"depth\":16,\"altars\":4,\"portals\":0,\"victory\":true},"
                      "{\"versionCode\":30,\"cause\":\"Slain by a \\\"footman\\\"\",\"time\":5,\"total\":27,"
                      "\"turns\":50,\"depth\":5,\"altars\":4,\"portals\":0,\"victory\":false}]");
    EXPECT_FALSE(std::filesystem::exists(path("fleece-scores.json.tmp")));
    auto back = list.load();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(ScoreList::toText(back), text());
    EXPECT_TRUE(back[0]->isVictory());
    EXPECT_EQ(back[0]->getLong("time"), 1700000000123LL);
}

TEST_F(ScoreListTest, MissingMembersTakeTheirDefaults) {
    vuz::test::TempFiles::put(path(), "[{\"total\":12}, {\"total\":0}]");
    auto scores = list.load();
    ASSERT_EQ(scores.size(), 2u);
    for (auto &score : scores) {
        EXPECT_EQ(score->getInteger("versionCode"), -1);
        EXPECT_EQ(score->getString("cause"), "");
        EXPECT_EQ(score->getLong("time"), -1);
        EXPECT_EQ(score->getInteger("turns"), 1);
        EXPECT_EQ(score->getInteger("depth"), 1);
        EXPECT_EQ(score->getInteger("altars"), 0);
        EXPECT_EQ(score->getInteger("portals"), 0);
        EXPECT_FALSE(score->isVictory());
    }
    EXPECT_EQ(totals(scores), (std::vector<int>{12, 0}));
}

TEST_F(ScoreListTest, TheEleventhRecordDropsTheWorst) {
    ScoreList::Scores ten;
    for (int i = 0; i < 10; i++)
        ten.push_back(record(10 + i * 3, i));
    list.save(ten);
    auto kept = list.add(record(20, 100));
    EXPECT_EQ(totals(kept), (std::vector<int>{37, 34, 31, 28, 25, 22, 20, 19, 16, 13}));
    EXPECT_EQ(totals(list.load()), totals(kept));
    auto worse = list.add(record(1, 101));
    EXPECT_EQ(totals(worse), totals(kept));
}

TEST_F(ScoreListTest, EqualTotalsKeepTheirOrder) {
    list.save({record(9, 1)});
    auto scores = list.add(record(9, 2));
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0]->getLong("time"), 1);
    EXPECT_EQ(scores[1]->getLong("time"), 2);
}

// A file that holds no list (empty, not JSON, any other value) is damaged: it reads as empty and is set aside with
// one line, as every store sets a damaged file aside.
TEST_F(ScoreListTest, FilesWithoutAListAreSetAside) {
    const char *const contents[] = {"",     "  \n",         "{\"best\":[{\"total\":5}]}",
                                    "42",   "null",         "\"scores\"",
                                    "true", "[{\"total\":", "\x01\x02garbage}"};
    for (const char *content : contents) {
        SCOPED_TRACE(content);
        std::filesystem::remove(path("fleece-scores.json.bad"));
        vuz::test::TempFiles::put(path(), content);
        const size_t before = app.lines().size();
        EXPECT_TRUE(list.load().empty());
        EXPECT_EQ(text("fleece-scores.json.bad"), content);
        EXPECT_FALSE(std::filesystem::exists(path()));
        ASSERT_EQ(app.lines().size(), before + 1);
        EXPECT_EQ(app.lines().back().message, "unreadable score file " + list.file()->path() +
                                                  " (it holds no score list), set aside as fleece-scores.json.bad");
    }
}

// In a list, an entry that holds no score is skipped with a line saying where it stands and why; the others are
// read, and the next write keeps only them.
TEST_F(ScoreListTest, EntriesThatHoldNoScoreAreSkippedWithALine) {
    vuz::test::TempFiles::put(path(), "[1, \"x\", null, [], {}, {\"total\": \"12\"}, {\"total\":5,\"time\":7},"
                                      "{\"total\":3,\"cause\":4}, {\"total\":2.5}, {\"total\":4294967297},"
                                      "{\"total\":6,\"victory\":\"yes\"}, {\"total\":8,\"time\":1.5},"
                                      "{\"TOTAL\":9,\"total\":\"x\",\"time\":8.0}]");
    auto scores = list.load();
    EXPECT_EQ(totals(scores), (std::vector<int>{5, 9}));
    std::vector<std::string> logged;
    for (auto &line : app.lines())
        if (line.kind == "error") logged.push_back(line.message);
    const std::string where = " of the score file " + list.file()->path() + " holds no score (";
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "entry 1" + where + "a number); skipped", "entry 2" + where + "a text); skipped",
                          "entry 3" + where + "null); skipped", "entry 4" + where + "a list); skipped",
                          "entry 5" + where + "no total); skipped", "entry 6" + where + "total is a text); skipped",
                          "entry 8" + where + "cause is a number); skipped",
                          "entry 9" + where + "total is a number that is no 32-bit integer); skipped",
                          "entry 10" + where + "total is a number that is no 32-bit integer); skipped",
                          "entry 11" + where + "victory is a text); skipped",
                          "1 more entries of the score file " + list.file()->path() + " hold no score; skipped"}));
    EXPECT_TRUE(std::filesystem::exists(path()));
    list.add(record(1, 100));
    EXPECT_EQ(totals(list.load()), (std::vector<int>{9, 5, 1}));
}

// Each damaged file is set aside under a name of its own, with one log line that names it and quotes none of
// its text.
TEST_F(ScoreListTest, TheNextWriteRepairsAGarbageFile) {
    const std::string damaged[] = {"[{\"total\":90},{\"tot", "\x01[secret-bytes}"};
    for (const std::string &content : damaged) {
        vuz::test::TempFiles::put(path(), content);
        auto scores = list.add(record(27, 7));
        EXPECT_EQ(totals(scores), (std::vector<int>{27}));
        EXPECT_EQ(totals(list.load()), (std::vector<int>{27}));
    }
    EXPECT_EQ(text("fleece-scores.json.bad"), damaged[0]);
    EXPECT_EQ(text("fleece-scores.json.bad.1"), damaged[1]);
    std::vector<std::string> logged;
    for (auto &line : app.lines())
        if (line.kind == "error") logged.push_back(line.message);
    ASSERT_EQ(logged.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
        SCOPED_TRACE(logged[i]);
        EXPECT_EQ(logged[i].rfind("unreadable score file ", 0), 0u);
        EXPECT_NE(
            logged[i].find(i == 0 ? "set aside as fleece-scores.json.bad" : "set aside as fleece-scores.json.bad.1"),
            std::string::npos);
        EXPECT_EQ(logged[i].find("tot"), std::string::npos);
        EXPECT_EQ(logged[i].find("secret"), std::string::npos);
    }
}

TEST_F(ScoreListTest, ALongFileKeepsOnlyTheBestInFileOrder) {
    // Totals 0..1999 in a scrambled order, with a second 1999 late in the file: the ten best stay, equal ones in
    // file order, as adding them one by one would keep them.
    std::string text = "[";
    for (int i = 0; i < 2000; i++)
        text += "{\"total\":" + std::to_string(i * 7919 % 2000) + ",\"time\":" + std::to_string(i) + "},";
    text += "{\"total\":1999,\"time\":-5}, [1], 3, {\"TOTAL\":1998,\"total\":1,\"nested\":{\"total\":2000}}]";
    vuz::test::TempFiles::put(path(), text);
    auto scores = list.load();
    std::vector<std::pair<int, int64_t>> read;
    for (auto &score : scores)
        read.emplace_back(score->getInteger("total"), score->getLong("time"));
    std::vector<std::pair<int, int64_t>> best;
    for (int i = 0; i < 2000; i++)
        if (i * 7919 % 2000 >= 1991) best.emplace_back(i * 7919 % 2000, i);
    best.emplace_back(1999, -5);
    best.emplace_back(1998, -1);
    std::stable_sort(best.begin(), best.end(), [](auto &a, auto &b) { return a.first > b.first; });
    best.resize(10);
    // Back in file order: the entries by their time, then the extra ones where they stand.
    std::stable_sort(best.begin(), best.end(), [](auto &a, auto &b) {
        auto order = [](const std::pair<int, int64_t> &p) {
            return p.second == -5 ? 2000 : p.second == -1 ? 2003 : p.second;
        };
        return order(a) < order(b);
    });
    EXPECT_EQ(read, best);
}

TEST_F(ScoreListTest, AFailedWriteLeavesNoTemporaryFileAndAStaleOneIsRemoved) {
    // The list's name taken by a folder: the temporary file is written but cannot replace it.
    std::filesystem::create_directory(path());
    EXPECT_THROW(list.save({record(5, 1)}), vuz::IOException);
    EXPECT_FALSE(std::filesystem::exists(path("fleece-scores.json.tmp")));
    std::filesystem::remove(path());

    vuz::test::TempFiles::put(path("fleece-scores.json.tmp"), "[{\"total\":");
    EXPECT_TRUE(list.load().empty());
    EXPECT_FALSE(std::filesystem::exists(path("fleece-scores.json.tmp")));
}

// Whatever stands under the list's name, loading throws nothing and reads no records, with one error line giving
// the reason. A file out of reach (a folder, a pipe, a link to an endless device, one this user may not read)
// stays as it is and no write replaces it; only one that was read and does not parse is set aside.
class ScoreListFaultTest : public ScoreListTest, public ::testing::WithParamInterface<vuz::test::StoreFault> {};

TEST_P(ScoreListFaultTest, AFileOutOfReachIsLeftAsItIsAndOnlyADamagedOneSetAside) {
    using vuz::test::StoreFaults;
    StoreFaults fault(GetParam(), path(), "[{\"total\":90,\"time\":1},{\"total\":40,\"time\":2}]");
    ScoreList::Scores scores;
    ASSERT_NO_THROW(scores = list.load());
    EXPECT_TRUE(scores.empty());
    std::string refused;
    try {
        list.add(record(27, 7));
    } catch (const vuz::IOException &e) {
        refused = e.what();
    }
    std::vector<std::string> logged;
    for (auto &line : app.lines())
        if (line.kind == "error") logged.push_back(line.message);
    if (StoreFaults::leftInPlace(GetParam())) {
        const std::string reason = StoreFaults::reasonOf(GetParam());
        // Once on loading, once on adding the record, which reads the list first.
        EXPECT_EQ(logged, std::vector<std::string>(2, "cannot read the score file " + list.file()->path() + ": " +
                                                          reason + "; left as it is"));
        // A folder cannot be replaced at all; anything else is not, while it cannot be read.
        EXPECT_EQ(refused, GetParam() == vuz::test::StoreFault::Folder
                               ? "could not replace " + path().string() + ": " + reason
                               : "will not write over " + path().string() + ", which cannot be read: " + reason);
        EXPECT_TRUE(fault.unchanged());
        EXPECT_FALSE(std::filesystem::exists(path("fleece-scores.json.bad")));
        EXPECT_FALSE(std::filesystem::exists(path("fleece-scores.json.tmp")));
    } else {
        EXPECT_EQ(logged, std::vector<std::string>{"unreadable score file " + list.file()->path() +
                                                   " (it holds no score list), set aside as fleece-scores.json.bad"});
        EXPECT_EQ(refused, "");
        EXPECT_EQ(text("fleece-scores.json.bad"), fault.text());
        EXPECT_EQ(totals(list.load()), (std::vector<int>{27}));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFault, ScoreListFaultTest, ::testing::ValuesIn(vuz::test::StoreFaults::ALL),
                         [](const auto &info) { return vuz::test::StoreFaults::nameOf(info.param); });

// A write keeps the mode the list had; a new list gets 0644 less the umask, as every store of the game does.
TEST_F(ScoreListTest, AWriteKeepsTheFilesModeAndANewFileGetsTheStoresMode) {
    list.save({record(5, 1)});
    EXPECT_EQ(vuz::test::StoreFaults::modeOf(path()), vuz::test::StoreFaults::newFileMode(files.localRoot()));
    for (auto mode : {std::filesystem::perms(0600), std::filesystem::perms(0640)}) {
        std::filesystem::permissions(path(), mode);
        list.save({record(6, 2)});
        EXPECT_EQ(vuz::test::StoreFaults::modeOf(path()), mode);
    }
    // A temporary file a write cut short left with another mode does not pass it on.
    std::filesystem::permissions(path(), std::filesystem::perms(0644));
    vuz::test::TempFiles::put(path("fleece-scores.json.tmp"), "[");
    std::filesystem::permissions(path("fleece-scores.json.tmp"), std::filesystem::perms(0600));
    list.save({record(7, 3)});
    EXPECT_EQ(vuz::test::StoreFaults::modeOf(path()), std::filesystem::perms(0644));
}

TEST_F(ScoreListTest, AMissingFileReadsAsEmpty) {
    EXPECT_TRUE(list.load().empty());
    EXPECT_FALSE(std::filesystem::exists(path("fleece-scores.json.bad")));
}

} // namespace
} // namespace zerel
