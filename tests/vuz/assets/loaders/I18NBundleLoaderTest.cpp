/*
 * Loads properties bundles through an AssetManager and checks which translation and text encoding
 * come out. The fixture writes the files first, then a test sets the default locale, queues the
 * bundles, finishes loading and reads one key back. The locale comes from the default or, when
 * given, from the load parameter.
 */
#include "vuz/assets/loaders/I18NBundleLoader.h"

#include <gtest/gtest.h>

#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/utils/I18NBundle.h"

namespace vuz {
namespace {

class I18NBundleLoaderTest : public ::testing::Test {
protected:
    I18NBundleLoaderTest() {
        test::TempFiles::put(files.internalRoot() / "i18n/texts.properties", "greeting=Hello\n");
        test::TempFiles::put(files.internalRoot() / "i18n/texts_de.properties", "greeting=Hallo\n");
        test::TempFiles::put(files.internalRoot() / "i18n/texts_fr.properties", "greeting=Bonjour\n");
        // The byte E9 is é in ISO-8859-1 but is not valid UTF-8 on its own, so this text reads
        // correctly only if the requested encoding reaches the parser.
        test::TempFiles::put(files.internalRoot() / "i18n/latin_fr.properties", "greeting=\xE9t\xE9\n");
    }

    test::RecordingApplication app;
    test::TempFiles files;
    AssetManager manager{std::make_shared<InternalFileHandleResolver>()};
};

TEST_F(I18NBundleLoaderTest, withoutParametersTheDevicesLocaleIsUsed) {
    Locale::setDefault(Locale("de"));
    manager.load<I18NBundle>("i18n/texts");
    manager.finishLoading();
    auto bundle = manager.get<I18NBundle>("i18n/texts");
    EXPECT_EQ("Hallo", bundle->get("greeting"));
    EXPECT_EQ(Locale("de"), bundle->getLocale());
}

// The default stays German while the parameter asks for French, so a loader that ignored the
// parameter would return Hallo. The bundle holds UTF-8, hence E9 becoming the two bytes C3 A9.
TEST_F(I18NBundleLoaderTest, parametersChooseTheLocaleAndTheEncoding) {
    Locale::setDefault(Locale("de"));
    manager.load<I18NBundle>("i18n/texts", make<I18NBundleLoader::I18NBundleParameter>(Locale("fr")));
    manager.load<I18NBundle>("i18n/latin",
                             make<I18NBundleLoader::I18NBundleParameter>(Locale("fr"), std::string("ISO-8859-1")));
    manager.finishLoading();
    EXPECT_EQ("Bonjour", manager.get<I18NBundle>("i18n/texts")->get("greeting"));
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", manager.get<I18NBundle>("i18n/latin")->get("greeting"));
}

} // namespace
} // namespace vuz
