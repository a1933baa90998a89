/*
 * Holds NSMutableDictionary to the behaviour of the plist library: the same entries must give the
 * same bytes, and the same bytes the same entries. The library serves as the reference, through
 * libraryBytes for writing and libraryRead for reading, and both readers' results are turned into
 * a Read so that they can be compared and printed. This program also defines some of the library's
 * functions itself, counting calls in librarySearches before passing them on, which lets the last
 * test show that the dictionary does without them. The reference helpers go through those same
 * functions, so the counter means something only when it is zeroed right before the code being
 * measured.
 */
#include "platform/Foundation/NSMutableDictionary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include "support/TempDir.h"

// The plist library's keyed dictionary calls, counted: each searches the dictionary for its key, so a store
// built or read through them costs a search per key.
namespace {
// Shared by every test in the program and raised by libraryTree and libraryRead too, so its value
// says nothing until a test resets it.
long librarySearches = 0;

// RTLD_NEXT finds the next definition after this program's own. An ordinary lookup could return
// the wrapper itself, which would then call itself without end. The caller has to name the exact
// signature, since the cast checks nothing.
template <typename Function> Function libraryFunction(const char *name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {
// C linkage and the library's own name are what make calls land here instead of in the library.
// The real function is looked up once, on the first call.
void plist_dict_set_item(plist_t node, const char *key, plist_t item) {
    static auto real = libraryFunction<void (*)(plist_t, const char *, plist_t)>("plist_dict_set_item");
    librarySearches++;
    real(node, key, item);
}
plist_t plist_dict_get_item(plist_t node, const char *key) {
    static auto real = libraryFunction<plist_t (*)(plist_t, const char *)>("plist_dict_get_item");
    librarySearches++;
    return real(node, key);
}
// A whole XML document, whose every key the library's reader inserts with a search.
void plist_from_xml(const char *xml, uint32_t length, plist_t *plist) {
    // Counts one for the whole document, however many keys it holds; that is enough for a test
    // that expects zero.
    static auto real = libraryFunction<void (*)(const char *, uint32_t, plist_t *)>("plist_from_xml");
    librarySearches++;
    real(xml, length, plist);
}
void plist_from_memory(const char *data, uint32_t length, plist_t *plist) {
    static auto real = libraryFunction<void (*)(const char *, uint32_t, plist_t *)>("plist_from_memory");
    // Binary property lists begin with bplist00 and are not counted; anything else is taken for
    // text and is. The length is checked first so that memcmp does not read past a shorter buffer.
    if (length < 8 || std::memcmp(data, "bplist00", 8) != 0) librarySearches++;
    real(data, length, plist);
}
}

namespace platform {
namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, NSMutableDictionary::Value>;

// plist_t is a plain void pointer, so the deleter supplies the library's own release. Freeing the
// root frees the nodes put into it, and unique_ptr skips the call for null.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

// The plist library's own tree of the entries, as stores were written with it.
Plist libraryTree(const Entries &entries) {
    Plist root(plist_new_dict());
    for (const auto &[key, value] : entries) {
        plist_t node = nullptr;
        if (const auto *text = std::get_if<std::string>(&value)) {
            node = plist_new_string(text->c_str());
        } else {
            const NSNumber &number = std::get<NSNumber>(value);
            // Bool is asked for first, since the branches after it know only reals and integers
            // and would write a flag as a number. Integers pass through as unsigned bits: -26
            // becomes 18446744073709551590, and libraryRead casts such bits back to signed.
            if (number.kind() == NSNumber::Kind::Bool)
                node = plist_new_bool(number.boolValue() ? 1 : 0);
            else if (number.isReal())
                node = plist_new_real(number.doubleValue());
            else
                node = plist_new_uint(static_cast<uint64_t>(number.longLongValue()));
        }
        // c_str ends a key at its first zero byte, so "cut\0key" goes in as "cut" and the
        // dictionary has to write it that way too. The map yields its keys in sorted order, which
        // fixes the order of the entries in the output.
        plist_dict_set_item(root.get(), key.c_str(), node);
    }
    return root;
}

std::string libraryBytes(const Entries &entries, bool binary = false) {
    Plist root = libraryTree(entries);
    char *bytes = nullptr;
    uint32_t length = 0;
    binary ? plist_to_bin(root.get(), &bytes, &length) : plist_to_xml(root.get(), &bytes, &length);
    // Copied by length, because the binary form contains zero bytes. The library allocated the
    // buffer, so it is released with free.
    std::string out(bytes, length);
    std::free(bytes);
    return out;
}

// A value as a line of text that tells every kind and bit apart.
std::string describe(const NSMutableDictionary::Value &value) {
    if (const auto *text = std::get_if<std::string>(&value)) return "string " + *text;
    const NSNumber &number = std::get<NSNumber>(value);
    if (number.kind() == NSNumber::Kind::Bool) return number.boolValue() ? "true" : "false";
    // The bits are printed and not the value: to_string on a double keeps six decimals and would
    // show 1e-300 as 0.000000, and NaN never equals itself. As bits, 1.0 gives "real
    // 4607182418800017408" and 0.0 differs from -0.0.
    if (number.isReal()) return "real " + std::to_string(std::bit_cast<uint64_t>(number.doubleValue()));
    return "integer " + std::to_string(number.longLongValue());
}

// The flag sets a document that yields no dictionary apart from one that yields an empty
// dictionary. A default Read therefore stands for a failed read. The skipped entries are compared
// in order.
struct Read {
    bool dictionary = false;
    std::map<std::string, std::string> entries;
    std::vector<std::string> skipped;
    bool operator==(const Read &) const = default;
};

// Lets the test framework print both sides of a failed comparison in readable form.
std::ostream &operator<<(std::ostream &out, const Read &read) {
    if (!read.dictionary) return out << "no dictionary";
    for (const auto &[key, value] : read.entries)
        out << "[" << key << "] " << value << "; ";
    for (const std::string &entry : read.skipped)
        out << "skipped " << entry << "; ";
    return out;
}

// The skipped list is kept even when there is no dictionary, so a failed read matches Read{} only
// if it reported no skipped entries.
Read described(const std::optional<NSMutableDictionary> &dictionary, std::vector<std::string> skipped) {
    Read read;
    read.dictionary = dictionary.has_value();
    if (dictionary)
        for (const auto &[key, value] : dictionary->entries())
            read.entries[key] = describe(value);
    read.skipped = std::move(skipped);
    return read;
}

// What the plist library's reader makes of the bytes, taken as stores were read with it.
Read libraryRead(const std::string &bytes) {
    plist_t parsed = nullptr;
    // Empty input never reaches the library; the root stays null and the result is a failed read.
    if (!bytes.empty()) plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    Plist root(parsed);
    Read read;
    // A root of another type, such as an array or a string, counts as no dictionary.
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return read;
    read.dictionary = true;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(root.get(), &iter);
    for (;;) {
        char *key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(root.get(), iter, &key, &item);
        // The iterator signals its end with a null item. The key is the caller's to free on each
        // round, here as well as at the bottom of the loop.
        if (item == nullptr) {
            std::free(key);
            break;
        }
        std::optional<NSMutableDictionary::Value> value;
        switch (plist_get_node_type(item)) {
        case PLIST_BOOLEAN: {
            uint8_t flag = 0;
            plist_get_bool_val(item, &flag);
            value = NSNumber::numberWithBool(flag != 0);
            break;
        }
        case PLIST_UINT: {
            uint64_t bits = 0;
            plist_get_uint_val(item, &bits);
            // The 64 bits are taken as signed, so 18446744073709551615 counts as -1.
            value = NSNumber::numberWithLongLong(static_cast<int64_t>(bits));
            break;
        }
        case PLIST_REAL: {
            double real = 0;
            plist_get_real_val(item, &real);
            value = NSNumber::numberWithDouble(real);
            break;
        }
        case PLIST_STRING: {
            char *text = nullptr;
            plist_get_string_val(item, &text);
            value = std::string(text);
            std::free(text);
            break;
        }
        // Dates, data, arrays and nested dictionaries leave the value unset, which sends them to
        // the skipped list below.
        default:
            break;
        }
        if (value) {
            read.entries[key] = describe(*value);
        } else {
            const plist_type type = plist_get_node_type(item);
            // The wording, for example "deep (array)", has to match what
            // dictionaryWithContentsOfFile puts in its own skipped list, since the two are
            // compared as text.
            read.skipped.push_back(std::string(key) + " (" +
                                   (type == PLIST_DATE    ? "date"
                                    : type == PLIST_DATA  ? "data"
                                    : type == PLIST_ARRAY ? "array"
                                                          : "dictionary") +
                                   ")");
        }
        std::free(key);
    }
    std::free(iter);
    return read;
}

// Binary mode keeps line endings as they are, which a byte for byte comparison needs. A file that
// cannot be opened gives an empty string.
std::string fileText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NSMutableDictionaryTest : public ::testing::Test {
protected:
    // Declared before the path, which is built from it: members are initialised in order of
    // declaration.
    vuz::test::TempDir folder;
    fs::path file = folder.path() / "store.plist";

    Read readBack(const std::string &bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read again.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::vector<std::string> skipped;
        auto dictionary = NSMutableDictionary::dictionaryWithContentsOfFile(file.string(), &skipped);
        return described(dictionary, std::move(skipped));
    }
};

// Stores of every kind of value, and reals across their whole range.
std::vector<Entries> storesOfEveryKind() {
    std::vector<Entries> stores;
    stores.emplace_back();
    Entries kinds;
    kinds.insert_or_assign("on", NSNumber::numberWithBool(true));
    kinds.insert_or_assign("off", NSNumber::numberWithBool(false));
    kinds.insert_or_assign("int", NSNumber::numberWithInt(-26));
    kinds.insert_or_assign("least", NSNumber::numberWithLongLong(std::numeric_limits<int64_t>::min()));
    kinds.insert_or_assign("most", NSNumber::numberWithLongLong(std::numeric_limits<int64_t>::max()));
    kinds.insert_or_assign("float", NSNumber::numberWithFloat(0.1f));
    // Mixes characters that XML has to escape with control bytes, a carriage return, UTF-8 and the
    // end mark of a CDATA section, so that any difference in escaping shows up in the bytes.
    kinds.insert_or_assign("text", std::string("a<b>&c\"d'e\tf\ng\rh\x01i\x7f \xC3\x81jax ]]> &amp;"));
    kinds.insert_or_assign("empty", std::string());
    kinds.insert_or_assign("", std::string("under no name"));
    kinds.insert_or_assign("k<&>\"'\xE2\x82\xAC", std::string("x"));
    // Texts were handed to the library as C strings, which end at a zero byte.
    kinds.insert_or_assign(std::string("cut\0key", 7), std::string("cut\0value", 9));
    stores.push_back(std::move(kinds));
    Entries reals;
    // Zeros of both signs, values around which the printed form of a number may change, the limits
    // of the type, NaN and the infinities. Random bits would hardly ever hit these.
    const double special[] = {0.0,
                              -0.0,
                              1.0,
                              -0.5,
                              0.1,
                              100.0,
                              1e15,
                              1e16,
                              1e17,
                              1e21,
                              2.5e-5,
                              1e-300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    // The current size goes into the key, so the names run from "special 0" to "special 19" and no
    // value replaces another.
    for (double value : special)
        reals.insert_or_assign("special " + std::to_string(reals.size()), NSNumber::numberWithDouble(value));
    // The engine's sequence is fixed by the C++ standard, so this seed gives the same stores on
    // every run. Drawing bit patterns instead of values spreads the reals over all exponents.
    std::mt19937_64 random(73);
    for (int i = 0; i < 3000; i++)
        reals.insert_or_assign("bits " + std::to_string(i),
                               NSNumber::numberWithDouble(std::bit_cast<double>(random())));
    // The cast keeps the low 32 bits of each draw. These floats are widened to double when
    // written, so they show digits that the double nearest to the short decimal would not have.
    for (int i = 0; i < 1000; i++)
        reals.insert_or_assign("float " + std::to_string(i),
                               NSNumber::numberWithFloat(std::bit_cast<float>(static_cast<uint32_t>(random()))));
    stores.push_back(std::move(reals));
    return stores;
}

TEST_F(NSMutableDictionaryTest, AStoreIsWrittenByteForByteAsThePlistLibraryWritesIt) {
    for (const Entries &entries : storesOfEveryKind()) {
        // The size tells the stores apart in a failure message: 0, 11 or 4020.
        SCOPED_TRACE(entries.size());
        NSMutableDictionary dictionary;
        for (const auto &[key, value] : entries)
            dictionary.setObject(key, value);
        ASSERT_TRUE(dictionary.writeToFile(file.string()));
        // Only the XML form is compared, which is what libraryBytes gives by default.
        EXPECT_EQ(fileText(file), libraryBytes(entries));
    }
}

// Files written by the plist library, and property lists as hand editors and other tools write them, read as
// the library reads them.
TEST_F(NSMutableDictionaryTest, AFileReadsAsThePlistLibraryReadsIt) {
    std::vector<std::string> documents;
    for (const Entries &entries : storesOfEveryKind()) {
        documents.push_back(libraryBytes(entries));
        // The binary form is read as well, although the dictionary's own output is compared only
        // as XML.
        documents.push_back(libraryBytes(entries, true));
    }
    const std::string open = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    const std::string close = "</dict></plist>";
    // Each body is put inside a plist and dict that are already open. Neighbouring literals with
    // no comma between them join into one body, as the integers under keys a to n do, so a comma
    // left out when adding a case silently merges two cases.
    for (const char *body : {
             // Forms of XML.
             "<key>a&amp;&lt;&gt;&quot;&apos;</key><string>&#65;&#x42;&#xE1;&#233;&#128512;</string>",
             "<key>a</key><string><![CDATA[<&>]]></string>",
             "<!-- c --><key>a</key><!-- c --><string>x<!-- y -->z</string><!-- c -->",
             "<key x=\"1\">a</key><string y='2>/'>v</string >",
             "<key >a</key ><true ></true ><key>b</key><string/><key>c</key><false />",
             "\n\t<key>a</key>\r\n\t<integer>1</integer>\n",
             "<key/><true/>",
             // Numbers as other writers give them.
             "<key>a</key><integer>0x10</integer><key>b</key><integer>-5</integer><key>c</key><integer> 7 </integer>"
             "<key>d</key><integer>18446744073709551615</integer><key>e</key><integer>99999999999999999999</integer>"
             "<key>f</key><integer>abc</integer><key>g</key><integer>12abc</integer><key>h</key><integer></integer>"
             "<key>i</key><integer>+3</integer><key>j</key><integer>-0x10</integer><key>k</key><integer>010"
             "</integer><key>l</key><integer>-9223372036854775809</integer><key>m</key><integer>1<!--x-->2"
             "</integer><key>n</key><integer/>",
             "<key>a</key><real>nan</real><key>b</key><real>+infinity</real><key>c</key><real>-infinity</real>"
             "<key>d</key><real>inf</real><key>e</key><real>1e5</real><key>f</key><real>abc</real><key>g</key>"
             "<real></real><key>h</key><real>1,5</real><key>i</key><real> 2.5 </real><key>j</key><real>0x1p4"
             "</real><key>k</key><real>-0</real><key>l</key><real>1e999</real><key>m</"
             "key><real>0.1000000000000000055511151231257827</real>",
             // Keys given twice keep their last value; a key that closes the dictionary is dropped.
             "<key>a</key><integer>1</integer><key>a</key><integer>2</integer><key>b</key><true/>",
             "<key>a</key><true/><key>a</key><array/>",
             "<key>a</key><array/><key>a</key><true/><key>b</key><date>x</date><key>b</key><data>y</data>",
             "<key>a</key><true/><key>b</key>",
             // Entries of other kinds, with what they hold.
             "<key>a</key><array><dict><key>x</key><true/></dict><integer>3</integer><array/><dict/></array>"
             "<key>b</key><dict><key>y</key><false/><key>z</key><array><string>s</string></array></dict>"
             "<key>c</key><data>AAAA</data><key>d</key><date>2024-01-01T00:00:00Z</date><key>e</key><true/>",
             "<key>a</key><date>garbage</date><key>b</key><data>!!!</data>",
             // Damaged.
             "<key>a</key><foo/><key>b</key><true/>",
             "<key>a</key><key>b</key><true/>",
             "text<key>a</key><true/>",
             "<true/><key>a</key><true/>",
             "<key>a</key><string>v</key>",
             "<key>a</key><string>&unknown;x</string>",
             "<key>a</key><string>&amp</string>",
             "<key>a</key><string>a & b</string>",
             "<key>a</key><string>a < b</string>",
             "<key>a</key><string>&#0;x</string>",
             "<key>a</key><string>&#xD800;</string>",
             "<key>a</key><string>&#x110000;</string>",
             "<key>a</key><array><key>x</key></array>",
             "<key>a</key><dict><true/></dict>",
             "<key>a</key><array><true/></dict>",
             "<key>a</key><string>v<b/></string>",
             "<key>a</key><string><![CDATA[v</string>",
             "<key>a</key><string>v<!-- x</string>",
         })
        documents.push_back(open + body + close);
    // These are used without the wrapper, because here the prologue, the root element or the end
    // of the document is itself what varies.
    for (const char *document : {
             "<?xml version=\"1.0\"?><!DOCTYPE plist [ <!ENTITY x \"y\"> ]><plist><dict><key>a</key><true/></dict>"
             "</plist>",
             "<dict><key>a</key><integer>1</integer></dict>",
             "<plist><dict><key>a</key><integer>1</integer></dict></plist>trailing",
             "<plist><dict><key>a</key><integer>1</integer></dict><dict/></plist>",
             "  <?xml version=\"1.0\"?>  <plist><dict/></plist>",
             "",
             "   ",
             "<plist><dict><key>a</key><string>v</string>",
             "<plist><dict><key>half",
             "<plist></plist>",
             "<plist><array/></plist>",
             "<plist><string>x</string></plist>",
             "\xEF\xBB\xBF<plist><dict/></plist>",
             "<PLIST><DICT><KEY>a</KEY><TRUE/></DICT></PLIST>",
             "<plist><dict><key>a</key><true/  ></dict></plist>",
             "<plist><dict><key>a<b</key><true/></dict></plist>",
             "<plist><dict><!-- unclosed </dict></plist>",
             "<?xml unclosed",
             "bplist00 and no more",
         })
        documents.push_back(document);
    for (const std::string &document : documents) {
        // Cut to 400 characters, since the documents with thousands of reals would swamp the
        // message.
        SCOPED_TRACE(document.substr(0, 400));
        // No expected result is written down: whatever the library makes of the document is right,
        // damaged input included. A new case therefore needs only its text.
        EXPECT_EQ(readBack(document), libraryRead(document));
    }
}

TEST_F(NSMutableDictionaryTest, DeeplyNestedEntriesAreSkippedWithoutExhaustingTheStack) {
    std::string nested;
    // A reader that called itself for each level would need 200000 nested calls here.
    for (int i = 0; i < 200000; i++)
        nested += "<array>";
    const std::string open = "<plist><dict><key>kept</key><true/><key>deep</key>";
    // The dict is closed while the arrays are still open, so the whole document is refused and
    // even the good entry "kept" is lost.
    EXPECT_EQ(readBack(open + nested + "</dict></plist>"), Read{}) << "unclosed: damaged";
    for (int i = 0; i < 200000; i++)
        nested += "</array>";
    // With as many closing tags added the document is well formed: "kept" is read and the deep
    // entry is only reported as skipped. The expectation is written out by hand, so the library's
    // reader is not asked to parse this depth.
    EXPECT_EQ(readBack(open + nested + "</dict></plist>"), (Read{true, {{"kept", "true"}}, {"deep (array)"}}));
}

// Reading and flushing a store goes through no keyed search of the plist library, whose dictionaries search
// their entries for every key put in: a store of n keys cost n searches that each grew with n.
TEST_F(NSMutableDictionaryTest, AStoreIsReadAndWrittenWithoutASearchPerKey) {
    // The largest size makes the cost of a search per key noticeable, while the count itself has
    // to be zero at every size.
    for (int keys : {1, 1000, 20000}) {
        SCOPED_TRACE(keys);
        NSMutableDictionary dictionary;
        for (int i = 0; i < keys; i++)
            dictionary.setObject("key" + std::to_string(i), NSNumber::numberWithInt(i));
        // Reset after the dictionary is filled and before the first write, so that calls left over
        // from other tests are not counted.
        librarySearches = 0;
        ASSERT_TRUE(dictionary.writeToFile(file.string()));
        auto opened = NSMutableDictionary::openStore(file.string());
        EXPECT_EQ(opened.store.entries().size(), static_cast<size_t>(keys));
        // The store is written back from what was read, so the one count covers a write, a read
        // and a second write.
        ASSERT_TRUE(opened.store.writeToFile(file.string()));
        EXPECT_EQ(librarySearches, 0);
    }
}

} // namespace
} // namespace platform
