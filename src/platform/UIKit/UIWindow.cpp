#include "platform/UIKit/UIWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/UIViewController.h"

namespace platform {

UIWindow::UIWindow(CGRect frame) : UIView(frame) {}

UIWindow::~UIWindow() {
    // The views' drawing surfaces go before the window they draw on.
    root_.reset();
    if (native_ != nullptr) SDL_DestroyWindow(native_);
}

void UIWindow::makeKeyAndVisible() {
    visible_ = true;
    if (native_ != nullptr || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    double scale = contentScaleFactor();
    int width = static_cast<int>(std::lround(frame().size.width * scale));
    int height = static_cast<int>(std::lround(frame().size.height * scale));
    // Centred in the desktop's work area when it fits there, clear of its panels; else centred on the display.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable;
    bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    if (known && width <= usable.w && height <= usable.h) {
        x = usable.x + (usable.w - width) / 2;
        y = usable.y + (usable.h - height) / 2;
    }
    native_ = SDL_CreateWindow("Zerel", x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (native_ == nullptr) return;
    if (known && SimulatedDevice::fitsDesktop()) fitFrame(usable);
    // Below this the board or the HUD cannot show; a window opened smaller keeps its own size as the least.
    int leastWidth = static_cast<int>(std::lround(SimulatedDevice::MINIMUM_WIDTH * scale));
    int leastHeight = static_cast<int>(std::lround(SimulatedDevice::MINIMUM_HEIGHT * scale));
    width = static_cast<int>(std::lround(frame().size.width * scale));
    height = static_cast<int>(std::lround(frame().size.height * scale));
    SDL_SetWindowMinimumSize(native_, std::max(1, std::min(leastWidth, width)),
                             std::max(1, std::min(leastHeight, height)));
}

void UIWindow::fitFrame(const SDL_Rect &usable) {
    // A window manager adds its title bar and borders once it takes the window, which the shown window's first
    // events tell SDL; without one they stay none and the window stays as it is.
    int top = 0, left = 0, bottom = 0, right = 0;
    for (int waited = 0;; waited += 5) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(native_, &top, &left, &bottom, &right) != 0) return;
        if (top + left + bottom + right > 0) break;
        if (waited >= 150) return;
        SDL_Delay(5);
    }
    // The default device is fitted again to the area the frame leaves, so the whole frame shows.
    SimulatedDevice::fitDefault(usable.w - left - right, usable.h - top - bottom);
    const SimulatedDevice &device = SimulatedDevice::current();
    double scale = contentScaleFactor();
    int width = static_cast<int>(std::lround(device.width * scale));
    int height = static_cast<int>(std::lround(device.height * scale));
    if (device.width != frame().size.width || device.height != frame().size.height) {
        setFrame(CGRectMake(frame().origin.x, frame().origin.y, device.width, device.height));
        SDL_SetWindowSize(native_, width, height);
    }
    int framedWidth = width + left + right, framedHeight = height + top + bottom;
    if (framedWidth <= usable.w && framedHeight <= usable.h)
        SDL_SetWindowPosition(native_, usable.x + (usable.w - framedWidth) / 2 + left,
                              usable.y + (usable.h - framedHeight) / 2 + top);
}

uint32_t UIWindow::nativeWindowId() const {
    return native_ != nullptr ? SDL_GetWindowID(native_) : 0;
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    root_ = std::move(controller);
    needsAppear_ = needsLayout_ = root_ != nullptr;
}

void UIWindow::resize(CGSize points) {
    setFrame(CGRectMake(frame().origin.x, frame().origin.y, points.width, points.height));
    needsLayout_ = root_ != nullptr;
}

void UIWindow::layoutIfNeeded() {
    // Taken first: the controller's callbacks may ask for another pass.
    bool appear = std::exchange(needsAppear_, false);
    bool layout = std::exchange(needsLayout_, false);
    if (root_ == nullptr) return;
    std::shared_ptr<UIViewController> root = root_;
    if (appear) root->viewWillAppear(false);
    if (layout) {
        if (root->view() != nullptr) root->view()->setFrame(bounds());
        root->viewDidLayoutSubviews();
    }
    if (appear) root->viewDidAppear(false);
}

} // namespace platform
