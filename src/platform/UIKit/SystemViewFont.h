#pragma once
// Internal to the system views: text in the desktop's DejaVu Sans (GNU Unifont for what it lacks), which covers
// Latin with its accents and Cyrillic, measured and drawn into 32-bit ARGB pixels.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SystemViewFont {
public:
    // A font of that pixel height; without the desktop's fonts it measures and draws nothing.
    SystemViewFont(bool bold, float pixelHeight);
    ~SystemViewFont();
    SystemViewFont(const SystemViewFont &) = delete;
    SystemViewFont &operator=(const SystemViewFont &) = delete;

    bool available() const;
    int ascent() const { return ascent_; }
    int lineHeight() const { return lineHeight_; }
    int width(const std::string &utf8) const;
    // Draws the text with its baseline at y, clipped to the pixels.
    void draw(std::vector<uint32_t> &pixels, int stride, int x, int y, const std::string &utf8, uint32_t rgb) const;

private:
    struct Face;
    struct Glyph;
    const Glyph &glyph(char32_t code) const;

    std::vector<std::unique_ptr<Face>> faces_;
    mutable std::map<char32_t, std::unique_ptr<Glyph>> cache_;
    int ascent_ = 0;
    int lineHeight_ = 0;
};

} // namespace platform
