/*
 * Checks the text format of particle effects, where their images come from and who releases them,
 * and how an effect scales, runs, completes and draws. Most file tests build emitters in memory,
 * save them to a string, edit that string if needed, put it in a temporary folder and load it into
 * another effect. Loading emitters alone reads just the text; a full load also gives the emitters
 * sprites, from a folder or from an atlas. Images read from a folder belong to the effect and go
 * with its next load or its dispose, while atlas pages stay with their owner. Running an effect
 * needs start before update or draw. The particle limit is a static value shared by all tests, so
 * a test that changes it must put it back.
 */
#include "vuz/graphics/g2d/ParticleEffect.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/TestGraphics.h"
#include "support/TextLimitChecks.h"
#include "support/gl/GLContext.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/ParticleEmitterValues.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/math/Matrix4.h"
#include "vuz/utils/StringWriter.h"

namespace vuz {
namespace {

// The lines of an always-active scaled value at its defaults.
const std::string SCALED = "lowMin: 0.0\nlowMax: 0.0\nhighMin: 0.0\nhighMax: 0.0\nrelative: false\nscalingCount: 1\n"
                           "scaling0: 1.0\ntimelineCount: 1\ntimeline0: 0.0\n";

// The section a new emitter writes, with its name and one image path.
std::string freshSection(const std::string &name, const std::string &image) {
    // An inactive value writes just its active flag, which is why Y Scale has one line here and X
    // Scale a whole block. The blanks after some headings, as in "- Duration - ", are part of the
    // expected text. The last line break makes the empty line that ends the list of image paths.
    return name +
           "\n- Delay -\nactive: false\n- Duration - \nlowMin: 0.0\nlowMax: 0.0\n- Count - \nmin: 0\nmax: 4\n"
           "- Emission - \n" +
           SCALED + "- Life - \n" + SCALED +
           "independent: false\n- Life Offset - \nactive: false\nindependent: false\n" +
           "- X Offset - \nactive: false\n- Y Offset - \nactive: false\n- Spawn Shape - \nshape: point\n" +
           "- Spawn Width - \n" + SCALED + "- Spawn Height - \n" + SCALED + "- X Scale - \n" + SCALED +
           "- Y Scale - \nactive: false\n- Velocity - \nactive: false\n- Angle - \nactive: false\n"
           "- Rotation - \nactive: false\n- Wind - \nactive: false\n- Gravity - \nactive: false\n"
           "- Tint - \ncolorsCount: 3\ncolors0: 1.0\ncolors1: 1.0\ncolors2: 1.0\ntimelineCount: 1\ntimeline0: 0.0\n"
           "- Transparency - \n" +
           SCALED +
           "- Options - \nattached: false\ncontinuous: false\naligned: false\nadditive: true\nbehind: false\n"
           "premultipliedAlpha: false\nspriteMode: single\n- Image Paths -\n" +
           image + "\n\n";
}

// Replaces the first match and no other, so a text with two equal lines needs two calls. A pattern
// that is not found fails the test, which keeps a case from passing on unedited text after the
// format has changed.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
    size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "no " << from;
    return text.replace(at, from.size(), to);
}

std::string saved(ParticleEffect &effect) {
    StringWriter out;
    effect.save(out);
    return out.toString();
}

// Effects over files in the test's internal folder, on a real GL context for their textures.
class ParticleEffectTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so app_ is still alive while the textures kept under
    // its address are dropped. Otherwise the static texture list could hold on to a dead
    // application.
    ~ParticleEffectTest() override { Texture::clearAllTextures(&app_); }

    // Writes the file and returns its handle in the internal folder. Tests that loop over cases
    // use one name again and again, so each round puts its own text there before loading.
    Ref<FileHandle> put(const std::string &name, const std::string &content) {
        test::TempFiles::put(files_.internalRoot() / name, content);
        return files_.internal(name);
    }
    // A 4×4 image of one colour (RGBA8888).
    void putImage(const std::string &name, int32_t rgba = static_cast<int32_t>(0xff0000ffu)) {
        auto pixmap = make<Pixmap>(4, 4, Pixmap::Format::RGBA8888);
        pixmap->setColor(rgba);
        pixmap->fill();
        // The name may contain a folder, as in "images/spark.png", which has to exist before the
        // image is written.
        std::filesystem::create_directories((files_.internalRoot() / name).parent_path());
        PixmapIO::writePNG(files_.absolute((files_.internalRoot() / name).string()), *pixmap);
    }
    // An emitter with every kind of value and flag away from its default.
    Ref<ParticleEmitter> busyEmitter(const std::string &name) {
        // The defaults are the values in freshSection. A field that save or load forgets would
        // come back as its default, so only values that differ from it can show the loss.
        auto e = make<ParticleEmitter>();
        e->setName(name);
        e->setMaxParticleCount(200);
        e->setMinParticleCount(3);
        e->getDelay().setActive(true);
        e->getDelay().setLow(5, 10);
        e->getDuration().setLow(1500);
        e->getEmission().setHigh(40, 60);
        // Three scaling points go with the three timeline points set next; the counts are written
        // to the file ahead of the points.
        e->getEmission().setScaling({0, 1, 0.25f});
        e->getEmission().setTimeline({0, 0.5f, 1});
        e->getLife().setIndependent(true);
        e->getLife().setRelative(true);
        e->getLifeOffset().setActive(true);
        e->getYOffsetValue().setActive(true);
        // One very small negative number here and a very large one for the Y scale below, so that
        // the round trip also covers numbers that are commonly written with an exponent.
        e->getYOffsetValue().setLow(-1.0E-4f);
        e->getSpawnShape().setShape(ParticleEmitter::SpawnShape::ellipse);
        e->getSpawnShape().setEdges(true);
        e->getSpawnShape().setSide(ParticleEmitter::SpawnEllipseSide::bottom);
        e->getYScale().setActive(true);
        e->getYScale().setHigh(2.5E7f);
        e->getVelocity().setActive(true);
        e->getGravity().setActive(true);
        // Two colours of three components each, hence six numbers for the two points in the
        // timeline.
        e->getTint().setColors({1, 0.5f, 0, 0, 0, 1});
        e->getTint().setTimeline({0, 1});
        e->setAttached(true);
        e->setContinuous(true);
        e->setAligned(true);
        e->setAdditive(false);
        e->setBehind(true);
        e->setPremultipliedAlpha(true);
        e->setSpriteMode(ParticleEmitter::SpriteMode::animated);
        // A full path with backslashes is kept as it is in the file; loading images uses its last
        // part, spark.png.
        e->getImagePaths()->add("C:\\fx\\spark.png");
        e->getImagePaths()->add("dot.png");
        return e;
    }

    test::RecordingApplication app_;
    test::TempFiles files_;
    test::GLContext context_;
    test::TestGraphics graphics_;
};

TEST_F(ParticleEffectTest, SaveWritesEachSectionWithAnEmptyLineBetween) {
    ParticleEffect effect;
    auto first = make<ParticleEmitter>();
    first->setName("flame");
    first->getImagePaths()->add("flame.png");
    // Left without a name, which the file shows as the word "null".
    auto second = make<ParticleEmitter>();
    second->getImagePaths()->add("smoke.png");
    effect.getEmitters().add(first, second);
    // Each section already ends with an empty line, and one more line break stands between two
    // sections. The reader relies on that extra line to know that another emitter follows.
    EXPECT_EQ(saved(effect), freshSection("flame", "flame.png") + "\n" + freshSection("null", "smoke.png"));
}

TEST_F(ParticleEffectTest, SaveThenLoadGivesTheSameEffect) {
    ParticleEffect effect;
    // The colon checks that a name line is not split like a "key: value" line, and the leading
    // blank checks trimming.
    effect.getEmitters().add(busyEmitter("fire: big"), busyEmitter(" smoke"));
    std::string text = saved(effect);
    ParticleEffect loaded;
    loaded.loadEmitters(put("fire.p", text));
    ASSERT_EQ(loaded.getEmitters().size, 2);
    // Saving again compares every written field at once. The one difference allowed is the second
    // name, which is trimmed when it is read.
    EXPECT_EQ(saved(loaded), replaced(text, " smoke", "smoke"));
    ParticleEmitter &fire = *loaded.findEmitter("fire: big");
    EXPECT_EQ(fire.getMaxParticleCount(), 200);
    EXPECT_EQ(fire.getEmission().getScaling(), (std::vector<float>{0, 1, 0.25f}));
    EXPECT_EQ(fire.getYScale().getHighMax(), 2.5E7f);
    EXPECT_TRUE(fire.getLife().isIndependent());
    EXPECT_EQ(fire.getSpawnShape().getSide(), ParticleEmitter::SpawnEllipseSide::bottom);
    EXPECT_TRUE(fire.isBehind());
    EXPECT_EQ(fire.getSpriteMode(), ParticleEmitter::SpriteMode::animated);
    EXPECT_EQ(fire.getImagePaths()->toArray(), (std::vector<std::string>{"C:\\fx\\spark.png", "dot.png"}));
    EXPECT_EQ(loaded.findEmitter("smoke"), loaded.getEmitters().get(1));
    // Names are matched with their case, and a name that is not there gives null.
    EXPECT_EQ(loaded.findEmitter("Smoke"), nullptr);
}

// Files of older editors, and texts that end otherwise than the writer ends them.
TEST_F(ParticleEffectTest, ReadsOlderAndLooserFiles) {
    auto e = make<ParticleEmitter>();
    e->setName("old");
    // The flags and the sprite mode are set away from their defaults, so that the cases which cut
    // those lines out can tell a default from a value that was read.
    e->getLife().setIndependent(true);
    e->getLifeOffset().setIndependent(true);
    e->setPremultipliedAlpha(true);
    e->setSpriteMode(ParticleEmitter::SpriteMode::random);
    e->getYScale().setActive(true);
    e->getImagePaths()->add("a.png");
    ParticleEffect source;
    source.getEmitters().add(e);
    const std::string text = saved(source);
    struct Case {
        std::string name;
        std::string text;
        std::function<void(ParticleEmitter &)> check;
    };
    // The first case merges both scale sections into one, which must leave the Y scale inactive.
    // The independent lines are cut by two nested calls, one for life and one for life offset. The
    // last case ends up with three kinds of line end in one file: "\r\n" after the name, a lone
    // "\r" after the Delay heading and "\n" in the rest.
    const Case cases[] = {
        {"one scale section",
         replaced(text, "- X Scale - \n" + SCALED + "- Y Scale - \nactive: true\n" + SCALED, "- Scale -\n" + SCALED),
         [](ParticleEmitter &e) { EXPECT_FALSE(e.getYScale().isActive()); }},
        {"no premultiplied alpha or sprite mode", replaced(text, "premultipliedAlpha: true\nspriteMode: random\n", ""),
         [](ParticleEmitter &e) {
             EXPECT_FALSE(e.isPremultipliedAlpha());
             EXPECT_EQ(e.getSpriteMode(), ParticleEmitter::SpriteMode::single);
         }},
        {"no independent lines", replaced(replaced(text, "independent: true\n", ""), "independent: true\n", ""),
         [](ParticleEmitter &e) {
             EXPECT_FALSE(e.getLife().isIndependent());
             EXPECT_FALSE(e.getLifeOffset().isIndependent());
         }},
        {"no final empty line", text.substr(0, text.size() - 1),
         [](ParticleEmitter &e) { EXPECT_EQ(e.getImagePaths()->size, 1); }},
        {"other line ends", replaced(replaced(text, "\n", "\r\n"), "- Delay -\n", "- Delay -\r"),
         [](ParticleEmitter &e) { EXPECT_EQ(e.getSpriteMode(), ParticleEmitter::SpriteMode::random); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect effect;
        effect.loadEmitters(put("old.p", c.text));
        // Stops this test here if the count is wrong, because first() below needs an emitter.
        ASSERT_EQ(effect.getEmitters().size, 1);
        ParticleEmitter &loaded = *effect.getEmitters().first();
        EXPECT_EQ(loaded.getName(), "old");
        c.check(loaded);
    }
}

TEST_F(ParticleEffectTest, RefusesWhatItCannotRead) {
    ParticleEffect source;
    auto e = make<ParticleEmitter>();
    e->setName("glow");
    source.getEmitters().add(e);
    const std::string text = saved(source);
    struct Case {
        std::string name;
        std::string text;
        std::string error;
        std::string cause;
    };
    // The outer message names the file or the emitter and the cause holds the detail. An extra
    // empty line reads as the start of another section, so its name is missing. 2147483647 still
    // fits an int, so it is the limit that refuses it and not the number parser. With both counts
    // at 200000000 the minimum is reported, as it comes first in the file. The tint pattern
    // includes the Transparency heading because the same timeline lines also occur in earlier
    // sections.
    const Case cases[] = {
        {"one empty line too many", text + "\n", "Error loading effect: old.p", "Missing value: name"},
        {"cut short", text.substr(0, text.find("- Count -")), "Error loading effect: old.p",
         "Missing value: minParticleCount"},
        {"capital shape name", replaced(text, "shape: point", "shape: Ellipse"), "Error parsing emitter: glow",
         "No enum constant vuz::ParticleEmitter::SpawnShape.Ellipse"},
        {"count not a number", replaced(text, "max: 4", "max: four"), "Error parsing emitter: glow",
         "For input string: \"four\""},
        {"negative pool", replaced(text, "max: 4", "max: -4"), "Error parsing emitter: glow",
         "maxParticleCount can't be negative: -4"},
        {"negative minimum", replaced(text, "min: 0", "min: -1"), "Error parsing emitter: glow",
         "minParticleCount can't be negative: -1"},
        {"pool past the limit", replaced(text, "max: 4", "max: 2147483647"), "Error parsing emitter: glow",
         "maxParticleCount is above the limit of 100000: 2147483647"},
        {"minimum past the limit", replaced(text, "min: 0\nmax: 4", "min: 200000000\nmax: 200000000"),
         "Error parsing emitter: glow", "minParticleCount is above the limit of 100000: 200000000"},
        {"options end early", text.substr(0, text.find("premultipliedAlpha")), "Error parsing emitter: glow",
         "Unexpected end of the emitter section"},
        {"tint without points",
         replaced(text, "timelineCount: 1\ntimeline0: 0.0\n- Transparency", "timelineCount: 0\n- Transparency"),
         "Error parsing emitter: glow", "timelineCount must be at least 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect effect;
        auto file = put("old.p", c.text);
        // Each helper runs the load itself, so a bad file is loaded twice and has to be refused
        // the same way after an earlier failure.
        EXPECT_EQ(test::errorMessageOf([&] { effect.loadEmitters(file); }), c.error);
        EXPECT_EQ(test::causeMessageOf([&] { effect.loadEmitters(file); }), c.cause);
    }
    // An application with larger effects raises the limit; a file within it reads.
    ParticleEmitter::maxParticleCountLimit = 200000;
    ParticleEffect large;
    // 150000 lies between the usual limit of 100000 and the raised one of 200000, so it reads only
    // because of the change.
    large.loadEmitters(put("large.p", replaced(text, "max: 4", "max: 150000")));
    // Put back before the checks, as the limit is static and would carry over into later tests.
    ParticleEmitter::maxParticleCountLimit = 100000;
    EXPECT_EQ(large.getEmitters().first()->getMaxParticleCount(), 150000);
    ParticleEffect kept;
    kept.loadEmitters(put("good.p", text));
    // rfind with position 0 tests whether the message starts with these words. The failed load
    // must leave the emitters of the earlier one in place, hence the count of 1 below.
    EXPECT_EQ(test::errorMessageOf([&] { kept.loadEmitters(files_.internal("absent.p")); }).rfind("File not found", 0),
              0u);
    EXPECT_EQ(kept.getEmitters().size, 1);
}

TEST_F(ParticleEffectTest, FolderImagesAreReadOncePerNameAndReleasedBeforeTheNextLoad) {
    putImage("images/spark.png");
    putImage("images/dot.png");
    ParticleEffect source;
    source.getEmitters().add(busyEmitter("a"), busyEmitter("b"));
    auto file = put("fx.p", saved(source));
    ParticleEffect effect;
    effect.load(file, files_.internal("images"));
    ParticleEmitter &a = *effect.getEmitters().get(0);
    ParticleEmitter &b = *effect.getEmitters().get(1);
    ASSERT_EQ(a.getSprites()->size, 2);
    // Both emitters name the same two images, so they share one sprite per name, while different
    // names have different textures.
    EXPECT_EQ(a.getSprites()->get(0), b.getSprites()->get(0));
    EXPECT_NE(a.getSprites()->get(0)->getTexture(), a.getSprites()->get(1)->getTexture());
    // Holding this reference keeps the texture object readable after the effect has released it; a
    // handle of 0 then shows that its GL texture is gone.
    Ref<Texture> first = a.getSprites()->get(0)->getTexture();
    EXPECT_NE(first->getTextureObjectHandle(), 0);

    effect.load(file, files_.internal("images"));
    EXPECT_EQ(first->getTextureObjectHandle(), 0);
    Ref<Texture> second = effect.getEmitters().get(0)->getSprites()->get(0)->getTexture();
    EXPECT_NE(second->getTextureObjectHandle(), 0);
    effect.dispose();
    EXPECT_EQ(second->getTextureObjectHandle(), 0);
    // A second dispose must do no harm, since the images were given up in the first.
    effect.dispose();

    ParticleEffect missing;
    // The folder in the saved path is ignored: "C:\fx\spark.png" is looked up as spark.png in the
    // folder passed to load.
    EXPECT_EQ(test::errorMessageOf([&] { missing.load(file, files_.internal("elsewhere")); }),
              "Couldn't load file: elsewhere/spark.png");
}

TEST_F(ParticleEffectTest, FolderImagesComeOnlyFromTheImagesFolder) {
    putImage("outside.png");
    std::filesystem::create_directories(files_.internalRoot() / "images");
    // The link lies inside the images folder but leads to a file beside it, so a check of the name
    // alone would let it through.
    std::filesystem::create_symlink(files_.internalRoot() / "outside.png", files_.internalRoot() / "images/link.png");
    for (const std::string name : {"link.png", "fx/.."}) {
        SCOPED_TRACE(name);
        auto emitter = make<ParticleEmitter>();
        emitter->setName("e");
        emitter->getImagePaths()->add(name);
        ParticleEffect source;
        source.getEmitters().add(emitter);
        auto file = put("fx.p", saved(source));
        ParticleEffect effect;
        // The message shows the last part of the path. For "fx/.." the slash is at 2, so substr(3)
        // gives ".."; for "link.png" find returns npos, and npos + 1 wraps to 0, which keeps the
        // whole name.
        EXPECT_EQ(test::errorMessageOf([&] { effect.load(file, files_.internal("images")); }),
                  "Image outside the images folder: " + name.substr(name.find('/') + 1));
    }
}

TEST_F(ParticleEffectTest, AtlasImagesAreRegionsNamedAfterTheFileAndOwnedByTheAtlas) {
    putImage("images/spark.png");
    putImage("images/dot.png");
    auto page = make<Texture>(make<Pixmap>(8, 8, Pixmap::Format::RGBA8888), false);
    TextureAtlas atlas;
    // The regions are 4, 2 and 3 wide, so the width of a sprite tells which region it was made
    // from.
    atlas.addRegion("fx_spark", page, 0, 0, 4, 4);
    atlas.addRegion("fx_dot", page, 4, 0, 2, 2);
    atlas.addRegion("my.spark", page, 0, 4, 3, 3);

    ParticleEffect source;
    source.getEmitters().add(busyEmitter("a"), make<ParticleEmitter>());
    auto file = put("fx.p", saved(source));
    ParticleEffect effect;
    // A folder load first: the atlas load after it releases those images and owns none of its own.
    effect.load(file, files_.internal("images"));
    Ref<Texture> folderImage = effect.getEmitters().first()->getSprites()->first()->getTexture();
    effect.load(file, atlas, "fx_");
    EXPECT_EQ(folderImage->getTextureObjectHandle(), 0);
    ParticleEmitter &a = *effect.getEmitters().get(0);
    EXPECT_EQ(a.getSprites()->get(0)->getRegionWidth(), 4);
    EXPECT_EQ(a.getSprites()->get(1)->getRegionWidth(), 2);
    // The second emitter lists no images and gets an empty sprite list, not a null one or an
    // error.
    EXPECT_TRUE(effect.getEmitters().get(1)->getSprites()->isEmpty());
    effect.dispose();
    // The page belongs to the test: disposing the effect leaves it usable, and it is disposed at
    // the end.
    EXPECT_NE(page->getTextureObjectHandle(), 0);

    auto dotted = make<ParticleEmitter>();
    // The folder and the last extension are cut off, and the earlier dot stays: "/x/my.spark.png"
    // becomes "my.spark". With the prefix the name is "fx_my.spark", which the atlas does not
    // have.
    dotted->getImagePaths()->add("/x/my.spark.png");
    effect.getEmitters().clear();
    effect.getEmitters().add(dotted);
    effect.loadEmitterImages(atlas);
    EXPECT_EQ(dotted->getSprites()->first()->getRegionWidth(), 3);
    EXPECT_EQ(test::errorMessageOf([&] { effect.loadEmitterImages(atlas, "fx_"); }),
              "SpriteSheet missing image: fx_my.spark");
    page->dispose();
}

TEST_F(ParticleEffectTest, ScalingIsUndoneByResetUnlessAskedToKeepIt) {
    ParticleEffect effect;
    auto e = busyEmitter("a");
    e->getXScale().setLow(3, 5);
    e->getVelocity().setHigh(7);
    e->setSprites(Array<Ref<Sprite>>::with({make<Sprite>()}));
    effect.getEmitters().add(e);
    // The first factor is for sizes and the second for motion: 5 * 2 = 10 for the X scale and 7 *
    // 3 = 21 for the velocity.
    effect.scaleEffect(2, 3);
    EXPECT_EQ(e->getXScale().getLowMax(), 10);
    EXPECT_EQ(e->getVelocity().getHighMax(), 21);
    effect.reset(false);
    EXPECT_EQ(e->getXScale().getLowMax(), 10);
    effect.reset();
    // Compared with a tolerance, as undoing a factor such as 3 may round.
    EXPECT_FLOAT_EQ(e->getXScale().getLowMax(), 5);
    EXPECT_FLOAT_EQ(e->getVelocity().getHighMax(), 7);
    // Another reset must not divide again: the factors are back at 1 after the first, so 5 stays
    // 5.
    effect.reset();
    EXPECT_FLOAT_EQ(e->getXScale().getLowMax(), 5);
}

TEST_F(ParticleEffectTest, CompletionOfTheWholeEffect) {
    ParticleEffect empty;
    EXPECT_TRUE(empty.isComplete());

    ParticleEffect effect;
    for (int i = 0; i < 2; i++) {
        auto e = make<ParticleEmitter>();
        e->setMaxParticleCount(10);
        e->setContinuous(true);
        e->getDuration().setLow(100);
        e->getLife().setHigh(50);
        e->setSprites(Array<Ref<Sprite>>::with({make<Sprite>()}));
        effect.getEmitters().add(e);
    }
    effect.start();
    // Called after start, this replaces the 100 ms of both emitters and also ends their continuous
    // running, without which the effect would not complete.
    effect.setDuration(500);
    int steps = 0;
    // The bound of 100 steps makes the test fail instead of hanging if the effect never completes.
    // Each step is 100 ms, so 500 ms take 5 steps, and a life of 50 ms is shorter than one step.
    while (!effect.isComplete() && steps < 100) {
        effect.update(0.1f);
        steps++;
    }
    // The continuous emitters now end after 500 ms; their particles die within each step.
    EXPECT_EQ(steps, 5);
}

TEST_F(ParticleEffectTest, ACopySharesImagesButOwnsNone) {
    putImage("images/spark.png");
    putImage("images/dot.png");
    ParticleEffect source;
    source.getEmitters().add(busyEmitter("a"));
    ParticleEffect effect;
    effect.load(put("fx.p", saved(source)), files_.internal("images"));
    {
        ParticleEffect copy(effect);
        ASSERT_EQ(copy.getEmitters().size, 1);
        // The emitters are copied, so each effect can run by itself, but the sprites inside them
        // are the same objects.
        EXPECT_NE(copy.getEmitters().first(), effect.getEmitters().first());
        EXPECT_EQ(copy.getEmitters().first()->getSprites()->first(),
                  effect.getEmitters().first()->getSprites()->first());
        // The copy does not own the shared textures, so they must still have a handle after this,
        // when the original goes on using them.
        copy.dispose();
    }
    EXPECT_NE(effect.getEmitters().first()->getSprites()->first()->getTexture()->getTextureObjectHandle(), 0);
    effect.dispose();
}

// One particle through the real sprite batch lands as a red square at the effect's position.
TEST_F(ParticleEffectTest, AParticleIsDrawnThroughTheSpriteBatch) {
    putImage("red.png");
    auto e = make<ParticleEmitter>();
    e->setMaxParticleCount(1);
    e->setAdditive(false);
    e->getDuration().setLow(1000);
    e->getLife().setHigh(1000);
    // The Y scale stays inactive, so the 4×4 image is drawn 6 by 6 from the X scale alone.
    e->getXScale().setHigh(6);
    // Transparency is 0 by default, which would make the particle invisible.
    e->getTransparency().setHigh(1);
    e->getImagePaths()->add("red.png");
    ParticleEffect source;
    source.getEmitters().add(e);
    ParticleEffect effect;
    effect.load(put("red.p", saved(source)), files_.internal(""));
    effect.setPosition(5, 8);
    effect.start();
    auto batch = make<SpriteBatch>(10);
    Matrix4 projection;
    // Maps one unit to one pixel of the 16×16 target, so that positions can be checked as pixels.
    batch->setProjectionMatrix(projection.setToOrtho2D(0, 0, 16, 16));
    context_.gl().glClearColor(0, 0, 0, 1);
    context_.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);
    batch->begin();
    // Two frames of 16 ms are well within the 1000 ms of life, and with a limit of one particle
    // they cover the same square.
    effect.draw(*batch, 0.016f);
    effect.draw(*batch, 0.016f);
    batch->end();

    std::vector<uint32_t> pixels = context_.pixels();
    auto shot = make<Pixmap>(16, 16, Pixmap::Format::RGBA8888);
    // The pixels start with the bottom row and an image file with the top one, so row y goes to 15
    // - y. The picture is written for looking at; the checks below use the context itself.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            shot->drawPixel(x, 15 - y, static_cast<int32_t>(pixels[y * 16 + x]));
    PixmapIO::writePNG(make<FileHandle>(std::filesystem::absolute("particle_effect.png").string()), *shot);

    // A square of 6 centred on (5, 8) covers x from 2 to 7 and y from 5 to 10, which is 36 pixels.
    // The next three checks are its lower left corner, its upper right corner and the background
    // just right of it.
    EXPECT_EQ(context_.count(0xff0000ffu), 36);
    EXPECT_EQ(context_.pixel(2, 5), 0xff0000ffu);
    EXPECT_EQ(context_.pixel(7, 10), 0xff0000ffu);
    EXPECT_EQ(context_.pixel(8, 10), 0x000000ffu);
    batch->dispose();
    effect.dispose();
}

TEST_F(ParticleEffectTest, OversizedFilesAreRefusedBeforeTheyAreRead) {
    // The shared check supplies the large file and expects the refusal; the callback loads it into
    // a new effect, so no earlier state plays a part.
    test::expectOversizedTextRefused(files_.absoluteRoot(), "big.p", test::TextReading::LINES,
                                     [](const Ref<FileHandle> &file) { make<ParticleEffect>()->loadEmitters(file); });
}

} // namespace
} // namespace vuz
