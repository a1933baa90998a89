#pragma once
// A table with a title bar drawn in its top padding. The user drags it by the title bar and, when it is
// resizable, resizes it by its left, right and bottom edges; a modal window takes every touch, key and scroll
// that reaches it, and touches that miss its content too. Each frame it keeps itself inside the stage and may
// dim the whole stage behind it.

#include <optional>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {

class BitmapFont;
class Drawable;
class Skin;

class Window : public Table {
public:
    // The edge bit of the title bar; the resize bits are the alignment bits left, right and bottom.
    static constexpr int MOVE = 1 << 5;

    class WindowStyle : public Object {
    public:
        WindowStyle() = default;
        // Copies the colour.
        WindowStyle(Ref<BitmapFont> titleFont, const Color &titleFontColor, Ref<Drawable> background)
            : background(std::move(background)), titleFont(std::move(titleFont)), titleFontColor(titleFontColor) {}
        // Shares the drawables and the font, copies the colour.
        explicit WindowStyle(const WindowStyle &style)
            : Object(), background(style.background), titleFont(style.titleFont), titleFontColor(style.titleFontColor),
              stageBackground(style.stageBackground) {}

        Ref<Drawable> background;
        Ref<BitmapFont> titleFont;
        std::optional<Color> titleFontColor = Color(1, 1, 1, 1);
        // Drawn over the whole stage behind the window.
        Ref<Drawable> stageBackground;
    };

    // Construction: "title cannot be null."; the skin's style named "default" or given (and the skin set).
    // Movable, kept within the stage, clipped, 150 x 150; the title label is made by newLabel once the object
    // is complete.
    Window(const std::optional<std::string> &title, const Ref<WindowStyle> &style);
    Window(const std::optional<std::string> &title, const Ref<Skin> &skin, const std::string &styleName = "default");

    // The title label's factory.
    virtual Ref<Label> newLabel(std::string_view text, const Ref<Label::LabelStyle> &style);
    // "style cannot be null."; the background and the title's font follow.
    virtual void setStyle(const Ref<WindowStyle> &style);
    virtual const Ref<WindowStyle> &getStyle() const { return style_; }
    // Moves the window back inside what the stage's camera shows.
    virtual void keepWithinStage();
    virtual void drawStageBackground(Batch &batch, float parentAlpha, float x, float y, float width, float height);
    virtual bool isMovable() const { return isMovable_; }
    virtual void setMovable(bool isMovable) { isMovable_ = isMovable; }
    virtual bool isModal() const { return isModal_; }
    virtual void setModal(bool isModal) { isModal_ = isModal; }
    virtual void setKeepWithinStage(bool keepWithinStage) { keepWithinStage_ = keepWithinStage; }
    virtual bool isResizable() const { return isResizable_; }
    virtual void setResizable(bool isResizable) { isResizable_ = isResizable; }
    // The width of the resize zone around the edges, in units.
    virtual void setResizeBorder(int resizeBorder) { resizeBorder_ = resizeBorder; }
    // A move or resize is under way.
    virtual bool isDragging() const { return dragging_; }
    virtual const Ref<Table> &getTitleTable() const { return titleTable_; }
    virtual const Ref<Label> &getTitleLabel() const { return titleLabel_; }
    // The edge bits under the last touch down or pointer move.
    int getEdge() const { return edge_; }

    // Table overrides
    // Takes the keyboard focus when the stage has none, keeps within the stage, dims the stage, then draws.
    void draw(Batch &batch, float parentAlpha) override;
    // A modal window answers for the points its content misses; the title bar drags even over cell content.
    Actor *hit(float x, float y, bool touchable) override;
    // Wide enough for the title too.
    float getPrefWidth() override;
    // The background, then the title bar, before the table clips its children.
    void drawBackground(Batch &batch, float parentAlpha, float x, float y) override;

protected:
    void constructed() override;

private:
    class TitleTable;
    class MoveListener;

    void updateEdge(float x, float y);

    Ref<WindowStyle> style_;
    bool isMovable_ = true;
    bool isModal_ = false;
    bool isResizable_ = false;
    int32_t resizeBorder_ = 8;
    bool keepWithinStage_ = true;
    Ref<Label> titleLabel_;
    Ref<Table> titleTable_;
    bool drawTitleTable_ = false;
    int32_t edge_ = 0;
    bool dragging_ = false;
    // The title until the label is made.
    std::string title_;
};

} // namespace vuz
