/*
 * Sends left-button events to a system view's own window and saves its pixels as a picture. The
 * click functions first ask the view for the centre of the target and send nothing when it reports
 * none. The screenshot converts and counts the pixels in one pass.
 */
#include "support/ios/SystemViews.h"

#include <filesystem>

#include "platform/UIKit/SystemViewController.h"
#include "support/ios/DesktopEvents.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"

namespace vuz::test::systemview {

platform::SystemViewController *shown() {
    return platform::SystemViewController::shown();
}

namespace {

void clickAt(const platform::SystemViewController &view, int x, int y) {
    // Press and release go to the same point and the same window id, which together make one
    // click.
    desktop::mouseButton(true, x, y, view.windowId());
    desktop::mouseButton(false, x, y, view.windowId());
}

} // namespace

bool click(const platform::SystemViewController &view, const std::string &button) {
    int x = 0, y = 0;
    if (!view.buttonCentre(button, x, y)) return false;
    clickAt(view, x, y);
    return true;
}

bool clickField(const platform::SystemViewController &view, size_t field) {
    int x = 0, y = 0;
    if (!view.fieldCentre(field, x, y)) return false;
    clickAt(view, x, y);
    return true;
}

int screenshot(const platform::SystemViewController &view, const std::string &path) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = view.windowPixels(width, height);
    // Without pixels no file is written, and the result 0 looks the same as a picture with no dark
    // pixels.
    if (pixels.empty()) return 0;
    Pixmap image(width, height, Pixmap::Format::RGBA8888);
    // With blending off, drawPixel stores each value as given instead of mixing it with what is
    // there.
    image.setBlending(Pixmap::Blending::None);
    int dark = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint32_t argb = pixels[static_cast<size_t>(y) * width + x];
            // The mask drops alpha, so only the exact RGB value counts; blended edge pixels of
            // another shade do not.
            if ((argb & 0xFFFFFF) == 0x1C1C1E) dark++;
            // ARGB becomes RGBA with alpha forced opaque: 0xFF1C1C1E shifts to 0x1C1C1E00, then
            // becomes 0x1C1C1EFF.
            image.drawPixel(x, y, static_cast<int32_t>((argb << 8) | 0xFF));
        }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    PixmapIO::writePNG(make<FileHandle>(path), image);
    return dark;
}

} // namespace vuz::test::systemview
