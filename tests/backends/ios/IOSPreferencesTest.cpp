/*
 * Checks the preference store, which keeps typed values in memory and writes them to a property
 * list under Library on flush. Tests write through one store and open the name again to see what
 * reached the disk, or place a file by hand and look at what opening makes of it. The fixture
 * gives each test its own home and records the log lines, so both the files left behind and the
 * errors reported can be compared exactly. The later tests cover files that cannot be read or
 * written, and the application's sharing of one store per name.
 */
#include "backends/ios/IOSPreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "backends/ios/IOSApplication.h"
#include "support/ErrorMessage.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingApplication.h"
#include "support/StoreFaults.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "support/ios/ScopedHome.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

class IOSPreferencesTest : public ::testing::Test {
protected:
    // Declared ahead of library, whose path is taken from it.
    test::ScopedHome home;
    test::RecordingApplication app;
    fs::path library = home.path() / "Library";

    // Replaces the whole content of a file, making its parent folders first. The stream closes
    // within the statement, so the text is on disk before a store is opened on it.
    void write(const fs::path &path, const std::string &text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Lists whatever stands in the folder, so a forgotten temporary file shows up too. The names
    // are sorted because directory iteration has no set order.
    std::vector<std::string> libraryEntries() {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(library))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(IOSPreferencesTest, EveryKindSurvivesAFlushAndANewOpening) {
    auto store = IOSPreferences::open(".tavrino");
    // The values are picked to catch losses: -9000000000 does not fit in 32 bits, 0.1f has no
    // exact binary form, and the last text needs escaping in XML.
    store->putBoolean("sound", true)
        .putInteger("lastVersion", -26)
        .putLong("best", -9000000000)
        .putFloat("zoom", 0.1f)
        .putString("locale", "pt_BR <&>");
    store->flush();
    // The suffix is added to the name as it stands, leading dot included, and the flush leaves no
    // other file beside it.
    EXPECT_EQ(libraryEntries(), std::vector<std::string>{".tavrino.plist"});

    // A second opening gives a store read from the disk, so these values cannot come from the
    // first object's memory.
    auto again = IOSPreferences::open(".tavrino");
    EXPECT_TRUE(again->getBoolean("sound"));
    EXPECT_EQ(again->getInteger("lastVersion"), -26);
    EXPECT_EQ(again->getLong("best"), -9000000000);
    EXPECT_EQ(again->getFloat("zoom"), 0.1f);
    EXPECT_EQ(again->getString("locale"), "pt_BR <&>");
    EXPECT_EQ(again->get().size(), 5u);
}

TEST_F(IOSPreferencesTest, NumbersReadBackThroughAnyNumericGetter) {
    auto store = IOSPreferences::open("numbers");
    store->putInteger("int", 5).putFloat("float", 2.75f).putFloat("negative", -2.75f).putBoolean("bool", true);
    // 2^40 + 3 has only the 3 in its low 32 bits, and that is what the integer getter returns
    // below. Fractions are cut toward zero: 2.75 gives 2 and -2.75 gives -2.
    store->putLong("wide", (int64_t{1} << 40) + 3).putInteger("zero", 0);
    EXPECT_EQ(store->getFloat("int"), 5.0f);
    EXPECT_EQ(store->getInteger("float"), 2);
    EXPECT_EQ(store->getInteger("negative"), -2);
    EXPECT_EQ(store->getInteger("bool"), 1);
    EXPECT_TRUE(store->getBoolean("int"));
    EXPECT_FALSE(store->getBoolean("zero"));
    EXPECT_EQ(store->getInteger("wide"), 3);
    EXPECT_EQ(store->getLong("float"), 2);
    // A stored zero is a value, not a gap, so the default 7 is not used; the missing key below
    // does return it.
    EXPECT_EQ(store->getInteger("zero", 7), 0);
    EXPECT_EQ(store->getInteger("missing", 7), 7);
    EXPECT_EQ(store->getInteger("missing"), 0);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_EQ(store->getString("missing", "en"), "en");
}

// A value of the other kind, as a hand-edited or foreign file holds it, reads as the default asked for; each
// key is reported once, at error level, so a damaged setting never stops the game.
TEST_F(IOSPreferencesTest, AValueOfTheOtherKindReadsAsTheDefaultAndIsReportedOncePerKey) {
    // Three keys hold the wrong kind for the getters used below, and saTiles holds the right one
    // as a control.
    write(library / ".tavrino.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
          "<key>soundEnabled</key><string>yes</string><key>lastVersion</key><string>30</string>"
          "<key>locale</key><integer>3</integer><key>saTiles</key><false/></dict></plist>");
    auto store = IOSPreferences::open(".tavrino");
    EXPECT_TRUE(store->getBoolean("soundEnabled", true));
    // The same key with another default shows that the default of each call is returned and not a
    // remembered one.
    EXPECT_FALSE(store->getBoolean("soundEnabled"));
    EXPECT_EQ(store->getInteger("lastVersion", -1), -1);
    EXPECT_EQ(store->getLong("lastVersion", 7), 7);
    EXPECT_EQ(store->getFloat("lastVersion"), 0.0f);
    EXPECT_EQ(store->getString("locale", "en"), "en");
    EXPECT_EQ(store->getString("locale"), "");
    EXPECT_FALSE(store->getBoolean("saTiles", true)) << "values of the right kind read as before";
    // The mistyped value stays in the store; reading it neither removes nor replaces it.
    EXPECT_TRUE(store->contains("locale"));
    std::vector<std::string> messages;
    // Seven mistyped reads were made above, but just three lines are expected, one for each key,
    // in the order the keys were first read.
    for (const auto &line : app.lines()) {
        EXPECT_EQ(line.kind, "error");
        EXPECT_EQ(line.tag, "IOSPreferences");
        messages.push_back(line.message);
    }
    EXPECT_EQ(messages,
              (std::vector<std::string>{"The preference soundEnabled holds a text, not a number; its default is used",
                                        "The preference lastVersion holds a text, not a number; its default is used",
                                        "The preference locale holds a number, not a text; its default is used"}));
    store->putInteger("lastVersion", 31);
    EXPECT_EQ(store->getInteger("lastVersion", -1), 31) << "a put of the right kind mends the key";
}

TEST_F(IOSPreferencesTest, TheTextFormsOfNumbersAreThePlatformsDescriptions) {
    auto store = IOSPreferences::open("forms");
    store->putBoolean("bool", true).putInteger("int", 5).putFloat("float", 0.1f).putFloat("whole", 5);
    store->putLong("long", -9000000000).putString("text", "x");
    std::map<std::string, std::string> expected = {
        {"bool", "1"}, {"int", "5"}, {"float", "0.1"}, {"whole", "5"}, {"long", "-9000000000"}, {"text", "x"}};
    std::map<std::string, std::string> forms;
    // The map from get() holds text for each kind, so a boolean appears as "1" and the float 5 as
    // "5" without a decimal point.
    for (const auto &[key, value] : store->get())
        forms[key] = value.get<std::string>();
    EXPECT_EQ(forms, expected);
    // A real read from the file is a double, described with sixteen digits.
    store->flush();
    // The float 0.1f widened to a double is 0.10000000149011612 and a bit, which cut to sixteen
    // digits gives this text. Before the flush the store still held a float and described it as
    // 0.1.
    EXPECT_EQ(IOSPreferences::open("forms")->get().at("float").get<std::string>(), "0.1000000014901161");
}

TEST_F(IOSPreferencesTest, PutOfAMapTakesTheKindsAStoreHoldsAndSkipsTheRest) {
    auto store = IOSPreferences::open("map");
    // The double is the one kind left out, although the float beside it is taken; the other
    // entries are stored even though one is skipped.
    store->put({{"s", Value("t")},
                {"b", Value(true)},
                {"i", Value(int32_t{3})},
                {"l", Value(int64_t{4})},
                {"f", Value(1.5f)},
                {"d", Value(2.5)}});
    EXPECT_EQ(store->getString("s"), "t");
    EXPECT_TRUE(store->getBoolean("b"));
    EXPECT_EQ(store->getInteger("i"), 3);
    EXPECT_EQ(store->getLong("l"), 4);
    EXPECT_EQ(store->getFloat("f"), 1.5f);
    EXPECT_FALSE(store->contains("d"));
}

TEST_F(IOSPreferencesTest, AHandWrittenPropertyListIsRead) {
    // Has line breaks, tabs, a document type and an escaped ampersand, as a file from another
    // writer may. The date is of a kind the store does not keep, so that key must be absent after
    // loading.
    write(library / "achieve.save.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>ACH_COMBO_BASH</key>
	<integer>100</integer>
	<key>lost</key>
	<false/>
	<key>won</key>
	<true/>
	<key>ratio</key>
	<real>-0.5</real>
	<key>name</key>
	<string>Ájax &amp; co</string>
	<key>when</key>
	<date>2024-01-01T00:00:00Z</date>
</dict>
</plist>
)");
    auto store = IOSPreferences::open("achieve.save");
    EXPECT_EQ(store->getInteger("ACH_COMBO_BASH"), 100);
    // The default is true, so false can come only from the file.
    EXPECT_FALSE(store->getBoolean("lost", true));
    EXPECT_TRUE(store->getBoolean("won"));
    // -0.5 is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(store->getFloat("ratio"), -0.5f);
    EXPECT_EQ(store->getString("name"), "Ájax & co");
    EXPECT_FALSE(store->contains("when"));
}

TEST_F(IOSPreferencesTest, OpeningWritesNothingAndChangesWaitForTheFlush) {
    auto store = IOSPreferences::open("hints.save");
    EXPECT_FALSE(fs::exists(library / "hints.save.plist"));
    store->putBoolean("seen", true).flush();
    // Changes memory alone. The file still holds the key, as the new opening in the next line
    // shows.
    store->remove("seen");
    EXPECT_TRUE(IOSPreferences::open("hints.save")->contains("seen"));
    store->clear();
    store->flush();
    // Clearing and flushing writes an empty store; the file itself stays in the folder.
    EXPECT_FALSE(IOSPreferences::open("hints.save")->contains("seen"));
    EXPECT_EQ(libraryEntries(), std::vector<std::string>{"hints.save.plist"});
}

TEST_F(IOSPreferencesTest, AnUnreadableFileIsMovedAsideWithAnErrorLine) {
    // The text breaks off inside a key, so it does not parse.
    write(library / ".tavrino.plist", "<plist><dict><key>half");
    auto store = IOSPreferences::open(".tavrino");
    EXPECT_TRUE(store->get().empty());
    // The damaged file was renamed, not copied: the store's own name is free again until the next
    // flush.
    EXPECT_EQ(libraryEntries(), std::vector<std::string>{".tavrino.plist.bad"});
    std::ifstream aside(library / ".tavrino.plist.bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "<plist><dict><key>half");
    // Stops the test if the count is wrong, since the lines after it index into the list.
    ASSERT_EQ(app.lines().size(), 1u);
    EXPECT_EQ(app.lines()[0].kind, "error");
    EXPECT_EQ(app.lines()[0].tag, "IOSPreferences");

    // Damaged again: set aside beside the first, which stays.
    write(library / ".tavrino.plist", "<plist><dict><key>again");
    // The name ending in .bad is taken by now, so the second file gets .bad.1 and neither damaged
    // text is lost.
    EXPECT_TRUE(IOSPreferences::open(".tavrino")->get().empty());
    EXPECT_EQ(libraryEntries(), (std::vector<std::string>{".tavrino.plist.bad", ".tavrino.plist.bad.1"}));
    std::ifstream first(library / ".tavrino.plist.bad"), second(library / ".tavrino.plist.bad.1");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "<plist><dict><key>half");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "<plist><dict><key>again");
    ASSERT_EQ(app.lines().size(), 2u);
    EXPECT_NE(app.lines()[1].message.find("moved it to " + (library / ".tavrino.plist.bad.1").string()),
              std::string::npos)
        << app.lines()[1].message;
}

// An entry of a kind a store does not take (a date) is named in an error line: the next flush drops it.
TEST_F(IOSPreferencesTest, EntriesOfOtherKindsAreNamedInAnErrorLine) {
    // One entry the store takes and one it does not: the first must load even though the second is
    // refused.
    write(library / "x.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>kept</key><true/>"
                               "<key>when</key><date>2020-01-01T00:00:00Z</date></dict></plist>");
    auto store = IOSPreferences::open("x");
    EXPECT_TRUE(store->getBoolean("kept"));
    EXPECT_FALSE(store->contains("when"));
    ASSERT_EQ(app.lines().size(), 1u);
    EXPECT_EQ(app.lines()[0].kind, "error");
    EXPECT_NE(app.lines()[0].message.find("dropped at the next flush: when (date)"), std::string::npos)
        << app.lines()[0].message;
}

TEST_F(IOSPreferencesTest, AFlushThatCannotWriteLogsAndKeepsTheStore) {
    // Library itself becomes a plain file, so nothing can be created beneath it and the system
    // gives "Not a directory" as the reason.
    write(library, "a file where the folder should be");
    auto store = IOSPreferences::open("x");
    store->putInteger("kept", 1);
    EXPECT_FALSE(store->flush());
    // The single line belongs to the flush; opening a store whose file cannot exist logs nothing.
    ASSERT_EQ(app.lines().size(), 1u);
    EXPECT_EQ(app.lines()[0].kind, "error");
    EXPECT_EQ(app.lines()[0].message,
              "Failed to write NSDictionary to file " + (library / "x.plist").string() + ": Not a directory");
    // A failed flush does not empty the store, so the game goes on with its values.
    EXPECT_EQ(store->getInteger("kept"), 1);
}

TEST_F(IOSPreferencesTest, AWriteThatRunsOutOfRoomLogsTheReasonAndLeavesNoTemporaryFile) {
    // Puts a good file in place first, so the test can tell whether the failed flush damages it.
    IOSPreferences::open("x")->putInteger("old", 1).flush();
    auto store = IOSPreferences::open("x");
    // 4096 characters cannot fit within the limit of 512 set below.
    store->putString("long", std::string(4096, 'a'));
    {
        // The write fails part way through.
        test::FileSizeLimit full(512);
        EXPECT_FALSE(store->flush());
    }
    ASSERT_EQ(app.lines().size(), 1u);
    EXPECT_EQ(app.lines()[0].kind, "error");
    EXPECT_EQ(app.lines()[0].message,
              "Failed to write NSDictionary to file " + (library / "x.plist").string() + ": File too large");
    // The half-written temporary file is gone, and the old store under the real name is still
    // complete, as the next line shows by reading it.
    EXPECT_EQ(libraryEntries(), std::vector<std::string>{"x.plist"});
    EXPECT_TRUE(IOSPreferences::open("x")->contains("old"));
}

TEST_F(IOSPreferencesTest, OpeningRemovesTheTemporaryFilesOfWritesCutShort) {
    // Left by flushes killed part way: the store's name, a dot and six letters or digits.
    for (const char *name : {"x.plist.Ab12Cd", "x.plist.000000", "x.plist.bad", "x.plist.Ab12Cd.keep", "x.plist.Ab-2Cd",
                             "xx.plist.Ab12Cd", "y.plist.Ab12Cd"})
        write(library / name, "<plist><dict><key>half");
    IOSPreferences::open("x");
    // The hyphen sorts before the digit 1, hence this order.
    EXPECT_EQ(libraryEntries(), (std::vector<std::string>{"x.plist.Ab-2Cd", "x.plist.Ab12Cd.keep", "x.plist.bad",
                                                          "xx.plist.Ab12Cd", "y.plist.Ab12Cd"}));
}

// Whatever stands under a store's name, opening it throws nothing and the store starts empty with one error line
// giving the reason. A file out of reach (a folder, a pipe, a link to an endless device, one this user may not
// read) stays as it is and is not written over while it is there; only one that was read and does not parse is set
// aside, and the next flush writes the store anew.
class IOSPreferencesFaultTest : public IOSPreferencesTest,
                                public ::testing::WithParamInterface<std::tuple<const char *, test::StoreFault>> {};

TEST_P(IOSPreferencesFaultTest, AFileOutOfReachIsLeftAsItIsAndOnlyADamagedOneSetAside) {
    const auto [name, kind] = GetParam();
    const fs::path file = library / (std::string(name) + ".plist");
    // Puts the given fault at the path before the store is opened. The text is a valid list with
    // kept = 7, so reading -1 below shows that nothing of it came through.
    test::StoreFaults fault(kind, file,
                            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>kept</key><integer>7</integer>"
                            "</dict></plist>");
    Ref<IOSPreferences> store;
    // The store is declared outside so that it outlives the assertion and the later checks can use
    // it.
    ASSERT_NO_THROW(store = IOSPreferences::open(name));
    EXPECT_EQ(store->getInteger("kept", -1), -1);
    // Written only when the file was set aside.
    EXPECT_EQ(store->putInteger("changed", 1).flush(), !test::StoreFaults::leftInPlace(kind));
    // A second flush must not report the same fault again: the lists compared below hold a single
    // error.
    store->flush();
    std::vector<std::string> errors;
    for (const auto &line : app.lines())
        if (line.kind == "error") errors.push_back(line.message);
    const std::string shown = "Cannot read the preference file " + file.string();
    if (test::StoreFaults::leftInPlace(kind)) {
        EXPECT_EQ(errors, std::vector<std::string>{shown + ": " + test::StoreFaults::reasonOf(kind) +
                                                   "; left as it is; the store starts empty and is not written "
                                                   "over it"});
        // Neither flush may have touched what stands at the path.
        EXPECT_TRUE(fault.unchanged());
        EXPECT_FALSE(fs::exists(file.string() + ".bad"));
        // Once the file is gone, the store is the only one and is written.
        fs::remove_all(file);
        EXPECT_TRUE(store->flush());
    } else {
        EXPECT_EQ(errors, std::vector<std::string>{shown + ": it holds no property-list dictionary; moved it to " +
                                                   file.string() + ".bad"});
        // The file set aside has to keep the damaged text byte for byte.
        std::ifstream aside(file.string() + ".bad");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), fault.text());
    }
    // Both branches end with a written store, so the value must come back from the disk whichever
    // way the fault went.
    EXPECT_TRUE(IOSPreferences::open(name)->contains("changed"));
}

// Combines each store name with each fault, so a failure names both the store and the fault it
// happened with.
INSTANTIATE_TEST_SUITE_P(
    EveryStoreOfTheGame, IOSPreferencesFaultTest,
    ::testing::Combine(::testing::Values(".tavrino", "achieve.save", "hints.save", "tavrino.unlocks.save",
                                         "fleece.prog", "puzzle.prog", "challenge-daily.prog"),
                       ::testing::ValuesIn(test::StoreFaults::ALL)),
    [](const auto &info) {
        // A test name may hold only letters, digits and underscores, so dots and hyphens are
        // dropped: "achieve.save" becomes "achievesave". The results must differ from one another,
        // or the suite would have duplicate names.
        std::string name = std::get<0>(info.param);
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }), name.end());
        return name + "_" + test::StoreFaults::nameOf(std::get<1>(info.param));
    });

// A flush keeps the mode the file had (a player's 0640 stays 0640); a new store gets 0644 less the umask.
TEST_F(IOSPreferencesTest, AFlushKeepsTheFilesModeAndANewFileGetsTheStoresMode) {
    auto store = IOSPreferences::open("x");
    store->putInteger("a", 1).flush();
    const fs::path file = library / "x.plist";
    EXPECT_EQ(test::StoreFaults::modeOf(file), test::StoreFaults::newFileMode(library));
    // Each of these differs from 0644, so a flush that gave the file the mode of a new store would
    // be noticed.
    for (fs::perms mode : {fs::perms(0640), fs::perms(0604), fs::perms(0600)}) {
        fs::permissions(file, mode);
        store->putInteger("a", 2).flush();
        EXPECT_EQ(test::StoreFaults::modeOf(file), mode);
    }
    EXPECT_EQ(IOSPreferences::open("x")->getInteger("a"), 2);
}

// Works on a launched application instead of the fixture's recording one, because it is the
// application's getPreferences that keeps one store per name.
TEST(IOSApplicationPreferencesTest, OneStorePerNameWithinTheProcess) {
    test::IOSHarness harness(make<test::RecordingListener>());
    harness.launch();
    Ref<Preferences> first = harness.app().getPreferences("tavrino.unlocks.save");
    Ref<Preferences> second = harness.app().getPreferences("tavrino.unlocks.save");
    EXPECT_EQ(first, second);
    // The two puts go through different references and one flush follows. Two separate stores
    // would leave just "a" in the file; a shared one writes both entries.
    first->putInteger("a", 1);
    second->putInteger("b", 2);
    first->flush();
    // Opens the store directly, past the application, so the count comes from the file.
    EXPECT_EQ(IOSPreferences::open("tavrino.unlocks.save")->get().size(), 2u);
    EXPECT_NE(harness.app().getPreferences("fleece.prog"), first);
}

} // namespace
} // namespace vuz
