#pragma once
// The localised texts of one locale, read from a family of properties files that share a base name
// (bundle.properties, bundle_de.properties, bundle_pt_BR.properties, ...). A key missing here is looked up in
// the parent, the bundle of the next more general locale that has a file.
//
// Usage: auto bundle = I18NBundle::createBundle(Vuz::files->internal("i18n/bundle"), Locale("de"));
//        bundle->format("score", {points});

#include <optional>
#include <string>
#include <vector>

#include "vuz/utils/Locale.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/reflect/Value.h"

namespace vuz {

class FileHandle;
class Reader;
class TextFormatter;

class I18NBundle : public Object {
public:
    // Constants
    static constexpr const char *DEFAULT_ENCODING = "UTF-8";
    static inline const Locale ROOT_LOCALE{};

    // Construction: an empty bundle without table, locale or parent.
    I18NBundle() = default;
    // The bundle for the locale (the default locale when none is given) in the encoding (UTF-8 when none):
    // the requested locale's most specific file wins; when only the base file matches, the default locale's
    // files are tried next; the base file is the last resort. With no file at all a MissingResourceException
    // names the base path and the locale. A null handle raises a null-reference error.
    static Ref<I18NBundle> createBundle(const Ref<FileHandle> &baseFileHandle);
    static Ref<I18NBundle> createBundle(const Ref<FileHandle> &baseFileHandle, const Locale &locale);
    static Ref<I18NBundle> createBundle(const Ref<FileHandle> &baseFileHandle, const std::string &encoding);
    static Ref<I18NBundle> createBundle(const Ref<FileHandle> &baseFileHandle, const Locale &locale,
                                        const std::string &encoding);

    // Replaces the table by the entries of a properties text.
    virtual void load(Reader &reader);
    virtual Locale getLocale() const { return locale_; }
    // The text of the key from this bundle or the nearest parent that has it; a missing key raises a
    // MissingResourceException, or gives "???key???" when exceptions on missing keys are off.
    virtual std::string get(const std::string &key) const;
    // The key's text with the arguments inserted by this bundle's formatter, wherever the text came from.
    virtual std::string format(const std::string &key, const std::vector<Value> &args) const;
    // Gives every key of this bundle's own table the placeholder as its text; the parents keep theirs.
    virtual void debug(const std::string &placeholder);

    // Statics: switches read when a bundle is made (simple formatter) or a key is missing.
    static bool getSimpleFormatter();
    static void setSimpleFormatter(bool enabled);
    static bool getExceptionOnMissingKey();
    static void setExceptionOnMissingKey(bool enabled);

private:
    void setLocale(const Locale &locale);
    std::optional<std::string> find(const std::string &key) const;
    static Ref<I18NBundle> loadBundleChain(const Ref<FileHandle> &baseFileHandle, const std::string &encoding,
                                           const std::vector<Locale> &candidates, size_t index,
                                           const Ref<I18NBundle> &baseBundle);
    static Ref<I18NBundle> loadBundle(const Ref<FileHandle> &baseFileHandle, const std::string &encoding,
                                      const Locale &locale);

    Ref<I18NBundle> parent_;
    Locale locale_;
    Ref<ObjectMap<std::string, std::string>> properties_;
    Ref<TextFormatter> formatter_;
};

} // namespace vuz
