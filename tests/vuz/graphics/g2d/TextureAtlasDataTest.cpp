/*
 * Loads atlas descriptions from text and checks the pages and regions that come out, without a GL
 * context. The tests write a text into a temporary root, load it with its parent folder as the
 * images folder, and compare the fields. They cover two layouts of the format, the rules that tell
 * header, page, key and region lines apart, and the errors for bad input. A parsing failure
 * carries two messages: the outer one names the atlas file and its cause names the detail.
 */
#include "vuz/graphics/g2d/TextureAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/TextLimitChecks.h"
#include "vuz/files/FileHandle.h"

namespace vuz {
namespace {

using test::causeMessageOf;
using test::errorMessageOf;
using test::TempFiles;
using Data = TextureAtlas::TextureAtlasData;
using Filter = Texture::TextureFilter;
using Wrap = Texture::TextureWrap;

// The older layout: a leading blank line, indented region keys, "xy", "size", "orig", "offset".
const char *const OLD_LAYOUT = "\n"
                               "page1.png\n"
                               "size: 64, 32\n"
                               "format: RGBA4444\n"
                               "filter: MipMapLinearLinear,Linear\n"
                               "repeat: x\n"
                               "frame\n"
                               "  rotate: true\n"
                               "  xy: 2, 3\n"
                               "  size: 10, 12\n"
                               "  orig: 14, 16\n"
                               "  offset: 1, 2\n"
                               "  index: -1\n"
                               "button\n"
                               "  rotate: false\n"
                               "  xy: 20, 3\n"
                               "  size: 9, 9\n"
                               "  split: 3, 3, 2, 2\n"
                               "  pad: 1, 1, 1, 1, 99\n"
                               "  note: a, 7\n"
                               "\n"
                               "page2.png\n"
                               "size: 16,16\n"
                               "repeat: none\n"
                               "dot\n"
                               "  xy: 0, 0\n"
                               "  size: 1, 1\n"
                               "  orig: 0, 0\n";

// The newer compact layout: header keys, "bounds", "offsets", numeric "rotate", indexes.
const char *const NEW_LAYOUT = "header: 1, 2\n"
                               "other: ignored\n"
                               "sheet.png\n"
                               "size:128,64\n"
                               "filter:Linear,Linear\n"
                               "repeat:xy\n"
                               "pma:true\n"
                               "run\n"
                               "bounds:0,0,8,8\n"
                               "index:2\n"
                               "run\n"
                               "bounds:8,0,8,8\n"
                               "offsets:1,2,10,11\n"
                               "index:0\n"
                               "run\n"
                               "bounds:16,0,8,8\n"
                               "index:1\n"
                               "run\n"
                               "bounds:24,0,8,8\n"
                               "turned\n"
                               "bounds:32,0,4,6\n"
                               "rotate:270\n";

class TextureAtlasDataTest : public ::testing::Test {
protected:
    // Writes under the internal root and returns a handle relative to it, which is why the tests
    // expect paths such as "atlas/page1.png" and not absolute ones.
    Ref<FileHandle> write(const std::string &name, const std::string &content) {
        TempFiles::put(files_.internalRoot() / name, content);
        return files_.internal(name);
    }

    // The page images themselves are not created here, so loading has to manage with their paths
    // alone.
    Ref<Data> read(const std::string &content, bool flip = false) {
        Ref<FileHandle> file = write("atlas/pack.atlas", content);
        return make<Data>(file, file->parent(), flip);
    }

    TempFiles files_;
};

TEST_F(TextureAtlasDataTest, ReadsTheOlderLayout) {
    Ref<Data> data = read(OLD_LAYOUT);
    ASSERT_EQ(data->getPages().size, 2);
    const Data::Page &page = *data->getPages().items[0];
    EXPECT_EQ(page.textureFile->path(), "atlas/page1.png");
    EXPECT_EQ(page.width, 64);
    EXPECT_EQ(page.height, 32);
    EXPECT_EQ(page.format, Pixmap::Format::RGBA4444);
    EXPECT_EQ(page.minFilter, Filter::MipMapLinearLinear);
    EXPECT_EQ(page.magFilter, Filter::Linear);
    // Derived from the minification filter: the first page names a mipmap filter, while the second
    // falls back to Nearest and needs no mipmaps.
    EXPECT_TRUE(page.useMipMaps);
    // "repeat: x" affects the horizontal wrap alone. The vertical one keeps the clamping that
    // "none" gives on the second page.
    EXPECT_EQ(page.uWrap, Wrap::Repeat);
    EXPECT_EQ(page.vWrap, Wrap::ClampToEdge);
    const Data::Page &second = *data->getPages().items[1];
    // The second page has no format or filter line, so these are the defaults. Nothing carries
    // over from the page before it.
    EXPECT_EQ(second.format, Pixmap::Format::RGBA8888);
    EXPECT_EQ(second.minFilter, Filter::Nearest);
    EXPECT_FALSE(second.useMipMaps);
    EXPECT_EQ(second.uWrap, Wrap::ClampToEdge);
    EXPECT_EQ(second.vWrap, Wrap::ClampToEdge);

    ASSERT_EQ(data->getRegions().size, 3);
    const Data::Region &frame = *data->getRegions().items[0];
    EXPECT_EQ(frame.page, data->getPages().items[0]);
    EXPECT_EQ(frame.name, "frame");
    EXPECT_TRUE(frame.rotate);
    // "true" is shorthand for 90 degrees and "false" for 0.
    EXPECT_EQ(frame.degrees, 90);
    EXPECT_EQ(frame.left, 2);
    EXPECT_EQ(frame.top, 3);
    EXPECT_EQ(frame.width, 10);
    EXPECT_EQ(frame.height, 12);
    EXPECT_EQ(frame.originalWidth, 14);
    EXPECT_EQ(frame.originalHeight, 16);
    EXPECT_EQ(frame.offsetX, 1);
    EXPECT_EQ(frame.offsetY, 2);
    EXPECT_EQ(frame.index, -1);
    // Keys with fields of their own are not listed here. With no other keys the list stays null,
    // and findValue must cope with that.
    EXPECT_EQ(frame.names, nullptr);
    EXPECT_EQ(frame.findValue("split"), nullptr);

    const Data::Region &button = *data->getRegions().items[1];
    EXPECT_FALSE(button.rotate);
    EXPECT_EQ(button.degrees, 0);
    EXPECT_EQ(button.originalWidth, 9); // no "orig": the size
    ASSERT_NE(button.names, nullptr);
    // The names keep the order of the file, and each one's values are found by name.
    EXPECT_EQ(*button.names, (std::vector<std::string>{"split", "pad", "note"}));
    EXPECT_EQ(*button.findValue("split"), (std::vector<int32_t>{3, 3, 2, 2}));
    EXPECT_EQ(*button.findValue("pad"), (std::vector<int32_t>{1, 1, 1, 1})); // a fifth value is dropped
    // Extra keys are lenient about values that are not numbers. Built-in keys such as "xy" fail on
    // them, as the failure cases further down show.
    EXPECT_EQ(*button.findValue("note"), (std::vector<int32_t>{0, 7}));      // no integer: 0

    const Data::Region &dot = *data->getRegions().items[2];
    // A region belongs to the page read most recently before it.
    EXPECT_EQ(dot.page, data->getPages().items[1]);
    EXPECT_EQ(dot.originalWidth, 1); // "orig" of 0, 0 is the size too
    EXPECT_EQ(dot.originalHeight, 1);
}

TEST_F(TextureAtlasDataTest, ReadsTheNewerLayoutAndOrdersNumberedRegions) {
    Ref<Data> data = read(NEW_LAYOUT);
    ASSERT_EQ(data->getPages().size, 1);
    const Data::Page &page = *data->getPages().items[0];
    EXPECT_EQ(page.textureFile->path(), "atlas/sheet.png");
    EXPECT_EQ(page.width, 128);
    EXPECT_EQ(page.uWrap, Wrap::Repeat);
    EXPECT_EQ(page.vWrap, Wrap::Repeat);
    EXPECT_TRUE(page.pma);

    std::vector<std::pair<std::string, int32_t>> order;
    for (int32_t i = 0; i < data->getRegions().size; i++)
        order.emplace_back(data->getRegions().items[i]->name, data->getRegions().items[i]->index);
    // The file lists run with indexes 2, 0, 1 and none. Numbered regions are sorted upward, and
    // those without a number, held as -1, come after them in file order instead of first.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int32_t>>{
                         {"run", 0}, {"run", 1}, {"run", 2}, {"run", -1}, {"turned", -1}}));
    const Data::Region &first = *data->getRegions().items[0];
    // This is the second run entry of the file, moved to the front with its own bounds. "offsets"
    // gives the two offsets first and then the original size.
    EXPECT_EQ(first.left, 8);
    EXPECT_EQ(first.offsetX, 1);
    EXPECT_EQ(first.offsetY, 2);
    EXPECT_EQ(first.originalWidth, 10);
    EXPECT_EQ(first.originalHeight, 11);
    const Data::Region &turned = *data->getRegions().items[4];
    EXPECT_EQ(turned.degrees, 270);
    // The flag is set for 90 degrees but not for 270, so code that handles other angles must read
    // degrees.
    EXPECT_FALSE(turned.rotate);
}

TEST_F(TextureAtlasDataTest, PageLinesAndFlipping) {
    // No leading blank; a region name with ":" is one more key line; a page name after a blank is taken whole.
    Ref<Data> data = read("a.png\nr:1\n  xy: 1, 1\n\nb:c.png\nfill\n", true);
    ASSERT_EQ(data->getPages().size, 2);
    EXPECT_EQ(data->getPages().items[1]->textureFile->name(), "b:c.png");
    // "r:1" and the xy line are both taken as key lines of page a.png, which leaves that page with
    // no region. The blank line ends it, and "fill" belongs to the second page.
    ASSERT_EQ(data->getRegions().size, 1);
    EXPECT_EQ(data->getRegions().items[0]->name, "fill");
    EXPECT_TRUE(data->getRegions().items[0]->flip);

    // A first page name with ":" is a header line.
    data = read("x:y.png\nz.png\nr\n");
    // The leading lines with a colon are skipped as header, so z.png is the first page and r its
    // region.
    ASSERT_EQ(data->getPages().size, 1);
    EXPECT_EQ(data->getPages().items[0]->textureFile->name(), "z.png");
}

TEST_F(TextureAtlasDataTest, ReadEntrySplitsKeyLines) {
    // Slot 0 holds the key and slots 1 to 4 the values. The result is the number of values, and 0
    // means the line is no key line.
    std::string entry[5];
    // An absent line, as at the end of the text, counts as no entry, just like a blank line or one
    // without a colon.
    EXPECT_EQ(Data::readEntry(entry, std::nullopt), 0);
    EXPECT_EQ(Data::readEntry(entry, "   "), 0);
    EXPECT_EQ(Data::readEntry(entry, "name"), 0);
    // A key with nothing after its colon still counts as one value, so "index:" fails later as a
    // bad number and not as a missing value.
    EXPECT_EQ(Data::readEntry(entry, " key :"), 1);
    EXPECT_EQ(entry[0], "key");
    EXPECT_EQ(entry[1], "");
    // Reading stops at the fourth value because the array has no slot for more. Spaces around each
    // part are trimmed.
    EXPECT_EQ(Data::readEntry(entry, "k: 1 , 2,3,4,5,6"), 4);
    EXPECT_EQ(entry[1], "1");
    EXPECT_EQ(entry[4], "4");
}

TEST_F(TextureAtlasDataTest, FailuresNameTheFileAndKeepWhatWasRead) {
    struct Case {
        std::string text, cause;
    };
    // The cases fall into three groups: too few values or an unknown constant, text where a number
    // or flag is needed, and page names that lead out of the images folder. For example,
    // "sub/../../p.png" goes down one level and up two, so it ends outside.
    const Case cases[] = {
        {"p.png\nformat: RGBA9999\n", "No enum constant vuz::Pixmap::Format.RGBA9999"},
        {"p.png\nfilter: Linear\n", "Key \"filter\" needs 2 values, found 1"},
        {"p.png\nsize: 64\n", "Key \"size\" needs 2 values, found 1"},
        {"p.png\nr\nxy: 1\n", "Key \"xy\" needs 2 values, found 1"},
        {"p.png\nr\nxy: 1, 2\nsize: 3\n", "Key \"size\" needs 2 values, found 1"},
        {"p.png\nr\nbounds: 1, 2, 3\n", "Key \"bounds\" needs 4 values, found 3"},
        {"p.png\nr\noffsets: 1, 2, 3\n", "Key \"offsets\" needs 4 values, found 3"},
        {"p.png\nr\noffset: 1\n", "Key \"offset\" needs 2 values, found 1"},
        {"p.png\nr\norig: 1\n", "Key \"orig\" needs 2 values, found 1"},
        {"p.png\nr\nsplit: 1, 2, 3\n", "Key \"split\" needs 4 values, found 3"},
        {"p.png\nr\npad: 1\n", "Key \"pad\" needs 4 values, found 1"},
        {"p.png\nr\nxy: 1, two\n", "For input string: \"two\""},
        {"p.png\nr\nrotate: maybe\n", "For input string: \"maybe\""},
        {"p.png\nr\nindex:\n", "For input string: \"\""},
        {"../../../../../../etc/passwd\n", "Page image outside the images folder: ../../../../../../etc/passwd"},
        {"/etc/passwd\n", "Page image outside the images folder: /etc/passwd"},
        {"p.png\nr\n\nsub/../../p.png\n", "Page image outside the images folder: sub/../../p.png"},
        {"..\\p.png\n", "Page image outside the images folder: ..\\p.png"},
        {"link.png\n", "Page image outside the images folder: link.png"},
        {"a\\b.png\n", "Page image outside the images folder: a\\b.png"},
    };
    // A link in the folder to an image outside it.
    write("outside.png", "x");
    // The links below need this folder, and the loop that writes pack.atlas into it runs later.
    std::filesystem::create_directories(files_.internalRoot() / "bad");
    // The name link.png looks harmless as text, so the check has to follow the link to see that
    // its target is one level above the images folder.
    std::filesystem::create_symlink(files_.internalRoot() / "outside.png", files_.internalRoot() / "bad/link.png");
    // "\\" is a plain character of a name: a link named so leads out too.
    std::filesystem::create_symlink(files_.internalRoot() / "outside.png", files_.internalRoot() / "bad/a\\b.png");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Ref<FileHandle> file = write("bad/pack.atlas", c.text);
        // Declared outside the lambda so that it outlives the exception and its contents can be
        // inspected.
        Data data;
        auto load = [&] { data.load(file, file->parent(), false); };
        // Each helper runs load once, so the same data object is loaded twice per case.
        EXPECT_EQ(errorMessageOf(load), "Error reading texture atlas file: bad/pack.atlas");
        EXPECT_EQ(causeMessageOf(load), c.cause);
        // What was read before the failure stays: a page is kept once its key lines are read.
        if (c.text.find("\nr\n") != std::string::npos) {
            // A line "r" after the page means the page's key lines were complete before the
            // failure. The two loads may each have added a page, hence at least 1 and not exactly
            // 1.
            EXPECT_GE(data.getPages().size, 1);
        }
    }
    // Filter names are exact.
    Ref<FileHandle> file = write("bad/filter.atlas", "p.png\nfilter: linear, Linear\n");
    EXPECT_EQ(errorMessageOf([&] { Data(file, file->parent(), false); }),
              "Error reading texture atlas file: bad/filter.atlas");

    Data data;
    // A file that cannot be found fails without a nested cause, unlike the parsing errors above,
    // which wrap one.
    EXPECT_EQ(causeMessageOf([&] { data.load(files_.internal("absent.atlas"), files_.internal(""), false); }),
              "(no cause)");
}

TEST_F(TextureAtlasDataTest, OversizedFilesAreRefusedBeforeTheyAreRead) {
    // The shared check gets a loader that goes through the constructor, the same route that read
    // takes.
    test::expectOversizedTextRefused(files_.absoluteRoot(), "big.atlas", test::TextReading::LINES,
                                     [](const Ref<FileHandle> &file) { make<Data>(file, file->parent(), false); });
}

} // namespace
} // namespace vuz
