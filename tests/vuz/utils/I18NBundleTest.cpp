/*
 * Checks how a bundle of translated texts is found, read and formatted. Each test writes
 * properties files into temporary roots, sets the default locale where it matters, and then
 * creates a bundle, which picks the closest file and chains it to more general ones for the keys
 * it lacks. Lookups walk that chain, while formatting uses the locale of the bundle that was
 * asked. The default locale, the missing-key switch and the simple-formatter switch are static, so
 * they reach beyond a single bundle.
 */
#include "vuz/utils/I18NBundle.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/MissingResourceException.h"
#include "vuz/utils/Reader.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::TempFiles;

// Gives each test its own temporary file roots and a base handle. The files must be put in place
// before createBundle is called, since that is where they are looked up and parsed.
class I18NBundleTest : public ::testing::Test {
protected:
    TempFiles files;
    // The base name has no extension: the lookup appends the locale, if there is one, and
    // ".properties", as in bundle_de_CH.properties.
    Ref<FileHandle> base = files.internal("i18n/bundle");

    void put(const std::string &name, const std::string &content) {
        TempFiles::put(files.internalRoot() / "i18n" / name, content);
    }
    // The texts of the keys, wherever in the chain they come from.
    static std::vector<std::string> textsOf(const Ref<I18NBundle> &bundle, const std::vector<std::string> &keys) {
        std::vector<std::string> texts;
        for (const std::string &key : keys)
            texts.push_back(bundle->get(key));
        return texts;
    }
};

// The search drops variant, then country, then language until a file exists; if only the root is
// left, the default locale is tried the same way before the root is accepted. Keys the found file
// lacks come from its more general parents.
TEST_F(I18NBundleTest, TheChainOfFallbacksDecidesTheText) {
    put("bundle.properties", "a=root\nb=root\nc=root");
    put("bundle_de.properties", "a=de\nb=de");
    put("bundle_de_CH.properties", "a=de_CH");
    put("bundle_pt_BR.properties", "a=pt_BR");
    put("bundle_fr.properties", "a=fr");
    struct Case {
        Locale requested, platformDefault;
        // The locale of the file that was found, which may be shorter than the requested one or
        // come from the default; empty for the root.
        std::string locale;
        std::vector<std::string> texts; // of a, b and c
    } cases[] = {
        {Locale("de"), Locale("en"), "de", {"de", "de", "root"}},
        {Locale("de", "CH"), Locale("en"), "de_CH", {"de_CH", "de", "root"}},
        {Locale("de", "AT"), Locale("en"), "de", {"de", "de", "root"}},
        {Locale("de", "CH", "x"), Locale("en"), "de_CH", {"de_CH", "de", "root"}},
        {Locale("pt", "BR"), Locale("en"), "pt_BR", {"pt_BR", "root", "root"}},
        {Locale("pt"), Locale("en"), "", {"root", "root", "root"}},
        {Locale("it"), Locale("de"), "de", {"de", "de", "root"}},
        {Locale("it"), Locale("en"), "", {"root", "root", "root"}},
        {Locale("it"), Locale("it"), "", {"root", "root", "root"}},
        {Locale("", "US"), Locale("fr"), "fr", {"fr", "root", "root"}},
        {I18NBundle::ROOT_LOCALE, Locale("de"), "", {"root", "root", "root"}},
    };
    // A request for pt does not find pt_BR, because the search only shortens a locale and never
    // extends it. A request for it with default de gives the German texts, with c from the root.
    // An explicit request for the root locale is met by the root file, so the default de is not
    // consulted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.requested.toString() + " with default " + c.platformDefault.toString());
        // Must come before createBundle, which reads the default while searching.
        Locale::setDefault(c.platformDefault);
        Ref<I18NBundle> bundle = I18NBundle::createBundle(base, c.requested);
        EXPECT_EQ(bundle->getLocale().toString(), c.locale);
        EXPECT_EQ(textsOf(bundle, {"a", "b", "c"}), c.texts);
    }
}

TEST_F(I18NBundleTest, TheDefaultLocaleAndEncodingApplyWhenNoneIsGiven) {
    put("bundle.properties", "a=root");
    // The byte F1 is ñ in Latin-1. The hex escape ends before the o, as that is no hex digit.
    put("bundle_es.properties", std::string("a=espa\xf1ol"));
    Locale::setDefault(Locale("es"));
    // The file's bytes are decoded with the given encoding and the text comes back as UTF-8, so F1
    // turns into C3 B1.
    EXPECT_EQ(I18NBundle::createBundle(base, std::string("ISO-8859-1"))->get("a"), "espa\xc3\xb1ol");
    // In UTF-8, the default, the lone Latin-1 byte is malformed and reads as the replacement character.
    EXPECT_EQ(I18NBundle::createBundle(base)->get("a"), "espa\xef\xbf\xbdol");
    EXPECT_EQ(I18NBundle::createBundle(base)->getLocale(), Locale("es"));
}

TEST_F(I18NBundleTest, AMissingBundleNamesTheBaseAndTheLocale) {
    Locale::setDefault(Locale("en"));
    try {
        // No file exists, not even a root one, so the default locale's search fails as well; the
        // error still names the requested locale.
        I18NBundle::createBundle(base, Locale("pt", "BR"));
        FAIL() << "no error";
    } catch (const MissingResourceException &e) {
        EXPECT_STREQ(e.what(), "Can't find bundle for base file handle i18n/bundle, locale pt_BR");
        EXPECT_EQ(e.getClassName(), "i18n/bundle_pt_BR");
        EXPECT_EQ(e.getKey(), "");
    }
    EXPECT_THROW(I18NBundle::createBundle(nullptr, Locale("de")), NullReferenceException);
}

TEST_F(I18NBundleTest, AMissingKeyRaisesOrIsMarked) {
    put("bundle.properties", "a=root");
    put("bundle_de.properties", "b=de");
    Ref<I18NBundle> bundle = I18NBundle::createBundle(base, Locale("de"));
    try {
        // The key is in neither the German file nor its root parent, so the whole chain is
        // searched before this raises.
        bundle->get("nope");
        FAIL() << "no error";
    } catch (const MissingResourceException &e) {
        EXPECT_STREQ(e.what(), "Can't find bundle key nope");
        EXPECT_EQ(e.getKey(), "nope");
        EXPECT_EQ(e.getClassName(), "vuz::I18NBundle");
    }
    // The switch works at lookup time, so it changes a bundle that was created before it was set.
    I18NBundle::setExceptionOnMissingKey(false);
    EXPECT_EQ(bundle->get("nope"), "???nope???");
    // The marker is returned as it stands; the argument has no pattern to go into.
    EXPECT_EQ(bundle->format("nope", {1}), "???nope???");
    EXPECT_EQ(bundle->get("a"), "root");
}

TEST_F(I18NBundleTest, DebugReplacesOnlyThisBundlesOwnTexts) {
    put("bundle.properties", "a=root\nb=root");
    put("bundle_de.properties", "a=de");
    Ref<I18NBundle> bundle = I18NBundle::createBundle(base, Locale("de"));
    // Overwrites the texts held by the German bundle itself. The parent is left alone, so b, which
    // is inherited, still reads root.
    bundle->debug("X");
    EXPECT_EQ(bundle->get("a"), "X");
    EXPECT_EQ(bundle->get("b"), "root");
}

// The German bundle formats numbers its own way even when the pattern is inherited: 1234 becomes
// 1.234, and 2.5 in the root's score text becomes 2,5. The plural pattern picks the "one" branch
// for 1 and puts the number in place of #.
TEST_F(I18NBundleTest, FormatUsesThisBundlesLocaleEvenForAParentsText) {
    put("bundle.properties", "score=Score: {0}\ncount={0,plural,one{# demon} other{# demons}}");
    put("bundle_de.properties", "title=Punkte: {0} ({1})\nquote=it's {0}");
    Ref<I18NBundle> bundle = I18NBundle::createBundle(base, Locale("de"));
    EXPECT_EQ(bundle->format("title", {1234, "gut"}), "Punkte: 1.234 (gut)");
    EXPECT_EQ(bundle->format("score", {2.5}), "Score: 2,5");
    EXPECT_EQ(bundle->format("count", {1}), "1 demon");
    // The apostrophe is kept as a plain character and does not stop {0} from being filled in.
    EXPECT_EQ(bundle->format("quote", {"x"}), "it's x");

    // A bundle takes up this switch when it is created: the existing one goes on grouping digits
    // as 1.234, while the next one writes 1234.
    I18NBundle::setSimpleFormatter(true);
    EXPECT_EQ(bundle->format("title", {1234, "gut"}), "Punkte: 1.234 (gut)");
    Ref<I18NBundle> simple = I18NBundle::createBundle(base, Locale("de"));
    EXPECT_EQ(simple->format("title", {1234, "gut"}), "Punkte: 1234 (gut)");
}

TEST_F(I18NBundleTest, BundleFilesMayBeClasspathResources) {
    // Written under the classpath root only. The internal handle falls back to it, and the request
    // for ja_JP shortens to ja as usual.
    TempFiles::put(files.classpathRoot() / "i18n/bundle.properties", "a=resource root");
    TempFiles::put(files.classpathRoot() / "i18n/bundle_ja.properties", "a=resource ja");
    Ref<I18NBundle> bundle = I18NBundle::createBundle(base, Locale("ja", "JP"));
    EXPECT_EQ(bundle->getLocale(), Locale("ja"));
    EXPECT_EQ(bundle->get("a"), "resource ja");
}

TEST_F(I18NBundleTest, BadFilesPassTheirErrorsThrough) {
    // The file receives a single backslash, so the parser meets a Unicode escape whose third
    // digit, g, is not hexadecimal.
    put("bundle.properties", "a=\\u00g1");
    EXPECT_EQ(errorMessageOf([&] { I18NBundle::createBundle(base, I18NBundle::ROOT_LOCALE); }),
              "Invalid Unicode sequence: illegal character");
    put("bundle.properties", "a=1");
    // An unknown encoding surfaces as a read error that names the file, even though the content is
    // now valid.
    EXPECT_EQ(errorMessageOf([&] { I18NBundle::createBundle(base, I18NBundle::ROOT_LOCALE, "no-such-set"); }),
              "Error reading file: i18n/bundle.properties");
}

// A bundle built directly has no locale of its own and reports the root locale. It can load and
// return texts but not format them.
TEST(I18NBundleEmptyTest, ABundleWithoutLocaleCannotFormat) {
    I18NBundle bundle;
    EXPECT_EQ(bundle.getLocale(), I18NBundle::ROOT_LOCALE);
    EXPECT_EQ(errorMessageOf([&] { bundle.get("a"); }), "Can't find bundle key a");
    // The key is looked up before the locale is needed, so the missing key is what gets reported
    // here.
    EXPECT_EQ(errorMessageOf([&] { bundle.format("a", {}); }), "Can't find bundle key a");
    TempFiles files;
    TempFiles::put(files.localRoot() / "texts.properties", "a=A {0}");
    bundle.load(*files.local("texts.properties")->reader());
    // Without formatting the pattern comes back raw, placeholder included.
    EXPECT_EQ(bundle.get("a"), "A {0}");
    EXPECT_EQ(errorMessageOf([&] { bundle.format("a", {1}); }), "The bundle has no locale to format for.");
}

} // namespace
} // namespace vuz
