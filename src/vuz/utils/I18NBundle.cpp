/*
 * Turns a base file handle and a locale into a chain of text tables and answers key lookups from
 * it. The requested locale is expanded into candidates, each candidate is mapped to a sibling
 * properties file, and the files found are linked from specific to general through parent_.
 * Loading fills the table first and then sets the locale, which also builds the formatter that
 * format() needs. Lookups start at the bundle asked and climb the parents. Two process-wide
 * switches are shared by all bundles.
 */
#include "vuz/utils/I18NBundle.h"

#include <atomic>

#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStream.h"
#include "vuz/utils/MissingResourceException.h"
#include "vuz/utils/PropertiesUtils.h"
#include "vuz/utils/Reader.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/TextFormatter.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// Read once per bundle, in setLocale(), so a later change leaves existing formatters as they are.
std::atomic<bool> simpleFormatter{false};
// Read at each failed lookup, so a change also affects bundles that are already loaded.
std::atomic<bool> exceptionOnMissingKey{true};

// From the most specific to the root: de_CH_x, de_CH, de, root.
std::vector<Locale> candidateLocales(const Locale &locale) {
    const std::string &language = locale.getLanguage(), &country = locale.getCountry();
    std::vector<Locale> candidates;
    if (!locale.getVariant().empty()) candidates.push_back(locale);
    // While the list is empty, the given locale is itself this level and is used as it stands. An
    // empty part skips its level: a language and variant without a country give the full locale,
    // the language, then the root.
    if (!country.empty()) candidates.push_back(candidates.empty() ? locale : Locale(language, country));
    if (!language.empty()) candidates.push_back(candidates.empty() ? locale : Locale(language));
    candidates.push_back(I18NBundle::ROOT_LOCALE);
    return candidates;
}

// Ends the search once the default locale has been tried; otherwise the default is the next
// target.
std::optional<Locale> fallbackLocale(const Locale &locale) {
    Locale fallback = Locale::getDefault();
    if (locale == fallback) return std::nullopt;
    return fallback;
}

Ref<FileHandle> fileOf(const Ref<FileHandle> &baseFileHandle, const Locale &locale) {
    std::string name = baseFileHandle->name();
    if (!(locale == I18NBundle::ROOT_LOCALE)) {
        const std::string &language = locale.getLanguage(), &country = locale.getCountry(),
                          &variant = locale.getVariant();
        // For the base name "bundle", de_CH gives bundle_de_CH.properties. A variant without a
        // country keeps the empty place, as in bundle_de__x.properties.
        name += "_" + language;
        if (!variant.empty())
            name += "_" + country + "_" + variant;
        else if (!country.empty())
            name += "_" + country;
    }
    return baseFileHandle->sibling(name + ".properties");
}

// Opening is the test, so that Internal and Local handles find files among the class-path resources too.
bool fileExists(const FileHandle &file) {
    try {
        file.read()->close();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

Ref<I18NBundle> I18NBundle::createBundle(const Ref<FileHandle> &baseFileHandle) {
    return createBundle(baseFileHandle, Locale::getDefault(), DEFAULT_ENCODING);
}

Ref<I18NBundle> I18NBundle::createBundle(const Ref<FileHandle> &baseFileHandle, const Locale &locale) {
    return createBundle(baseFileHandle, locale, DEFAULT_ENCODING);
}

Ref<I18NBundle> I18NBundle::createBundle(const Ref<FileHandle> &baseFileHandle, const std::string &encoding) {
    return createBundle(baseFileHandle, Locale::getDefault(), encoding);
}

Ref<I18NBundle> I18NBundle::createBundle(const Ref<FileHandle> &baseFileHandle, const Locale &locale,
                                         const std::string &encoding) {
    if (!baseFileHandle) throw NullReferenceException();
    std::optional<Locale> target = locale;
    Ref<I18NBundle> bundle, baseBundle;
    do {
        std::vector<Locale> candidates = candidateLocales(*target);
        bundle = loadBundleChain(baseFileHandle, encoding, candidates, 0, baseBundle);
        if (bundle) {
            const Locale &found = bundle->getLocale();
            bool isBase = found == ROOT_LOCALE;
            // The base bundle ends the search only if the root was requested or was the sole
            // candidate. Otherwise the default locale gets its turn: with fr requested, de as
            // default and files for de and the base, the first pass finds the base and the second
            // returns de.
            if (!isBase || found == locale || (candidates.size() == 1 && found == candidates[0])) break;
            // Kept so that the next pass reuses this bundle as its root instead of reading the
            // base file again.
            if (!baseBundle) baseBundle = bundle;
        }
        target = fallbackLocale(*target);
    } while (target);
    if (bundle) return bundle;
    if (baseBundle) return baseBundle;
    throw MissingResourceException("Can't find bundle for base file handle " + baseFileHandle->path() + ", locale " +
                                       locale.toString(),
                                   baseFileHandle->toString() + "_" + locale.toString(), "");
}

Ref<I18NBundle> I18NBundle::loadBundleChain(const Ref<FileHandle> &baseFileHandle, const std::string &encoding,
                                            const std::vector<Locale> &candidates, size_t index,
                                            const Ref<I18NBundle> &baseBundle) {
    const Locale &locale = candidates[index];
    Ref<I18NBundle> parent;
    // The more general levels load first, so that the parent is ready when this level is linked to
    // it.
    if (index != candidates.size() - 1)
        parent = loadBundleChain(baseFileHandle, encoding, candidates, index + 1, baseBundle);
    else if (baseBundle && locale == ROOT_LOCALE)
        return baseBundle;
    Ref<I18NBundle> bundle = loadBundle(baseFileHandle, encoding, locale);
    // A level without a file drops out of the chain: if de_CH has none, the de bundle is returned
    // in its place, and null results only when no level has a file.
    if (!bundle) return parent;
    bundle->parent_ = parent;
    return bundle;
}

Ref<I18NBundle> I18NBundle::loadBundle(const Ref<FileHandle> &baseFileHandle, const std::string &encoding,
                                       const Locale &locale) {
    Ref<FileHandle> file = fileOf(baseFileHandle, locale);
    if (!fileExists(*file)) return nullptr;
    Ref<I18NBundle> bundle = make<I18NBundle>();
    Ref<Reader> reader = file->reader(encoding);
    try {
        bundle->load(*reader);
    } catch (const IOException &) {
        StreamUtils::closeQuietly(reader.get());
        // Read errors leave as VuzRuntimeException carrying the original; other exceptions pass
        // unchanged. The reader is closed on either path.
        throw VuzRuntimeException(std::current_exception());
    } catch (...) {
        StreamUtils::closeQuietly(reader.get());
        throw;
    }
    StreamUtils::closeQuietly(reader.get());
    bundle->setLocale(locale);
    return bundle;
}

void I18NBundle::load(Reader &reader) {
    properties_ = make<ObjectMap<std::string, std::string>>();
    PropertiesUtils::load(properties_.get(), &reader);
}

void I18NBundle::setLocale(const Locale &locale) {
    locale_ = locale;
    formatter_ = make<TextFormatter>(locale, !simpleFormatter.load());
}

std::optional<std::string> I18NBundle::find(const std::string &key) const {
    // Tests for presence and not for content, so an empty text here still hides the parent's.
    if (properties_ && properties_->containsKey(key)) return properties_->get(key);
    return parent_ ? parent_->find(key) : std::nullopt;
}

std::string I18NBundle::get(const std::string &key) const {
    // The climb happens inside find(), so a missing key is reported once, by the bundle that was
    // asked.
    std::optional<std::string> text = find(key);
    if (text) return *text;
    if (exceptionOnMissingKey.load())
        throw MissingResourceException("Can't find bundle key " + key, typeNameOf(*this), key);
    return "???" + key + "???";
}

std::string I18NBundle::format(const std::string &key, const std::vector<Value> &args) const {
    std::string text = get(key);
    // A bundle filled by load() alone has no locale, and so no formatter.
    if (!formatter_) throw NullReferenceException("The bundle has no locale to format for.");
    return formatter_->format(text, args);
}

void I18NBundle::debug(const std::string &placeholder) {
    if (!properties_) return;
    // The keys are copied first so that the table is not written to while it is being walked.
    std::vector<std::string> keys;
    for (auto &entry : *properties_)
        keys.push_back(entry.key);
    for (const std::string &key : keys)
        properties_->put(key, placeholder);
}

bool I18NBundle::getSimpleFormatter() {
    return simpleFormatter.load();
}

void I18NBundle::setSimpleFormatter(bool enabled) {
    simpleFormatter.store(enabled);
}

bool I18NBundle::getExceptionOnMissingKey() {
    return exceptionOnMissingKey.load();
}

void I18NBundle::setExceptionOnMissingKey(bool enabled) {
    exceptionOnMissingKey.store(enabled);
}

} // namespace vuz
