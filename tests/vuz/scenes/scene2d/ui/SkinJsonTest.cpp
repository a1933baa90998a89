// The skin file reader: sections, order, aliases, parents, colours, fonts, tinted drawables and its errors.
#include "vuz/scenes/scene2d/ui/Skin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TextLimitChecks.h"
#include "support/scene/SkinFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/scenes/scene2d/utils/TiledDrawable.h"
#include "vuz/utils/SerializationException.h"

namespace vuz {
namespace {

using test::DerivedTestStyle;
using test::TestStyle;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every message of the error and its causes, outermost first, one per line.
template <class F> std::string errorChainOf(F &&f) {
    // Rethrowing is the one way to look inside an exception_ptr, so the loop rethrows the held
    // error, adds its message and goes on with its cause. An error that is neither an Exception
    // nor a std::exception leaves this function from the loop.
    std::string chain;
    std::exception_ptr error;
    try {
        f();
        // This marker stands for success, and load() compares with it, so the two texts must stay
        // equal.
        return "(nothing raised)";
    } catch (...) {
        error = std::current_exception();
    }
    while (error) {
        try {
            std::rethrow_exception(error);
        } catch (const Exception &e) {
            chain += std::string(e.what()) + "\n";
            // getCause() gives the next error to unwrap; an empty cause ends the loop.
            error = e.getCause();
        } catch (const std::exception &e) {
            chain += std::string(e.what()) + "\n";
            error = nullptr;
        }
    }
    return chain;
}

// Gives each test its own skin over the fixture's atlas and two ways to feed it JSON: load()
// demands success, loadError() returns the messages. Both read into the same skin, so what one
// call registers is there for the next call in that test.
class SkinJsonTest : public test::SkinFixture {
protected:
    SkinJsonTest() {
        // A section name in the file is turned into a type through these tags. The test styles
        // have no tag by default, so without these lines their sections would be unknown classes.
        // The skin already exists here, since its member initialiser runs before this body.
        skin->getJsonClassTags().put("TestStyle", Class::of<TestStyle>());
        skin->getJsonClassTags().put("DerivedTestStyle", Class::of<DerivedTestStyle>());
    }
    // Runs before the base fixture's destructor, so the skin is released while the fixture still
    // stands.
    ~SkinJsonTest() override { skin->dispose(); }

    void load(const std::string &json) {
        std::string error = loadError(json);
        // A failed assertion leaves load() but not the calling test, which then goes on with
        // whatever the skin holds.
        ASSERT_EQ(error, "(nothing raised)");
    }
    std::string loadError(const std::string &json) {
        return errorChainOf([&] { skin->load(skinFile(json)); });
    }

    Ref<Skin> skin = make<Skin>(atlas());
};

// Reads the same two sections in both orders. With the style first, its font name cannot be
// resolved yet and the whole load fails; with the font first, the same style text is read. The
// second load also shows that a skin stays usable after a failed one.
TEST_F(SkinJsonTest, EntriesMayReferOnlyToWhatWasRegisteredBeforeThem) {
    const std::string font = "BitmapFont: { small: { file: font.fnt } },\n";
    const std::string style = "TestStyle: { default: { font: small, background: frame, size: 3 } },\n";
    std::string error = loadError("{" + style + font + "}");
    // The file is named twice because the error is wrapped at two levels, and the reason comes
    // further down the chain.
    EXPECT_THAT(error, StartsWith("Error reading file: ui/skin.json\nError reading file: ui/skin.json\n"));
    EXPECT_THAT(error, HasSubstr("No vuz::BitmapFont registered with name: small"));

    load("{" + font + style + "}");
    // A lookup without a name asks for the entry called "default".
    auto read = skin->get<TestStyle>();
    EXPECT_EQ(read->font, skin->getFont("small"));
    EXPECT_EQ(read->background, skin->getDrawable("frame"));
    EXPECT_EQ(read->size, 3);
}

// In "both" the hex value wins and the components beside it are ignored: 80 in hex is 128, so
// alpha is 128 / 255. Components left out are 0 for red, green and blue and 1 for alpha, hence
// "empty" is opaque black. "Upper" shows that the hex key matches in any case, that the leading #
// is optional and that six digits mean full alpha.
TEST_F(SkinJsonTest, ColoursTakeHexFirstThenComponentsAndStringsAreAliases) {
    load("{ Color: {"
         " both: { hex: \"#ff000080\", r: 0, g: 1, b: 0, a: 1 },"
         " green: { g: 1 },"
         " empty: null,"
         " named: green,"
         " Upper: { HEX: 0000ff }"
         "} }");
    EXPECT_EQ(skin->getColor("both"), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(skin->getColor("green"), Color(0, 1, 0, 1));
    EXPECT_EQ(skin->getColor("empty"), Color(0, 0, 0, 1));
    EXPECT_EQ(skin->getColor("named"), Color(0, 1, 0, 1));
    EXPECT_EQ(skin->getColor("Upper"), Color(0, 0, 1, 1));
}

// A string in a colour field is a name to look up, an object is a colour in place. The key "some
// text" reaches the field some_text, so a space in a key stands for an underscore. A null entry
// registers nothing, and a field the file does not mention keeps its default.
TEST_F(SkinJsonTest, StyleFieldsReadColoursInlineOrByNameAndSkipNullEntries) {
    load("{ Color: { red: { r: 1 } },"
         " TestStyle: { a: { fontColor: red }, b: { fontColor: { b: 1 }, some text: hi }, c: null } }");
    EXPECT_EQ(skin->get<TestStyle>("a")->fontColor, Color(1, 0, 0, 1));
    EXPECT_EQ(skin->get<TestStyle>("b")->fontColor, Color(0, 0, 1, 1));
    EXPECT_EQ(skin->get<TestStyle>("b")->some_text, "hi");
    EXPECT_FALSE(skin->has("c", Class::of<TestStyle>()));
    EXPECT_EQ(skin->get<TestStyle>("a")->font, nullptr);
}

// When "default" of the derived type is read, it is not registered yet, so its parent "default" is
// found in the base type and brings size 2 and the plain background.
TEST_F(SkinJsonTest, ParentIsLookedUpThroughTheBaseTypes) {
    load("{ TestStyle: { default: { size: 2, background: plain } },"
         " DerivedTestStyle: { default: { parent: default, extra: frame },"
         "   other: { parent: default, size: 5, nested: { parent: default, size: 7 } } } }");
    auto derived = skin->get<DerivedTestStyle>();
    EXPECT_EQ(derived->size, 2);
    EXPECT_EQ(derived->background, skin->getDrawable("plain"));
    EXPECT_EQ(derived->extra, skin->getDrawable("frame"));
    // The derived default is found first; the object's own keys override what the parent gave.
    auto other = skin->get<DerivedTestStyle>("other");
    EXPECT_EQ(other->extra, skin->getDrawable("frame"));
    EXPECT_EQ(other->size, 5);
    // A nested object resolves its own parent: 7 replaces the inherited size, while the background
    // still comes from "default".
    EXPECT_EQ(other->nested->size, 7);
    EXPECT_EQ(other->nested->background, skin->getDrawable("plain"));
}

TEST_F(SkinJsonTest, ReaderErrors) {
    // The cases share one skin, and sections read before an error stay in it, so their order
    // matters. "missing parent" must run before the next case, which registers a TestStyle named
    // "default" that the first would then find as its parent.
    struct Case {
        const char *name;
        const char *json;
        const char *message;
    } cases[] = {
        {"missing parent", "{ DerivedTestStyle: { default: { parent: default } } }",
         "Unable to find parent resource with name: default"},
        {"capital parent copies, then is no field",
         "{ TestStyle: { default: { size: 1 } },"
         " DerivedTestStyle: { d: { Parent: default } } }",
         "Field not found: Parent (vuz::test::DerivedTestStyle)"},
        {"key case counts", "{ TestStyle: { default: { Font: x } } }", "Field not found: Font (vuz::test::TestStyle)"},
        {"unknown section", "{ Nope: { a: {} } }", "Class not found: Nope"},
        {"tinted without colour", "{ TintedDrawable: { t: { name: frame } } }", "TintedDrawable missing color: "},
        {"tinted alias", "{ TintedDrawable: { t: frame } }",
         "No vuz::Skin::TintedDrawable registered with name: frame"},
        {"drawable object in a field", "{ TestStyle: { default: { background: { } } } }",
         "Class cannot be created (missing no-arg constructor): vuz::Drawable"},
        {"missing drawable", "{ TestStyle: { default: { background: nothing } } }",
         "No Drawable, NinePatch, TextureRegion, Texture, or Sprite registered with name: nothing"},
        {"font file missing", "{ BitmapFont: { f: { file: none.fnt } } }", "Font file not found: none.fnt"},
        {"font file above the skin's folder", "{ BitmapFont: { f: { file: ../../../../etc/passwd } } }",
         "Font file outside the skin's folder: ../../../../etc/passwd"},
        {"font file at an absolute path", "{ BitmapFont: { f: { file: \"/etc/passwd\" } } }",
         "Font file outside the skin's folder: /etc/passwd"},
        {"font without file", "{ BitmapFont: { f: null } }", "BitmapFont missing file: f"},
        {"bad hex", "{ Color: { c: { hex: zz } } }", "zz"},
        {"broken text", "{ Color: { c: { r: 1 ", "Error reading file: ui/skin.json"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = loadError(c.json);
        // Whatever went wrong, the outermost message names the skin file; the specific reason may
        // sit anywhere below it.
        EXPECT_THAT(error, StartsWith("Error reading file: ui/skin.json\n"));
        EXPECT_THAT(error, HasSubstr(c.message));
    }
}

// Drawables read from their own section can be found by their exact type and as a Drawable, and
// both lookups give the same object. The tiled section uses the full type name in place of a tag,
// quoted because of its colons.
TEST_F(SkinJsonTest, DrawableSectionsRegisterUnderTheirTypeAndAsDrawables) {
    load("{ Color: { red: { r: 1 } },"
         " NinePatchDrawable: { box: { patch: frame, leftWidth: 9 } },"
         " \"vuz::TiledDrawable\": { floor: { region: walk_0, color: red, scale: 2 } },"
         " TintedDrawable: { hot: { name: plain, color: red }, cold: { NAME: frame, color: { b: 1 } } } }");
    auto box = skin->get<NinePatchDrawable>("box");
    EXPECT_EQ(box, skin->getDrawable("box"));
    EXPECT_EQ(box->getPatch(), skin->getPatch("frame"));
    // The patch itself stays the shared one from the skin; leftWidth changes the drawable alone.
    EXPECT_EQ(box->getLeftWidth(), 9);
    auto floor = skin->get<TiledDrawable>("floor");
    EXPECT_EQ(floor->getColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(floor->getScale(), 2);
    // The name is made of the entry, the source drawable and the colour as eight hex digits: { b:
    // 1 } becomes 0, 0, 1, 1 and so 0000ffff.
    EXPECT_EQ(std::dynamic_pointer_cast<BaseDrawable>(skin->getDrawable("hot"))->getName(), "hot (plain, ff0000ff)");
    EXPECT_EQ(std::dynamic_pointer_cast<BaseDrawable>(skin->getDrawable("cold"))->getName(), "cold (frame, 0000ffff)");
    // A tinted entry is a recipe: the drawable it yields is registered, the recipe is not.
    EXPECT_FALSE(skin->has("hot", Class::of<Skin::TintedDrawable>()));
}

// The glyph image is the atlas region called "font", like the file without its extension, not like
// the entry "big".
TEST_F(SkinJsonTest, FontsComeFromTheirRegionAndTakeTheirOptions) {
    load("{ BitmapFont: { big: { FILE: font.fnt, scaledSize: 18, markupEnabled: true, flip: true } } }");
    auto font = skin->getFont("big");
    EXPECT_EQ(font->getRegion()->getTexture(), skin->getRegion("font")->getTexture());
    EXPECT_TRUE(font->getData().markupEnabled);
    EXPECT_TRUE(font->isFlipped());
    // scaledSize sets the height of capitals, and the scale is a computed float, so the comparison
    // allows for rounding.
    EXPECT_FLOAT_EQ(font->getCapHeight(), 18);
}

// No tag is added for these styles, so they must be among the skin's defaults. The text button
// style takes "up" and the offset from the "default" of its base, ButtonStyle.
TEST_F(SkinJsonTest, WidgetStylesReadByTheirDefaultTags) {
    EXPECT_EQ(skin->getJsonClassTags().get("TextButtonStyle"), Class::of<TextButton::TextButtonStyle>());
    load("{ BitmapFont: { small: { file: font.fnt } },"
         " ButtonStyle: { default: { up: frame, pressedOffsetX: 2 } },"
         " TextButtonStyle: { default: { parent: default, font: small, fontColor: { r: 1 } } },"
         " LabelStyle: { default: { font: small } } }");
    auto text = skin->get<TextButton::TextButtonStyle>();
    EXPECT_EQ(text->up, skin->getDrawable("frame"));
    EXPECT_EQ(text->pressedOffsetX, 2);
    EXPECT_EQ(text->fontColor, Color(1, 0, 0, 1));
    // A label made without a style name takes the "default" label style.
    EXPECT_EQ(make<Label>("A", skin)->getStyle()->font, skin->getFont("small"));

    EXPECT_THAT(loadError("{ TextButtonStyle: { other: { parent: nothing } } }"),
                HasSubstr("Unable to find parent resource with name: nothing"));
    EXPECT_THAT(loadError("{ LabelStyle: { bad: { Font: small } } }"),
                HasSubstr("Field not found: Font (vuz::Label::LabelStyle)"));
}

// Loading does not roll back: "red" was complete before the error and remains, while "a" failed
// during its own reading and was never registered.
TEST_F(SkinJsonTest, EntriesBeforeAFailureStayRegistered) {
    loadError("{ Color: { red: { r: 1 } }, TestStyle: { a: { background: nothing } } }");
    EXPECT_TRUE(skin->has("red", Class::of<Color>()));
    EXPECT_FALSE(skin->has("a", Class::of<TestStyle>()));
}

TEST_F(SkinJsonTest, AnOversizedSkinOrFontIsRefusedBeforeItIsRead) {
    // The skin file itself is read whole, so its size has to be checked beforehand.
    test::expectOversizedTextRefused(files.absoluteRoot(), "big.json", test::TextReading::WHOLE,
                                     [&](const Ref<FileHandle> &file) { skin->load(file); });
    // The font a skin names is read line by line within the same limits.
    const std::string json = "{ BitmapFont: { big: { file: big.fnt } } }";
    test::TempFiles::put(files.absoluteRoot() / "ui/skin.json", json);
    const struct {
        int64_t length;
        std::string refusal;
        int64_t mostRead;
    } cases[] = {
        {int64_t(3) << 30, "Text file larger than the limit of 67108864 bytes", 0},
        {int64_t(32) << 20, "Line longer than 1048576 characters", int64_t(2) << 20},
    };
    // 3 GiB is over the 67108864 byte limit and must be refused with no byte of the font read. 32
    // MiB is within it, so reading starts and stops at the first overlong line, after 2 MiB at
    // most.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        test::putSparse(files.absoluteRoot() / "ui/big.fnt", c.length);
        // A new counting file per case keeps the bytes of one case out of the next.
        auto file = make<test::CountingFile>(files.absoluteRoot() / "ui/skin.json");
        EXPECT_THAT(errorChainOf([&] { skin->load(file); }), HasSubstr(c.refusal));
        // The skin file's own bytes are always allowed for, since it must be read to learn the
        // font's name.
        EXPECT_LE(file->count(), static_cast<int64_t>(json.size()) + c.mostRead);
    }
}

} // namespace
} // namespace vuz
