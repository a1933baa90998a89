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
    native_ = SDL_CreateWindow("Zerel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
