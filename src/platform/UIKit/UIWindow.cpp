#include "platform/UIKit/UIWindow.h"

#include <SDL.h>

#include <cmath>
#include <utility>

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
    int width = static_cast<int>(std::lround(frame().size.width * contentScaleFactor()));
    int height = static_cast<int>(std::lround(frame().size.height * contentScaleFactor()));
    // Centred in the desktop's work area when it fits there, clear of its panels; else centred on the display.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable;
    bool fits = SDL_GetDisplayUsableBounds(0, &usable) == 0 && width <= usable.w && height <= usable.h;
    if (fits) {
        x = usable.x + (usable.w - width) / 2;
        y = usable.y + (usable.h - height) / 2;
    }
    native_ = SDL_CreateWindow("Zerel", x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A window manager's frame must fit as well: a window whose title bar would push it past the work area
    // shrinks, keeping its shape; the size change lays the game out again.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (native_ != nullptr && fits && SDL_GetWindowBordersSize(native_, &top, &left, &bottom, &right) == 0 &&
        top + bottom > 0 && height + top + bottom > usable.h && usable.h > top + bottom) {
        int framedHeight = usable.h - top - bottom;
        int framedWidth = static_cast<int>(static_cast<long long>(width) * framedHeight / height);
        SDL_SetWindowSize(native_, framedWidth, framedHeight);
        SDL_SetWindowPosition(native_, usable.x + (usable.w - framedWidth) / 2, usable.y + top);
    }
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
