/*
 * Runs a titled, draggable table. Construction adds the title table and two listeners, and
 * constructed() puts the label into it once virtual calls reach subclasses. For input,
 * updateEdge() turns a pointer position into edge bits, which a touch down freezes into a drag and
 * touchDragged() applies to the bounds. For drawing, draw() first moves the window back within the
 * stage and paints the stage background, then the table's drawing comes back through
 * drawBackground(), which places and draws the title bar.
 */
#include "vuz/scenes/scene2d/ui/Window.h"

#include <algorithm>
#include <cmath>

#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/InputListener.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"

VUZ_TYPE(vuz::Window::WindowStyle) {
    using T = vuz::Window::WindowStyle;
    type.nested()
        .constructor()
        .field("background", &T::background)
        .field("titleFont", &T::titleFont)
        .field("titleFontColor", &T::titleFontColor)
        .field("stageBackground", &T::stageBackground);
}

VUZ_TYPE(vuz::Window) {
    type.base<vuz::Table>().method("getStyle", &vuz::Window::getStyle).method("setStyle", &vuz::Window::setStyle);
}

namespace vuz {

namespace {

// These bits serve both as flags in edge_ and as alignments for getX(), getY() and setPosition(),
// so they must keep the alignment values. MOVE is 32 and overlaps none of them.
constexpr int32_t BOTTOM = 4, LEFT = 8, RIGHT = 16, TOP = 2;

// Nearest whole number, halves up.
float rounded(float value) {
    return std::floor(value + 0.5f);
}

// Scratch vectors shared by all windows. draw() holds both results at the same time, so position
// and size need one each.
Vector2 &tmpPosition() {
    static Vector2 position;
    return position;
}

Vector2 &tmpSize() {
    static Vector2 size;
    return size;
}

// How far the left or bottom edge moves: as dragged, but never below the minimum size nor, when clamped,
// past the stage's origin.
float nearEdgeMove(float amount, float size, float minSize, float position, bool clampPosition) {
    // With size 150 and minimum 100, a move of 80 would leave 70, so it becomes 50. With position
    // 10, a clamped move of -30 becomes -10, which puts the edge at 0.
    if (size - amount < minSize) amount = size - minSize;
    if (clampPosition && position + amount < 0) amount = -position;
    return amount;
}

// Called from the initializer list, so a missing title throws before the optional is read.
const std::string &checkedTitle(const std::optional<std::string> &title) {
    if (!title) throw ArgumentException("title cannot be null.");
    return *title;
}

// Brings the window to the front of its parent on every touch down, taking nothing.
class ToFrontListener : public InputListener {
public:
    explicit ToFrontListener(Window &window) : window_(window) {}
    bool touchDown(InputEvent &, float, float, int, int) override {
        window_.toFront();
        return false;
    }

private:
    Window &window_;
};

} // namespace

// The title bar's table: drawn only by the window's background pass, never with the children.
class Window::TitleTable : public Table {
public:
    explicit TitleTable(Window &window) : window_(window) {}
    void draw(Batch &batch, float parentAlpha) override {
        if (window_.drawTitleTable_) Table::draw(batch, parentAlpha);
    }

private:
    Window &window_;
};

// Moves the window by its title bar and resizes it by its edges; a modal window keeps every input it hears.
class Window::MoveListener : public InputListener {
public:
    explicit MoveListener(Window &window) : window_(window) {}

    bool touchDown(InputEvent &, float x, float y, int, int button) override {
        Window &window = window_;
        // Another button leaves the edge bits as the last press or pointer move set them, and
        // those bits still decide the result below.
        if (button == 0) {
            window.updateEdge(x, y);
            window.dragging_ = window.edge_ != 0;
            startX_ = x;
            startY_ = y;
            lastX_ = x - window.getWidth();
            lastY_ = y - window.getHeight();
        }
        return window.edge_ != 0 || window.isModal_;
    }

    void touchUp(InputEvent &, float, float, int, int) override { window_.dragging_ = false; }

    void touchDragged(InputEvent &, float x, float y, int) override {
        Window &window = window_;
        if (!window.dragging_) return;
        float width = window.getWidth(), height = window.getHeight();
        float windowX = window.getX(), windowY = window.getY();
        float minWidth = window.getMinWidth(), minHeight = window.getMinHeight();
        Stage *stage = window.getStage();
        // Only a child of the stage's root has a position that can be compared directly with 0 and
        // the stage's width.
        bool clampPosition = window.keepWithinStage_ && stage && window.getParent() == &stage->getRoot();
        int32_t edge = window.edge_;
        // The start point travels with the window, so the grabbed point stays under the finger.
        if (edge & MOVE) {
            windowX += x - startX_;
            windowY += y - startY_;
        }
        // The opposite edge stays put because position and size change by the same amount: a move
        // of -20 takes x 100 and width 150 to x 80 and width 170, with the right edge still at
        // 250.
        if (edge & LEFT) {
            float amountX = nearEdgeMove(x - startX_, width, minWidth, windowX, clampPosition);
            width -= amountX;
            windowX += amountX;
        }
        if (edge & BOTTOM) {
            float amountY = nearEdgeMove(y - startY_, height, minHeight, windowY, clampPosition);
            height -= amountY;
            windowY += amountY;
        }
        if (edge & RIGHT) {
            // Pressed at x 145 in a window 150 wide, lastX_ is -5; dragged to 165, the growth is
            // 165 + 5 - 150 = 20, so the edge keeps its distance from the pointer.
            float amountX = x - lastX_ - width;
            if (width + amountX < minWidth) amountX = minWidth - width;
            // clampPosition is set only when there is a stage, so the pointer is not null here.
            if (clampPosition && windowX + width + amountX > stage->getWidth())
                amountX = stage->getWidth() - windowX - width;
            width += amountX;
        }
        window.setBounds(rounded(windowX), rounded(windowY), rounded(width), rounded(height));
    }

    bool mouseMoved(InputEvent &, float x, float y) override {
        window_.updateEdge(x, y);
        return window_.isModal_;
    }
    bool scrolled(InputEvent &, float, float, float, float) override { return window_.isModal_; }
    bool keyDown(InputEvent &, int) override { return window_.isModal_; }
    bool keyUp(InputEvent &, int) override { return window_.isModal_; }
    bool keyTyped(InputEvent &, char16_t) override { return window_.isModal_; }

private:
    Window &window_;
    float startX_ = 0, startY_ = 0;
    // The far corner's offset from the touch down, for the right edge.
    float lastX_ = 0, lastY_ = 0;
};

// --- Construction ---

Window::Window(const std::optional<std::string> &title, const Ref<WindowStyle> &style) : title_(checkedTitle(title)) {
    setTouchable(Touchable::enabled);
    setClip(true);
    titleTable_ = make<TitleTable>(*this);
    addActor(titleTable_);
    // The label does not exist yet, so setStyle() skips it; constructed() later builds it from the
    // style stored here.
    setStyle(style);
    setWidth(150);
    setHeight(150);
    // As a capture listener it hears the touch before the children's own listeners do, so a press
    // on a button inside also raises the window.
    addCaptureListener(make<ToFrontListener>(*this));
    addListener(make<MoveListener>(*this));
}

Window::Window(const std::optional<std::string> &title, const Ref<Skin> &skin, const std::string &styleName)
    : Window(title, skin->get<WindowStyle>(styleName)) {
    setSkin(skin);
}

// newLabel() is virtual, and a call from the constructor would not reach a subclass's override, so
// the label waits until the object is complete.
void Window::constructed() {
    Table::constructed();
    titleLabel_ = newLabel(title_, make<Label::LabelStyle>(style_->titleFont, style_->titleFontColor));
    title_.clear();
    titleLabel_->setEllipsis(true);
    // A minimum of 0 lets the cell become narrower than the text, which the ellipsis then
    // shortens.
    titleTable_->add(titleLabel_).expandX().fillX().minWidth(0);
}

Ref<Label> Window::newLabel(std::string_view text, const Ref<Label::LabelStyle> &style) {
    return make<Label>(text, style);
}

// --- Settings ---

void Window::setStyle(const Ref<WindowStyle> &style) {
    // Checked before anything is stored, so a refused style leaves the current one in place.
    if (!style) throw ArgumentException("style cannot be null.");
    style_ = style;
    setBackground(style->background);
    if (titleLabel_) titleLabel_->setStyle(make<Label::LabelStyle>(style->titleFont, style->titleFontColor));
    invalidateHierarchy();
}

void Window::keepWithinStage() {
    if (!keepWithinStage_) return;
    Stage *stage = getStage();
    if (!stage) return;
    float stageWidth = stage->getWidth(), stageHeight = stage->getHeight();
    Camera &camera = stage->getCamera();
    if (auto *orthographic = dynamic_cast<OrthographicCamera *>(&camera)) {
        float halfWidth = stageWidth / 2 / orthographic->zoom;
        float halfHeight = stageHeight / 2 / orthographic->zoom;
        float cx = camera.position.x, cy = camera.position.y;
        // The order decides where an oversized window ends. With a stage 800 wide, zoom 1 and the
        // camera at x 400, a window 900 wide at x 0 is first moved to -100 by its right edge, then
        // back to 0 by its left. Likewise the bottom edge wins over the top.
        if (getX(RIGHT) - cx > halfWidth) setPosition(cx + halfWidth, getY(RIGHT), RIGHT);
        if (getX(LEFT) - cx < -halfWidth) setPosition(cx - halfWidth, getY(LEFT), LEFT);
        if (getY(TOP) - cy > halfHeight) setPosition(getX(TOP), cy + halfHeight, TOP);
        if (getY(BOTTOM) - cy < -halfHeight) setPosition(getX(BOTTOM), cy - halfHeight, BOTTOM);
    } else if (getParent() == &stage->getRoot()) {
        // Here the right and top checks come last, so a window larger than the stage ends against
        // those edges.
        if (getX() < 0) setX(0);
        if (getRight() > stageWidth) setX(stageWidth - getWidth());
        if (getY() < 0) setY(0);
        if (getTop() > stageHeight) setY(stageHeight - getHeight());
    }
}

void Window::updateEdge(float x, float y) {
    // Whole units, as the border is an integer.
    float border = static_cast<float>(resizeBorder_ / 2);
    float width = getWidth(), height = getHeight();
    float padTop = getPadTop(), padBottom = getPadBottom();
    float left = getPadLeft(), right = width - getPadRight(), bottom = padBottom;
    edge_ = 0;
    // The zones lie around the padded area, not the outer bounds. With side paddings of 10, width
    // 150 and a half border of 4, x from 6 to below 14 catches the left edge and x above 136 up to
    // 144 the right.
    if (isResizable_ && x >= left - border && x <= right + border && y >= bottom - border) {
        auto test = [&] {
            if (x < left + border) edge_ |= LEFT;
            if (x > right - border) edge_ |= RIGHT;
            if (y < bottom + border) edge_ |= BOTTOM;
        };
        test();
        // Once one edge is caught, a corner is easier to catch.
        if (edge_ != 0) {
            // The lambda sees the wider border, and the second run only adds bits. With no bottom
            // padding, a point that caught the right edge at y 20 misses the bottom at 4 but
            // catches it at 29.
            border += 25;
            test();
        }
    }
    // A caught resize edge wins over moving. The title bar is the top padding: with height 150 and
    // padding 20, y from 130 to 150.
    if (isMovable_ && edge_ == 0 && y <= height && y >= height - padTop && x >= left && x <= right) edge_ = MOVE;
}

// --- Drawing and hit testing ---

void Window::draw(Batch &batch, float parentAlpha) {
    if (Stage *stage = getStage()) {
        if (!stage->getKeyboardFocus()) stage->setKeyboardFocus(this);
        // Done before the stage background, whose corners are worked out from the window's
        // position.
        keepWithinStage();
        if (style_->stageBackground) {
            // Adding the position turns local coordinates into the parent's, in which the window
            // is drawn. For an unscaled window at 100, 50 under the root, the stage's origin is
            // -100, -50 locally and 0, 0 after the addition.
            Vector2 &p = stageToLocalCoordinates(tmpPosition().set(0, 0));
            Vector2 &q = stageToLocalCoordinates(tmpSize().set(stage->getWidth(), stage->getHeight()));
            drawStageBackground(batch, parentAlpha, getX() + p.x, getY() + p.y, getX() + q.x, getY() + q.y);
        }
    }
    Table::draw(batch, parentAlpha);
}

void Window::drawStageBackground(Batch &batch, float parentAlpha, float x, float y, float width, float height) {
    const Color &color = getColor();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    style_->stageBackground->draw(batch, x, y, width, height);
}

void Window::drawBackground(Batch &batch, float parentAlpha, float x, float y) {
    Table::drawBackground(batch, parentAlpha, x, y);
    titleTable_->getColor().a = getColor().a;
    float padTop = getPadTop(), padLeft = getPadLeft();
    // Refitted on each draw, so it follows changes of size and padding: width 150, side paddings
    // of 10 and a top padding of 20 give a bar of 130 x 20 along the top.
    titleTable_->setSize(getWidth() - padLeft - getPadRight(), padTop);
    titleTable_->setPosition(x + padLeft, y + getHeight() - padTop);
    // Raised for this one call only; the title table is also a child, and would otherwise be drawn
    // again with the others.
    drawTitleTable_ = true;
    titleTable_->draw(batch, parentAlpha);
    drawTitleTable_ = false;
}

Actor *Window::hit(float x, float y, bool touchable) {
    if (!isVisible()) return nullptr;
    Actor *hit = Table::hit(x, y, touchable);
    // This covers points outside the bounds too, which keeps input from actors behind a modal
    // window.
    if (!hit && isModal_ && (!touchable || getTouchable() == Touchable::enabled)) return this;
    if (!hit || hit == this) return hit;
    float height = getHeight();
    if (y <= height && y >= height - getPadTop() && x >= 0 && x <= getWidth()) {
        // The title bar drags even over content that a cell put there.
        Actor *current = hit;
        // The hit is a descendant other than the window itself, so the climb ends at a direct
        // child.
        while (current->getParent() != this)
            current = current->getParent();
        // Only content held by a cell gives way to dragging; actors inside the title table have no
        // cell here and keep their hit.
        if (getCell(current)) return this;
    }
    return hit;
}

float Window::getPrefWidth() {
    // A table that prefers 120 under a title that prefers 130, with side paddings of 10, gives
    // 150.
    return std::max(Table::getPrefWidth(), titleTable_->getPrefWidth() + getPadLeft() + getPadRight());
}

} // namespace vuz
