// Makes the game's own asset set from the sources in assets-src/: the two sprite atlases from pixel-art
// templates, the pixel fonts from a TrueType font, the seven language bundles, the game service's titles and
// the challenge names. The
// outputs are committed under assets/, so the program only runs when a source changes; tools/make-assets
// builds and runs it (and makes the sounds). Every output is a pure function of the sources, so a second run
// writes the same bytes.
//
//   asset_generator <assets-src folder> <output folder> <font.otf>

#include <stb_image_write.h>
#include <stb_truetype.h>

#include "GlyphRaster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------------------
// Small helpers

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Opened in binary mode so the bytes arrive unchanged, which the font data needs. A file that
// cannot be opened throws, while an empty one gives an empty string.
std::string readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, so the output folder need not exist, and replaces an existing
// file. Binary mode keeps "\n" as one byte on every platform, so the outputs do not depend on
// where the program runs.
void writeFile(const fs::path &path, const std::string &content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) throw Failure("cannot write " + path.string());
}

// Splits at "\n" and drops one trailing "\r", so sources with Windows line ends read the same. A
// newline at the end of the text adds no empty last line, and empty text gives an empty vector.
// Blank lines inside are kept, so the callers' line counts match the file.
std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits at runs of white space, so indentation and column alignment in the sources do not matter.
// A blank line gives an empty vector, which callers must test before they look at w[0].
std::vector<std::string> words(const std::string &line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        result.push_back(word);
    return result;
}

// Accepts the text only if the number uses it up: "12" gives 12, while "12a" stops after two of
// three characters and is refused. Empty text and values too large for an int make std::stoi
// throw. That is swallowed here, so these cases end in the same Failure with the caller's position
// in it.
int toInt(const std::string &text, const std::string &where) {
    try {
        size_t used = 0;
        int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception &) {
    }
    throw Failure(where + ": not a number: " + text);
}

// ---------------------------------------------------------------------------------------------------------
// The collected list of names

struct RegionName {
    std::string atlas; // "sa", "main" or "both"
    std::string name;
    int frames = 1;
};

// What names.txt asks for. The regions decide what goes into the atlases and the keys decide what
// goes into the bundles, and both are checked in the two directions: a listed name without a
// source fails, and so does a source that is not listed.
struct NameList {
    std::vector<std::string> files;
    std::vector<std::string> sounds;
    std::vector<RegionName> regions;
    std::vector<std::pair<std::string, int>> keys; // key, argument count
    std::set<std::string> wordKeys;                // keys whose arguments are words (names), not numbers
};

// Reads one entry per line, told apart by the first word and the number of words. A line that fits
// no form stops the run rather than being skipped, so a misspelt entry cannot silently drop an
// asset.
NameList readNames(const fs::path &path) {
    NameList list;
    int number = 0;
    for (const std::string &line : splitLines(readFile(path))) {
        number++;
        const std::string where = path.filename().string() + ":" + std::to_string(number);
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "file" && w.size() == 2) {
            list.files.push_back(w[1]);
        } else if (w[0] == "sound" && w.size() == 2) {
            list.sounds.push_back(w[1]);
        } else if (w[0] == "region" && (w.size() == 3 || w.size() == 4)) {
            // The atlas word must be checked here, because makeAtlases just compares it with the
            // known words and an unknown one would place the region nowhere without an error.
            if (w[1] != "sa" && w[1] != "main" && w[1] != "both") throw Failure(where + ": unknown atlas " + w[1]);
            list.regions.push_back({w[1], w[2], w.size() == 4 ? toInt(w[3], where) : 1});
        } else if (w[0] == "key" && (w.size() == 2 || w.size() == 3 || (w.size() == 4 && w[3] == "words"))) {
            // The argument count defaults to 0, so a text for a key listed without a count may not
            // hold a placeholder. For "key K 2 words" the count is 2 and K also goes into
            // wordKeys.
            list.keys.emplace_back(w[1], w.size() >= 3 ? toInt(w[2], where) : 0);
            if (w.size() == 4) list.wordKeys.insert(w[1]);
        } else {
            throw Failure(where + ": cannot read \"" + line + "\"");
        }
    }
    return list;
}

// ---------------------------------------------------------------------------------------------------------
// Pixel art

struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA

    Image() = default;
    // The cast comes before the multiplication so that the size is computed as size_t. The pixels
    // start at 0, which is transparent black.
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    // Outside the picture reads as transparent. legacyOf relies on this when its 2 x 2 blocks
    // reach past an odd edge.
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<size_t>(y) * width + x];
    }
    // Pixels outside the picture are dropped, so the drawing commands may run over the edge and
    // are clipped there.
    void set(int x, int y, uint32_t colour) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[static_cast<size_t>(y) * width + x] = colour;
    }
    // Lays the other picture over this one at an offset. Pixels with alpha 0 leave what is below.
    // Others replace it whole, alpha included, with no blending, so a half transparent pixel over
    // an opaque one ends up half transparent.
    void paint(const Image &other, int dx, int dy) {
        for (int y = 0; y < other.height; y++)
            for (int x = 0; x < other.width; x++)
                if (other.at(x, y) & 0xFF) set(x + dx, y + dy, other.at(x, y));
    }
};

// One named picture with its animation frames. The file name is kept for the message about art
// that the list of names does not mention.
struct Sprite {
    std::string name;
    std::vector<Image> frames;
    std::string file;
};

// Gives a colour as 0xRRGGBBAA. Six digits are moved up a byte and made opaque, so "FF8000"
// becomes 0xFF8000FF, while eight digits carry their own alpha and are used as they are.
uint32_t parseColour(const std::string &hex, const std::string &where) {
    if (hex.size() != 6 && hex.size() != 8) throw Failure(where + ": colour needs 6 or 8 hex digits: " + hex);
    uint32_t value = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    return hex.size() == 6 ? (value << 8) | 0xFF : value;
}

// The shifts follow the 0xRRGGBBAA layout: 24 for red, 16 for green, 8 for blue and 0 for alpha.
uint8_t channel(uint32_t colour, int shift) {
    return static_cast<uint8_t>((colour >> shift) & 0xFF);
}

// Out of range channels are clamped to 0..255 before the shifts, so that one channel cannot spill
// into its neighbour.
uint32_t rgba(int r, int g, int b, int a) {
    auto clamp = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return clamp(r) << 24 | clamp(g) << 16 | clamp(b) << 8 | clamp(a);
}

// A greyed copy that keeps the shading: the slot pictures of things that cannot be used now.
uint32_t greyed(uint32_t c) {
    // The weights add up to 100, so the brightness stays within 0..255. The next step squeezes it
    // into 40..193: black gives 40 and white gives 40 + 255 * 60 / 100 = 193. Alpha is kept.
    int lum = (channel(c, 24) * 30 + channel(c, 16) * 59 + channel(c, 8) * 11) / 100;
    int v = 40 + lum * 60 / 100;
    return rgba(v, v, v, channel(c, 0));
}

// The board's hexagon: flat top and bottom, `width` by `height` from (`left`, `top`), its slanted sides
// taking 7/32 of the width.
struct Hex {
    // The position and size are in whole pixels, and the shape is tested pixel by pixel in
    // contains rather than stored.
    int left, top, width, height;
    // Finds how far the row is from the middle, from 0 to nearly 1, and narrows the half width by
    // up to 7/32 of the width. For a 32 x 28 hexagon at (0, 10), row 23 has a half width of 15.75
    // and covers columns 0 to 31. Row 10 has 16 - 7 * 13.5 / 14 = 9.25 and covers columns 7 to 24.
    // Pixels are tested at their centres, hence the 0.5, which keeps left and right symmetric.
    bool contains(int x, int y) const {
        if (y < top || y >= top + height || x < left || x >= left + width) return false;
        const float centre = top + (height - 1) / 2.0f;
        const float t = std::fabs(y - centre) / (height / 2.0f);
        const float half = width / 2.0f - width * 7.0f / 32.0f * t;
        return std::fabs(x + 0.5f - left - width / 2.0f) <= half;
    }
};

// The legacy art from the current art: the middle 32 columns of the picture's lowest 32 rows at half size,
// in light greys that the game's tints colour. A 2 x 2 block is opaque when most of it is; its grey is the mean
// brightness.
Image legacyOf(const Image &current) {
    // A 32 x 38 picture gives top 6 and left 0, and so a 16 x 16 result. For pictures smaller than
    // 32 the offsets stop at 0 and the whole picture is halved, with odd sizes rounded up.
    const int top = std::max(0, current.height - 32), left = std::max(0, (current.width - 32) / 2);
    Image small((current.width - 2 * left + 1) / 2, (current.height - top + 1) / 2);
    for (int y = 0; y < small.height; y++)
        for (int x = 0; x < small.width; x++) {
            int opaque = 0, lum = 0;
            for (int dy = 0; dy < 2; dy++)
                for (int dx = 0; dx < 2; dx++) {
                    uint32_t c = current.at(left + x * 2 + dx, top + y * 2 + dy);
                    // Pixels less than half opaque count as empty and stay out of the mean, so
                    // faint edges do not darken the grey.
                    if (channel(c, 0) < 128) continue;
                    opaque++;
                    lum += (channel(c, 24) * 30 + channel(c, 16) * 59 + channel(c, 8) * 11) / 100;
                }
            // Two opaque pixels out of four are enough. This also keeps the division below from
            // dividing by zero.
            if (opaque < 2) continue;
            // Maps the mean brightness from 0..255 to 90..255, so that black parts still show as a
            // grey that a tint can colour.
            int v = 90 + (lum / opaque) * 165 / 255;
            small.set(x, y, rgba(v, v, v, 255));
        }
    return small;
}

// Runs the drawing commands of the art files. A sprite line opens a sprite, and the commands after
// it draw on its newest frame until the next sprite line. The same map of sprites is passed for
// each file, so a sprite can build on those read before it. The reader keeps a reference to the
// shared palette, which must outlive it.
class ArtReader {
public:
    ArtReader(const std::map<char, uint32_t> &shared) : shared_(shared) {}

    void read(const fs::path &path, std::map<std::string, Sprite> &sprites) {
        // Starting again from the shared palette keeps one file's colour lines from leaking into
        // the next.
        palette_ = shared_;
        std::vector<std::string> lines = splitLines(readFile(path));
        Sprite *sprite = nullptr;
        for (size_t i = 0; i < lines.size(); i++) {
            const std::string where = path.filename().string() + ":" + std::to_string(i + 1);
            std::vector<std::string> w = words(lines[i]);
            if (w.empty() || w[0][0] == '#') continue;
            const std::string &op = w[0];
            // Adds or replaces a letter in this file's palette from here on. Since it is handled
            // before the check for an open sprite, it may also stand above the first one.
            if (op == "colour" && w.size() == 3 && w[1].size() == 1) {
                palette_[w[1][0]] = parseColour(w[2], where);
                continue;
            }
            if (op == "sprite" && w.size() == 4) {
                if (sprites.count(w[1])) throw Failure(where + ": sprite " + w[1] + " made twice");
                // The pointer stays good while more sprites are added, because std::map does not
                // move its elements. The new sprite starts with one transparent frame of the given
                // size.
                sprite = &sprites[w[1]];
                sprite->name = w[1];
                sprite->file = path.filename().string();
                sprite->frames.emplace_back(toInt(w[2], where), toInt(w[3], where));
                continue;
            }
            if (!sprite) throw Failure(where + ": " + op + " outside a sprite");
            // Taken anew for each command, since a "frame" command may move the frames in memory.
            // For that reason the reference must not be used after the push_back below.
            Image &frame = sprite->frames.back();
            if (op == "frame" && w.size() == 1) {
                // The new frame starts as a copy of the last, so an animation only has to state
                // its changes. A "clear" after it gives an empty frame of the same size.
                sprite->frames.push_back(sprite->frames.back());
            } else if (op == "clear" && w.size() == 1) {
                frame = Image(frame.width, frame.height);
            } else if (op == "from" && (w.size() == 2 || w.size() == 5)) {
                // The source must be a different sprite that was already begun, in this file or
                // one read earlier. In the short form frame 0 is laid at (0, 0); the long form
                // gives the frame and the offset. Transparent source pixels leave the frame as it
                // is, so parts can be stacked.
                auto found = sprites.find(w[1]);
                if (found == sprites.end() || &found->second == sprite)
                    throw Failure(where + ": no earlier sprite " + w[1]);
                int index = w.size() == 5 ? toInt(w[2], where) : 0;
                if (index < 0 || index >= static_cast<int>(found->second.frames.size()))
                    throw Failure(where + ": " + w[1] + " has no frame " + w[2]);
                const Image &source = found->second.frames[static_cast<size_t>(index)];
                frame.paint(source, w.size() == 5 ? toInt(w[3], where) : 0, w.size() == 5 ? toInt(w[4], where) : 0);
            } else if (op == "grid" && (w.size() == 3 || w.size() == 4)) {
                const int x0 = toInt(w[1], where), y0 = toInt(w[2], where);
                const int scale = w.size() == 4 ? toInt(w[3], where) : 1;
                int row = 0;
                // Moves the outer loop's line index along, so the rows of the grid are not read as
                // commands afterwards. A blank line still counts as a row that paints nothing, and
                // a row starting with '#' is art, not a comment.
                for (i++; i < lines.size() && words(lines[i]) != std::vector<std::string>{"end"}; i++, row++) {
                    const std::string &text = lines[i];
                    for (size_t column = 0; column < text.size(); column++) {
                        char c = text[column];
                        // Dots and blanks leave what was drawn before. Other characters need a
                        // palette entry, so a mistyped one stops the run with its own line number.
                        if (c == '.' || c == ' ') continue;
                        auto colour = palette_.find(c);
                        if (colour == palette_.end())
                            throw Failure(path.filename().string() + ":" + std::to_string(i + 1) + ": no colour for '" +
                                          std::string(1, c) + "'");
                        // Each character becomes a block of scale by scale pixels. With "grid 4 2
                        // 3", the character in column 1 of row 2 fills x 7 to 9 and y 8 to 10.
                        for (int sy = 0; sy < scale; sy++)
                            for (int sx = 0; sx < scale; sx++)
                                frame.set(x0 + static_cast<int>(column) * scale + sx, y0 + row * scale + sy,
                                          colour->second);
                    }
                }
                // Here the file ran out before an "end" line. The position reported is that of the
                // grid command, since the line index is already past the last line.
                if (i >= lines.size()) throw Failure(where + ": grid without end");
            } else if (op == "hex" && (w.size() == 7 || w.size() == 9)) {
                // hex <left> <top> <width> <height> <fill> <edge> [<side> <depth>]: a face with an outline ('.'
                // for none) and an optional wall below it.
                const Hex hex{toInt(w[1], where), toInt(w[2], where), toInt(w[3], where), toInt(w[4], where)};
                const uint32_t fill = colour(w[5], where), edge = colour(w[6], where);
                if (w.size() == 9) {
                    const uint32_t side = colour(w[7], where);
                    const int depth = toInt(w[8], where);
                    // The wall is the hexagon's lower half stamped from the deepest offset
                    // upwards. The deepest stamp uses the edge colour and the later ones cover it
                    // with the side colour, which leaves an outline along the bottom. In the other
                    // order that outline would cover the wall. The face is drawn last, over the
                    // wall.
                    for (int d = depth; d >= 1; d--)
                        for (int y = 0; y < frame.height; y++)
                            for (int x = 0; x < frame.width; x++)
                                if (hex.contains(x, y - d) && y >= hex.top + hex.height / 2)
                                    frame.set(x, y, d == depth ? edge : side);
                }
                for (int y = 0; y < frame.height; y++)
                    for (int x = 0; x < frame.width; x++) {
                        if (!hex.contains(x, y)) continue;
                        // A pixel is on the border when one of its four direct neighbours lies
                        // outside the hexagon, which gives an outline one pixel thick.
                        const bool border = !hex.contains(x - 1, y) || !hex.contains(x + 1, y) ||
                                            !hex.contains(x, y - 1) || !hex.contains(x, y + 1);
                        // '.' paints nothing, so an outline can be laid over a face drawn before.
                        const uint32_t c = border ? edge : fill;
                        if (c != 0) frame.set(x, y, c);
                    }
            } else if (op == "speckle" && w.size() == 4) {
                // speckle <colour> <count> <seed>: scattered pixels over the current art's hexagon face.
                const Hex face{0, 10, 32, 28};
                const uint32_t c = colour(w[1], where);
                // The unsigned arithmetic wraps round by definition, so a seed gives the same
                // scatter on every platform. A library random distribution would not promise that.
                uint32_t state = static_cast<uint32_t>(toInt(w[3], where)) * 2654435761u + 1;
                int placed = 0, tries = 0;
                const int count = toInt(w[2], where);
                // Gives up after 10000 tries, so a count that cannot be reached does not hang the
                // run. A spot hit twice counts twice, so fewer different pixels than asked for may
                // change.
                while (placed < count && tries++ < 10000) {
                    state = state * 1664525u + 1013904223u;
                    // The modulo keeps x within 0..31 and y within 10..37, the box around the
                    // face. Both come from the higher bits of the state, because the low bits of
                    // such a generator repeat in short cycles.
                    int x = static_cast<int>((state >> 8) % 32), y = 10 + static_cast<int>((state >> 20) % 28);
                    // The four neighbours must also lie in the face, so the speckles stay off its
                    // one-pixel outline.
                    if (face.contains(x - 1, y) && face.contains(x + 1, y) && face.contains(x, y - 1) &&
                        face.contains(x, y + 1)) {
                        frame.set(x, y, c);
                        placed++;
                    }
                }
            } else if (op == "small" && (w.size() == 2 || w.size() == 3)) {
                // small <sprite> [frame]: that sprite's legacy form, for legacy art of the same design.
                auto found = sprites.find(w[1]);
                if (found == sprites.end() || &found->second == sprite)
                    throw Failure(where + ": no earlier sprite " + w[1]);
                // A negative frame number turns into a huge size_t, so the single comparison below
                // refuses it as well.
                size_t index = w.size() == 3 ? static_cast<size_t>(toInt(w[2], where)) : 0;
                if (index >= found->second.frames.size()) throw Failure(where + ": " + w[1] + " has no such frame");
                frame.paint(legacyOf(found->second.frames[index]), 0, 0);
            } else if ((op == "disc" || op == "ring") && w.size() == 5) {
                // disc|ring <centre x> <centre y> <radius> <colour>: a filled circle or its one-pixel rim.
                const float cx = static_cast<float>(toInt(w[1], where)), cy = static_cast<float>(toInt(w[2], where));
                const float r = static_cast<float>(toInt(w[3], where));
                const uint32_t c = colour(w[4], where);
                for (int y = 0; y < frame.height; y++)
                    for (int x = 0; x < frame.width; x++) {
                        // Measured from pixel centres, while the given centre is a corner between
                        // pixels. A disc at (8, 8) with radius 8 therefore spans columns 0 to 15
                        // evenly. With the colour 0 both shapes erase instead of painting.
                        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                        if (op == "disc" ? d <= r : (d <= r && d > r - 1.5f)) frame.set(x, y, c);
                    }
            } else if (op == "shift" && w.size() == 3) {
                // Drawn into a fresh frame so that pixels not yet moved are not overwritten. What
                // leaves the frame is lost, and the uncovered strip is transparent.
                Image moved(frame.width, frame.height);
                moved.paint(frame, toInt(w[1], where), toInt(w[2], where));
                frame = moved;
            } else if (op == "recolour" && w.size() == 3) {
                // The match is exact and includes alpha, so the same shade with another alpha is
                // left alone. Taking '.' as the first colour fills the pixels whose value is 0.
                const uint32_t from = colour(w[1], where), to = colour(w[2], where);
                for (uint32_t &p : frame.pixels)
                    if (p == from) p = to;
            } else if (op == "flip" && w.size() == 1) {
                Image mirrored(frame.width, frame.height);
                for (int y = 0; y < frame.height; y++)
                    for (int x = 0; x < frame.width; x++)
                        mirrored.set(frame.width - 1 - x, y, frame.at(x, y));
                frame = mirrored;
            } else if (op == "grey" && w.size() == 1) {
                // Works on the frames made so far, unlike the other drawing commands, which change
                // the newest one. Frames added later start from the greyed copy but are drawn in
                // full colour.
                for (Image &each : sprite->frames)
                    for (uint32_t &p : each.pixels)
                        if (p & 0xFF) p = greyed(p);
            } else if (op == "fade" && w.size() == 2) {
                // fade <percent>: the current frame's alpha scaled, for fading effects.
                const int percent = toInt(w[1], where);
                // Colour bits stay and alpha is scaled with rounding down, so 255 at 50 percent
                // becomes 127. The percentage must lie within 0..100 for the result to fit the
                // alpha byte. Repeated fades multiply.
                for (uint32_t &p : frame.pixels)
                    p = (p & 0xFFFFFF00u) | static_cast<uint32_t>(channel(p, 0) * percent / 100);
            } else {
                throw Failure(where + ": cannot read \"" + lines[i] + "\"");
            }
        }
    }

private:
    uint32_t colour(const std::string &name, const std::string &where) const {
        // Colours are named by one character. A longer or empty name looks up '\0' merely to have
        // a valid key, and is refused on the next line by its length.
        auto found = palette_.find(name.size() == 1 ? name[0] : '\0');
        if (name.size() != 1 || found == palette_.end()) throw Failure(where + ": no colour " + name);
        return found->second;
    }

    const std::map<char, uint32_t> &shared_;
    std::map<char, uint32_t> palette_;
};

// Reads the colours shared by the art files, one letter and its hex value per line; further words
// on a line are ignored. The entry for '.' is there from the start, so commands can name it as the
// transparent colour. A letter given twice keeps the later value.
std::map<char, uint32_t> readPalette(const fs::path &path) {
    std::map<char, uint32_t> palette{{'.', 0}};
    int number = 0;
    for (const std::string &line : splitLines(readFile(path))) {
        number++;
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w.size() < 2 || w[0].size() != 1) throw Failure(path.string() + ":" + std::to_string(number) + ": bad");
        palette[w[0][0]] = parseColour(w[1], path.filename().string() + ":" + std::to_string(number));
    }
    return palette;
}

// ---------------------------------------------------------------------------------------------------------
// Atlas packing

struct Placed {
    std::string name;
    // Stays -1 for a sprite with a single frame; animations count from 0.
    int index = -1;
    // Not owned: the picture must stay alive and in place until the atlas is written.
    const Image *image = nullptr;
    int x = 0, y = 0;
};

// Empty texels round each picture and along the page's edges, so that neighbours do not touch.
constexpr int GAP = 1;

// Shelf packing, tallest first and then by name: deterministic and tight enough for a few hundred sprites.
int pack(std::vector<Placed> &items, int pageWidth) {
    std::stable_sort(items.begin(), items.end(), [](const Placed &a, const Placed &b) {
        // Tallest first means the first picture on a shelf sets its height, so little space is
        // lost under the others. Name and index settle ties, so the layout does not depend on the
        // order of the list.
        if (a.image->height != b.image->height) return a.image->height > b.image->height;
        if (a.name != b.name) return a.name < b.name;
        return a.index < b.index;
    });
    int penX = GAP, penY = GAP, shelf = 0;
    for (Placed &item : items) {
        // Starts a new shelf when the picture and its gap would pass the right edge. On a 512
        // page, the first 32 wide picture goes to x 1 and the next to x 34.
        if (penX + item.image->width + GAP > pageWidth) {
            penX = GAP;
            penY += shelf + GAP;
            shelf = 0;
        }
        item.x = penX;
        item.y = penY;
        penX += item.image->width + GAP;
        shelf = std::max(shelf, item.image->height);
    }
    // The height is the smallest power of two from 16 up that holds the last shelf and its gap: a
    // need of 70 gives 128.
    int pageHeight = 16;
    while (pageHeight < penY + shelf + GAP)
        pageHeight *= 2;
    return pageHeight;
}

void writePng(const fs::path &path, const Image &image) {
    std::vector<unsigned char> bytes(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); i++) {
        uint32_t p = image.pixels[i];
        // Fully transparent texels are stored as transparent black, so stray colour never changes the file.
        if ((p & 0xFF) == 0) p = 0;
        bytes[i * 4] = channel(p, 24);
        bytes[i * 4 + 1] = channel(p, 16);
        bytes[i * 4 + 2] = channel(p, 8);
        bytes[i * 4 + 3] = channel(p, 0);
    }
    fs::create_directories(path.parent_path());
    // A global setting of the image library, at its strongest zlib level. It affects the size of
    // the file and its bytes, but not the pixels.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, bytes.data(), image.width * 4))
        throw Failure("cannot write " + path.string());
}

// Takes the items by value because it orders them twice, first for packing and then for the
// listing. The page is named after the atlas and lies beside it, so "packed.atlas" refers to
// "packed.png".
void writeAtlas(const fs::path &atlasPath, std::vector<Placed> items, int pageWidth) {
    const int pageHeight = pack(items, pageWidth);
    Image page(pageWidth, pageHeight);
    for (const Placed &item : items)
        page.paint(*item.image, item.x, item.y);
    const std::string pageName = atlasPath.stem().string() + ".png";
    writePng(atlasPath.parent_path() / pageName, page);

    // The listing goes by name and index, so that a reader of the file finds an animation's frames together.
    std::sort(items.begin(), items.end(),
              [](const Placed &a, const Placed &b) { return a.name != b.name ? a.name < b.name : a.index < b.index; });
    std::ostringstream out;
    out << "\n"
        << pageName << "\nsize: " << pageWidth << "," << pageHeight
        << "\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n";
    for (const Placed &item : items) {
        out << item.name << "\n  rotate: false\n  xy: " << item.x << ", " << item.y << "\n  size: " << item.image->width
            << ", " << item.image->height << "\n  orig: " << item.image->width << ", " << item.image->height
            << "\n  offset: 0, 0\n  index: " << item.index << "\n";
    }
    writeFile(atlasPath, out.str());
}

// Reads the art, matches it with the listed regions and writes both atlases. The sprites map is
// left unchanged once the files are read, because the packer's items point into its frames.
void makeAtlases(const fs::path &source, const fs::path &output, const NameList &names) {
    std::map<char, uint32_t> palette = readPalette(source / "art" / "palette.txt");
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(source / "art"))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "palette.txt")
            files.push_back(entry.path());
    // The order of a directory listing is unspecified. Sorting makes the run repeatable and also
    // fixes which sprites count as earlier for the "from" and "small" commands: those in files
    // whose names sort first.
    std::sort(files.begin(), files.end());
    std::map<std::string, Sprite> sprites;
    ArtReader reader(palette);
    for (const fs::path &file : files)
        reader.read(file, sprites);

    std::vector<Image> legacy; // kept alive for the packer
    // The items point at elements of this vector, so it must not reallocate while it is filled.
    // The capacity therefore has to cover the frames of the regions marked "both", up to 1024 of
    // them.
    legacy.reserve(1024);
    std::vector<Placed> sa, main;
    std::set<std::string> used;
    for (const RegionName &region : names.regions) {
        auto found = sprites.find(region.name);
        if (found == sprites.end()) throw Failure("no art for region " + region.name);
        const Sprite &sprite = found->second;
        // The frame count in the list must match the art, so an animation that gained or lost a
        // frame is noticed here.
        if (static_cast<int>(sprite.frames.size()) != region.frames)
            throw Failure(region.name + " has " + std::to_string(sprite.frames.size()) + " frames, the list wants " +
                          std::to_string(region.frames));
        used.insert(region.name);
        for (size_t f = 0; f < sprite.frames.size(); f++) {
            const int index = sprite.frames.size() == 1 ? -1 : static_cast<int>(f);
            if (region.atlas == "sa" || region.atlas == "both") sa.push_back({region.name, index, &sprite.frames[f]});
            if (region.atlas == "main") main.push_back({region.name, index, &sprite.frames[f]});
            // Regions for both atlases put their art in one and its half-size grey form in the
            // other. Regions marked "main" supply their own picture unchanged.
            if (region.atlas == "both") {
                legacy.push_back(legacyOf(sprite.frames[f]));
                main.push_back({region.name, index, &legacy.back()});
            }
        }
    }
    // Art that no region uses is an error, except for names starting with "part_", which exist to
    // be drawn into other sprites.
    for (const auto &[name, sprite] : sprites)
        if (!used.count(name) && name.rfind("part_", 0) != 0)
            throw Failure("art " + name + " (" + sprite.file + ") is not in the list of names");
    writeAtlas(output / "data" / "packed_sa.atlas", sa, 512);
    writeAtlas(output / "data" / "packed.atlas", main, 256);
}

// ---------------------------------------------------------------------------------------------------------
// Fonts

void makeFont(const std::vector<unsigned char> &ttf, const std::vector<int> &codes, const fs::path &output) {
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        throw Failure("cannot read the font");
    // The font's native size: one em is 16 pixels, so every stem lands on whole pixels.
    const int size = 16;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(size));
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    const int base = glyphs::roundToInt(ascent * scale);
    // The descent is negative in this library, so subtracting it adds the depth below the base
    // line.
    const int lineHeight = glyphs::roundToInt((ascent - descent + lineGap) * scale);

    // Each glyph keeps its id: id 0 is the missing glyph, drawn for any character the font file lacks, and
    // shows the replacement character.
    std::vector<glyphs::Glyph> glyphs;
    for (int id : codes) {
        const int drawn = id == 0 ? 0xFFFD : id;
        // Glyph index 0 means that the font lacks the character. Failing here keeps a gap in the
        // font from turning into an unnoticed missing-glyph box.
        if (stbtt_FindGlyphIndex(&font, drawn) == 0) throw Failure("the font has no glyph " + std::to_string(drawn));
        glyphs.push_back(glyphs::rasterise(font, drawn, scale, base));
        // A pixel font: each texel is fully on or off.
        for (unsigned char &c : glyphs.back().coverage)
            c = c >= 128 ? 255 : 0;
    }
    const int pageWidth = 512;
    // The name before "::" is looked up as a namespace, so the local vector called glyphs does not
    // hide it. The pack call also fills in the positions used below.
    const int pageHeight = glyphs::pack(glyphs, pageWidth, 1);
    Image page(pageWidth, pageHeight);
    for (const glyphs::Glyph &glyph : glyphs)
        for (int row = 0; row < glyph.height; row++)
            for (int column = 0; column < glyph.width; column++)
                if (glyph.coverage[static_cast<size_t>(row) * glyph.width + column])
                    page.set(glyph.x + column, glyph.y + row, 0xFFFFFFFFu);
    const std::string name = output.stem().string();
    writePng(output.parent_path() / (name + "_0.png"), page);

    std::ostringstream fnt;
    fnt << "info face=\"Unifont\" size=" << size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth << " scaleH=" << pageHeight
        << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << name << "_0.png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const glyphs::Glyph &glyph : glyphs)
        fnt << "char id=" << (glyph.code == 0xFFFD ? 0 : glyph.code) << " x=" << glyph.x << " y=" << glyph.y
            << " width=" << glyph.width << " height=" << glyph.height << " xoffset=" << glyph.xoffset
            << " yoffset=" << glyph.yoffset << " xadvance=" << glyph.xadvance << " page=0 chnl=0\n";
    fnt << "kernings count=0\n";
    writeFile(output, fnt.str());
}

void makeFonts(const fs::path &fontFile, const fs::path &output) {
    const std::string data = readFile(fontFile);
    const std::vector<unsigned char> ttf(data.begin(), data.end());
    std::vector<int> ascii{0}, full{0};
    for (int c = 32; c <= 126; c++)
        ascii.push_back(c);
    // Replaces the starting list, so id 0 appears once. The ranges below bring it to 96 + 224 + 96
    // + 11 = 427 glyphs. The first of them begins at 160, the no-break space, which
    // withNoBreakSpaces puts into the texts.
    full = ascii;
    // Latin-1, Latin Extended-A (German, French, Polish, Portuguese), Cyrillic (Russian), the typographic
    // quotes and dashes the translations use, and the infinity sign the game's texts name.
    for (int c = 160; c <= 0x17F; c++)
        full.push_back(c);
    for (int c = 0x400; c <= 0x45F; c++)
        full.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x221E})
        full.push_back(c);
    makeFont(ttf, full, output / "font" / "quellinia.fnt");
    makeFont(ttf, ascii, output / "font" / "quellin.fnt");
}

// ---------------------------------------------------------------------------------------------------------
// Language bundles

// Decodes UTF-8 into code points, refusing malformed text.
std::vector<int> codePoints(const std::string &text, const std::string &where) {
    std::vector<int> result;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length, and 0 stands for a byte that cannot
        // start a character. A sequence cut off by the end of the text is refused too, so the loop
        // below stays within it.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) throw Failure(where + ": not UTF-8");
        // The mask removes the length marker, and each following byte adds six bits. For the bytes
        // C3 A9, C3 & 1F gives 3, and 3 * 64 + 0x29 gives 0xE9.
        int code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; k++)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        result.push_back(code);
        i += static_cast<size_t>(length);
    }
    return result;
}

// A properties value: backslashes and leading blanks escaped, "\n" kept as the line break it stands for.
// Apostrophes stay as written: the bundle's formatter doubles them before the message format sees them, so
// they are plain characters in the game's texts.
std::string propertiesValue(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        // The two characters backslash and n pass through as they are, and i steps over the n.
        // This test must come before the one for a lone backslash, which would double it and turn
        // the line break into visible text.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\\n";
            i++;
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == ' ' && out.empty()) {
            out += "\\ ";
        } else {
            out += c;
        }
    }
    return out;
}

// The spaces a line must not break at become no-break spaces (U+00A0), so that translators type plain ones:
// in every language the space before a number, or before a value the game passes unless its values are words
// (a long name must still wrap), which would otherwise be pushed alone onto the next line ("Demons slain:" /
// "3"); in French also the space before ; : ! ? and », and after
// «, which French puts there and which must not start or end a line.
std::string withNoBreakSpaces(const std::string &text, const std::string &suffix, bool wordValues) {
    const bool french = suffix == "_fr";
    // Tells whether the text has the given bytes at position i. The bound is needed because
    // compare throws when the position lies past the end.
    auto at = [&](size_t i, std::string_view what) {
        return i <= text.size() && text.compare(i, what.size(), what) == 0;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != ' ') {
            out += text[i];
            continue;
        }
        // In "Slain: {0}" the blank before the brace is joined, unless the key's values are words.
        // A blank before a digit is joined in either case, and a doubled brace does not count as a
        // value.
        const bool beforeValue = (!wordValues && at(i + 1, "{") && !at(i + 1, "{{")) ||
                                 (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])));
        // The mark « takes two bytes in UTF-8, so it is looked for two bytes back, and i must be
        // at least 2 for that.
        const bool frenchMark = french && (at(i + 1, ";") || at(i + 1, ":") || at(i + 1, "!") || at(i + 1, "?") ||
                                           at(i + 1, "\u00BB") || (i >= 2 && at(i - 2, "\u00AB")));
        out += beforeValue || frenchMark ? "\u00A0" : " ";
    }
    return out;
}

// The texts of each language by key, the languages by their bundles' suffixes ("" for English).
using BundleTexts = std::map<std::string, std::map<std::string, std::string>>;

const std::vector<std::string> &bundleSuffixes() {
    static const std::vector<std::string> suffixes{"", "_de", "_fr", "_pl", "_pt_BR", "_pt_PT", "_ru"};
    return suffixes;
}

// Checks each language's texts against the list of keys and the font's glyphs, then writes its
// bundle in the order of the list. It returns the texts as the translators wrote them, without
// no-break spaces or escapes, for the titles made afterwards.
BundleTexts makeBundles(const fs::path &source, const fs::path &output, const NameList &names,
                        const std::set<int> &glyphs) {
    BundleTexts bundles;
    for (const std::string &suffix : bundleSuffixes()) {
        const fs::path path = source / "i18n" / ("bundle" + suffix + ".txt");
        std::map<std::string, std::string> texts;
        int number = 0;
        for (const std::string &line : splitLines(readFile(path))) {
            number++;
            const std::string where = path.filename().string() + ":" + std::to_string(number);
            if (line.empty() || line[0] == '#') continue;
            // Splits at the first " = ", so the text itself may contain another one. The blanks
            // are part of the separator, so further blanks at the start of the text belong to it
            // and are kept.
            size_t equals = line.find(" = ");
            if (equals == std::string::npos) throw Failure(where + ": expected KEY = text");
            std::string key = line.substr(0, equals);
            if (!texts.emplace(key, line.substr(equals + 3)).second) throw Failure(where + ": " + key + " twice");
        }
        std::ostringstream out;
        out << "# Made by the asset generator from assets-src/i18n/" << path.filename().string()
            << "; edit that file instead.\n";
        std::set<std::string> listed;
        for (const auto &[key, arguments] : names.keys) {
            listed.insert(key);
            auto found = texts.find(key);
            if (found == texts.end()) throw Failure(path.filename().string() + " has no text for " + key);
            const std::string &text = found->second;
            for (int code : codePoints(text, path.filename().string() + " " + key))
                if (code >= 32 && !glyphs.count(code))
                    throw Failure(path.filename().string() + " " + key + ": the font has no glyph " +
                                  std::to_string(code));
            // Every placeholder the text uses must be one the game passes.
            for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
                size_t close = text.find('}', at);
                if (close == std::string::npos) throw Failure(path.filename().string() + " " + key + ": open brace");
                std::string inside = text.substr(at + 1, close - at - 1);
                // The index is what stands before a comma, if there is one. "{1,number}" gives 1
                // and so needs a key listed with at least two arguments.
                int index = toInt(inside.substr(0, inside.find(',')), path.filename().string() + " " + key);
                if (index < 0 || index >= arguments)
                    throw Failure(path.filename().string() + " " + key + ": argument {" + inside + "} not passed");
            }
            out << key << "=" << propertiesValue(withNoBreakSpaces(text, suffix, names.wordKeys.count(key) > 0))
                << "\n";
        }
        // Catches the opposite mistake: a text whose key was removed from the list or misspelt.
        for (const auto &[key, text] : texts)
            if (!listed.count(key)) throw Failure(path.filename().string() + ": " + key + " is not in the list");
        writeFile(output / "i18n" / ("bundle" + suffix + ".properties"), out.str());
        bundles[suffix] = std::move(texts);
    }
    return bundles;
}

// ---------------------------------------------------------------------------------------------------------
// The game service's titles

std::string plistEscaped(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The titles the local game service shows, as a property list of "<kind>/<identifier>/<language>" keys: each
// achievement's from its ACH_<identifier>_NAME text in the bundles, each leaderboard's from gamecenter.txt,
// where every leaderboard needs a title in every language.
void makeGameCenterTitles(const fs::path &source, const fs::path &output, const BundleTexts &bundles) {
    std::map<std::string, std::string> titles;
    // Turns a bundle suffix into a language name: "" becomes "en" and "_pt_BR" becomes "pt_BR".
    auto languageOf = [](const std::string &suffix) { return suffix.empty() ? std::string("en") : suffix.substr(1); };
    for (const auto &[suffix, texts] : bundles)
        for (const auto &[key, text] : texts)
            if (key.rfind("ACH_", 0) == 0 && key.size() > 9 && key.compare(key.size() - 5, 5, "_NAME") == 0)
                titles["achievement/" + key.substr(0, key.size() - 5) + "/" + languageOf(suffix)] = text;
    const fs::path path = source / "gamecenter.txt";
    std::set<std::string> leaderboards;
    std::set<std::string> languages;
    for (const std::string &suffix : bundleSuffixes())
        languages.insert(languageOf(suffix));
    int number = 0;
    for (const std::string &line : splitLines(readFile(path))) {
        number++;
        const std::string where = "gamecenter.txt:" + std::to_string(number);
        if (line.empty() || line[0] == '#') continue;
        size_t equals = line.find(" = ");
        // Without a separator, substr takes the whole line, so the words can be split before the
        // test below reports the error.
        std::vector<std::string> named = words(line.substr(0, equals));
        if (equals == std::string::npos || named.size() != 2)
            throw Failure(where + ": expected IDENTIFIER language = title");
        if (!languages.count(named[1])) throw Failure(where + ": no such language " + named[1]);
        leaderboards.insert(named[0]);
        if (!titles.emplace("leaderboard/" + named[0] + "/" + named[1], line.substr(equals + 3)).second)
            throw Failure(where + ": " + named[0] + " " + named[1] + " twice");
    }
    // Runs after the whole file is read, since a leaderboard's languages may stand in any order.
    // One title is enough to make the other languages required.
    for (const std::string &leaderboard : leaderboards)
        for (const std::string &language : languages)
            if (!titles.count("leaderboard/" + leaderboard + "/" + language))
                throw Failure("gamecenter.txt has no " + language + " title for " + leaderboard);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // The map is sorted by key, so the order of the entries does not depend on the order of the
    // sources.
    for (const auto &[key, title] : titles)
        out << "\t<key>" << plistEscaped(key) << "</key>\n\t<string>" << plistEscaped(title) << "</string>\n";
    out << "</dict>\n</plist>\n";
    writeFile(output / "data" / "gamecenter.plist", out.str());
}

} // namespace

// Runs the steps in order and stops at the first error. Wrong usage returns 2 and a failed run
// returns 1. Files written before a failure stay in the output folder.
int main(int argc, char **argv) {
    if (argc != 4) {
        std::cerr << "usage: asset_generator <assets-src folder> <output folder> <font.otf>\n";
        return 2;
    }
    try {
        const fs::path source = argv[1], output = argv[2];
        const NameList names = readNames(source / "names.txt");
        makeAtlases(source, output, names);
        // Must come before the bundles, whose texts are checked against the font description
        // written here.
        makeFonts(argv[3], output);
        std::set<int> glyphs;
        // Reads the glyph ids back from the finished description. The prefix has eight characters,
        // and std::stoi stops at the blank after the number. The "chars count" line does not match
        // the prefix.
        for (const std::string &line : splitLines(readFile(output / "font" / "quellinia.fnt")))
            if (line.rfind("char id=", 0) == 0) glyphs.insert(std::stoi(line.substr(8)));
        // The bundles are made first, as the argument, and their texts then supply the achievement
        // titles.
        makeGameCenterTitles(source, output, makeBundles(source, output, names, glyphs));
        writeFile(output / "data" / "names.txt", readFile(source / "challenge-names.txt"));
        writeFile(output / "font" / "LICENSE-unifont.txt", readFile(source / "licences" / "unifont.txt"));
    } catch (const std::exception &e) {
        std::cerr << "asset_generator: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
