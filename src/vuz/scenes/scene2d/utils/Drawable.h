#pragma once
// Anything that fills a rectangle with the batch's current colour: backgrounds, frames, icons. Widgets ask it
// for the four inner margins they keep free for content and for a minimum size.

namespace vuz {

class Batch;

class Drawable {
public:
    virtual ~Drawable() = default;

    virtual void draw(Batch &batch, float x, float y, float width, float height) = 0;
    // Margins
    virtual float getLeftWidth() const = 0;
    virtual void setLeftWidth(float leftWidth) = 0;
    virtual float getRightWidth() const = 0;
    virtual void setRightWidth(float rightWidth) = 0;
    virtual float getTopHeight() const = 0;
    virtual void setTopHeight(float topHeight) = 0;
    virtual float getBottomHeight() const = 0;
    virtual void setBottomHeight(float bottomHeight) = 0;
    // A lower bound for the preferred size of what shows the drawable.
    virtual float getMinWidth() const = 0;
    virtual void setMinWidth(float minWidth) = 0;
    virtual float getMinHeight() const = 0;
    virtual void setMinHeight(float minHeight) = 0;
};

} // namespace vuz
