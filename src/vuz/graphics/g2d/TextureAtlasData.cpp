// The atlas file reader of TextureAtlas; kept apart from the atlas so that reading needs no GL.
#include "vuz/graphics/g2d/TextureAtlas.h"

#include <algorithm>
#include <functional>
#include <map>

#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

using Page = TextureAtlas::TextureAtlasData::Page;
using Region = TextureAtlas::TextureAtlasData::Region;
using Entry = std::string[5];

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
// compare below the space and be cut from the ends of names.
bool isTrimmed(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Returns a view into the caller's text, so the result is valid only while that text lives. Text
// of nothing but blanks comes back empty; the empty() tests must come before front() and back().
std::string_view trim(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isBlank(const std::optional<std::string> &line) {
    return !line || trim(*line).empty();
}

// A key's values must all be on its line: a shorter line would leave the others undefined.
void requireValues(const Entry &entry, int32_t count, int32_t needed) {
    // All lines of one load share the same entry array, so a missing value would otherwise be read
    // as one left over from an earlier key.
    if (count < needed)
        throw ArgumentException("Key \"" + entry[0] + "\" needs " + toText(needed) + " values, found " + toText(count));
}

template <class Record> using Field = std::function<void(Record &, const Entry &, int32_t)>;

// The map is a function static, built at the first call. The load code compares find() and end()
// from separate calls, which works because each call returns this same map. Handlers may read
// entry[1] unchecked, since they run only with a count of at least 1.
const std::map<std::string, Field<Page>, std::less<>> &pageFields() {
    static const std::map<std::string, Field<Page>, std::less<>> fields = {
        {"size",
         [](Page &page, const Entry &entry, int32_t count) {
             requireValues(entry, count, 2);
             page.width = static_cast<float>(parseInt(entry[1]));
             page.height = static_cast<float>(parseInt(entry[2]));
         }},
        {"format", [](Page &page, const Entry &entry, int32_t) { page.format = Pixmap::formatValueOf(entry[1]); }},
        {"filter",
         [](Page &page, const Entry &entry, int32_t count) {
             requireValues(entry, count, 2);
             page.minFilter = Texture::filterValueOf(entry[1]);
             page.magFilter = Texture::filterValueOf(entry[2]);
             // Mipmaps are used only when a texture is drawn smaller, so the minification filter
             // alone decides this, and it must be set first.
             page.useMipMaps = Texture::isMipMap(page.minFilter);
         }},
        {"repeat",
         [](Page &page, const Entry &entry, int32_t) {
             // The axes are tested separately: "xy" repeats both, while "x" leaves vWrap at its
             // clamping default.
             if (entry[1].find('x') != std::string::npos) page.uWrap = Texture::TextureWrap::Repeat;
             if (entry[1].find('y') != std::string::npos) page.vWrap = Texture::TextureWrap::Repeat;
         }},
        {"pma", [](Page &page, const Entry &entry, int32_t) { page.pma = entry[1] == "true"; }},
    };
    return fields;
}

// Unlike an unknown page key, a region key absent from this map is not dropped but kept as a
// custom key. Adding a key here therefore takes it away from findValue. A malformed number in one
// of these keys ends the load, whereas in a custom key it becomes 0.
const std::map<std::string, Field<Region>, std::less<>> &regionFields() {
    static const std::map<std::string, Field<Region>, std::less<>> fields = {
        {"xy",
         [](Region &region, const Entry &entry, int32_t count) {
             requireValues(entry, count, 2);
             region.left = parseInt(entry[1]);
             region.top = parseInt(entry[2]);
         }},
        {"size",
         [](Region &region, const Entry &entry, int32_t count) {
             requireValues(entry, count, 2);
             region.width = parseInt(entry[1]);
             region.height = parseInt(entry[2]);
         }},
        {"bounds",
         [](Region &region, const Entry &entry, int32_t count) {
             requireValues(entry, count, 4);
             region.left = parseInt(entry[1]);
             region.top = parseInt(entry[2]);
             region.width = parseInt(entry[3]);
             region.height = parseInt(entry[4]);
         }},
        {"offset",
         [](Region &region, const Entry &entry, int32_t count) {
             requireValues(entry, count, 2);
             region.offsetX = static_cast<float>(parseInt(entry[1]));
             region.offsetY = static_cast<float>(parseInt(entry[2]));
         }},
        {"orig",
         [](Region &region, const Entry &entry, int32_t count) {
             requireValues(entry, count, 2);
             region.originalWidth = parseInt(entry[1]);
             region.originalHeight = parseInt(entry[2]);
         }},
        {"offsets",
         [](Region &region, const Entry &entry, int32_t count) {
             requireValues(entry, count, 4);
             region.offsetX = static_cast<float>(parseInt(entry[1]));
             region.offsetY = static_cast<float>(parseInt(entry[2]));
             region.originalWidth = parseInt(entry[3]);
             region.originalHeight = parseInt(entry[4]);
         }},
        {"rotate",
         [](Region &region, const Entry &entry, int32_t) {
             // "false" leaves degrees at its default of 0. "true" and "90" end alike, with degrees
             // 90 and rotate set, while "180" gives degrees 180 with rotate false.
             if (entry[1] == "true")
                 region.degrees = 90;
             else if (entry[1] != "false")
                 region.degrees = parseInt(entry[1]);
             region.rotate = region.degrees == 90;
         }},
        {"index", [](Region &region, const Entry &entry, int32_t) { region.index = parseInt(entry[1]); }},
    };
    return fields;
}

// An empty result means the end of the file and stays distinct from an empty line, which ends a
// page.
std::optional<std::string> nextAtlasLine(BufferedReader &reader) {
    std::optional<std::u16string> line = reader.readLine();
    if (!line) return std::nullopt;
    return toUtf8(*line);
}

} // namespace

const std::vector<int32_t> *
TextureAtlas::findValue(const std::shared_ptr<const std::vector<std::string>> &names,
                        const std::shared_ptr<const std::vector<std::vector<int32_t>>> &values,
                        const std::string &name) {
    // The load code fills names and values in step, so an index found in one is valid in the
    // other. The pointer returned leads into the shared vector and lasts only as long as that
    // does.
    if (!names) return nullptr;
    for (size_t i = 0; i < names->size(); i++)
        if ((*names)[i] == name) return &(*values)[i];
    return nullptr;
}

const std::vector<int32_t> *TextureAtlas::TextureAtlasData::Region::findValue(const std::string &name) const {
    return TextureAtlas::findValue(names, values, name);
}

TextureAtlas::TextureAtlasData::TextureAtlasData(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir,
                                                 bool flip) {
    load(packFile, imagesDir, flip);
}

// "size: 64, 32" fills entry with "size", "64" and "32" and returns 2. Slots beyond the count keep
// their old text, so callers must go by the count. A missing line, a blank one and one without a
// colon all return 0, which is how load finds the end of a block of keys.
int32_t TextureAtlas::TextureAtlasData::readEntry(std::string (&entry)[5], const std::optional<std::string> &line) {
    if (!line) return 0;
    std::string_view text = trim(*line);
    if (text.empty()) return 0;
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) return 0;
    entry[0] = trim(text.substr(0, colon));
    for (size_t i = 1, lastMatch = colon + 1;; i++) {
        size_t comma = text.find(',', lastMatch);
        if (comma == std::string_view::npos) {
            entry[i] = trim(text.substr(lastMatch));
            return static_cast<int32_t>(i);
        }
        entry[i] = trim(text.substr(lastMatch, comma - lastMatch));
        lastMatch = comma + 1;
        // Slot 4 is the last one: "a: 1, 2, 3, 4, 5" stores 1 to 4 and drops the 5.
        if (i == 4) return 4;
    }
}

void TextureAtlas::TextureAtlasData::load(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir,
                                          bool flip) {
    Entry entry;
    bool hasIndexes = false;
    Ref<BufferedReader> reader = packFile->lineReader(1024);
    try {
        std::optional<std::string> line = nextAtlasLine(*reader);
        while (line && trim(*line).empty())
            line = nextAtlasLine(*reader);
        // A header of key lines, whatever its keys, is skipped.
        while (!isBlank(line) && readEntry(entry, line) != 0)
            line = nextAtlasLine(*reader);

        // This pointer is the parser's state. While it is null the next non-blank line names a
        // page image; once set, such a line names a region of that page. A blank line sets it back
        // to null.
        Ref<Page> page;
        std::vector<std::string> names;
        std::vector<std::vector<int32_t>> values;
        while (line) {
            if (trim(*line).empty()) {
                page = nullptr;
                line = nextAtlasLine(*reader);
            } else if (!page) {
                // A page image is read only from the images folder, whatever the file names.
                if (!staysInFolder(*imagesDir, *line))
                    throw VuzRuntimeException("Page image outside the images folder: " + *line);
                page = make<Page>();
                page->textureFile = imagesDir->child(*line);
                int32_t count;
                // The assignment in the condition leaves line at the first line that is no key
                // line. The outer loop then handles it as a region name, a blank or the end, so
                // reading a further line after this loop would lose it.
                while ((count = readEntry(entry, line = nextAtlasLine(*reader))) != 0) {
                    auto field = pageFields().find(entry[0]);
                    if (field != pageFields().end()) field->second(*page, entry, count);
                }
                pages_.add(page);
            } else {
                Ref<Region> region = make<Region>();
                region->page = page;
                region->name = trim(*line);
                if (flip) region->flip = true;
                int32_t count;
                while ((count = readEntry(entry, line = nextAtlasLine(*reader))) != 0) {
                    auto field = regionFields().find(entry[0]);
                    if (field != regionFields().end()) {
                        field->second(*region, entry, count);
                        continue;
                    }
                    // The nine-patch keys are read as four numbers each.
                    if (entry[0] == "split" || entry[0] == "pad") requireValues(entry, count, 4);
                    // The line "foo: 3, x, 5" ends up as the name "foo" with the values 3, 0, 5.
                    names.push_back(entry[0]);
                    std::vector<int32_t> entryValues(static_cast<size_t>(count));
                    for (int32_t i = 0; i < count; i++) {
                        try {
                            entryValues[static_cast<size_t>(i)] = parseInt(entry[i + 1]);
                        } catch (const NumberFormatException &) {
                            // A custom value that is no integer is kept as 0.
                        }
                    }
                    values.push_back(std::move(entryValues));
                }
                if (region->index != -1) hasIndexes = true;
                // A region that gave no original size is taken as unstripped, so its original size
                // is its packed size. This has to wait until all its keys are read, as they may
                // come in any order.
                if (region->originalWidth == 0 && region->originalHeight == 0) {
                    region->originalWidth = region->width;
                    region->originalHeight = region->height;
                }
                // Both vectors serve region after region, so they must be empty again here or the
                // next region would inherit these keys. Without custom keys the pointers stay
                // null, which findValue checks for.
                if (!names.empty()) {
                    region->names = std::make_shared<const std::vector<std::string>>(std::move(names));
                    region->values = std::make_shared<const std::vector<std::vector<int32_t>>>(std::move(values));
                    names.clear();
                    values.clear();
                }
                regions_.add(region);
            }
        }
    } catch (const std::exception &) {
        StreamUtils::closeQuietly(reader.get());
        // The current exception is captured inside the handler, while it is still the one caught,
        // so the cause stays attached.
        throw VuzRuntimeException("Error reading texture atlas file: " + packFile->toString(),
                                  std::current_exception());
    }
    StreamUtils::closeQuietly(reader.get());

    // The sort covers the whole list, including regions of files loaded earlier, but runs only if
    // this file numbered a region.
    if (hasIndexes) {
        // Numbered regions first by index, unnumbered ones after them, each in file order.
        auto rank = [](const Ref<Region> &region) {
            // The 64-bit rank puts unnumbered regions after even the largest 32-bit index. Indexes
            // 2, -1, 0 come out as 0, 2, -1.
            return region->index == -1 ? INT64_MAX : static_cast<int64_t>(region->index);
        };
        std::stable_sort(regions_.items.begin(), regions_.items.begin() + regions_.size,
                         [&](const Ref<Region> &a, const Ref<Region> &b) { return rank(a) < rank(b); });
    }
}

} // namespace vuz
