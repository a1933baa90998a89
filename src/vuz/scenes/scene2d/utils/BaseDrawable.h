#pragma once
// The common drawable: stores the borders, the minimum size and an optional name, and draws nothing.

#include <optional>
#include <string>

#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

class BaseDrawable : public Object, public virtual Drawable {
public:
    // Construction: all sizes 0; or a copy of any drawable's sizes (and of the name of a BaseDrawable).
    BaseDrawable() = default;
    explicit BaseDrawable(const Drawable &drawable);

    void draw(Batch &batch, float x, float y, float width, float height) override;

    float getLeftWidth() const override { return leftWidth_; }
    void setLeftWidth(float leftWidth) override { leftWidth_ = leftWidth; }
    float getRightWidth() const override { return rightWidth_; }
    void setRightWidth(float rightWidth) override { rightWidth_ = rightWidth; }
    float getTopHeight() const override { return topHeight_; }
    void setTopHeight(float topHeight) override { topHeight_ = topHeight; }
    float getBottomHeight() const override { return bottomHeight_; }
    void setBottomHeight(float bottomHeight) override { bottomHeight_ = bottomHeight; }
    // Through the virtual setters, in the order top, left, bottom, right.
    virtual void setPadding(float top, float left, float bottom, float right);
    float getMinWidth() const override { return minWidth_; }
    void setMinWidth(float minWidth) override { minWidth_ = minWidth; }
    float getMinHeight() const override { return minHeight_; }
    void setMinHeight(float minHeight) override { minHeight_ = minHeight; }
    virtual void setMinSize(float minWidth, float minHeight);
    virtual const std::optional<std::string> &getName() const { return name_; }
    virtual void setName(std::optional<std::string> name) { name_ = std::move(name); }

    // The name, or the simple type name without one.
    std::string toString() const override;

protected:
    // Gives a tinted copy the source's four borders.
    static void copyBorders(const Drawable &from, Drawable &to);

private:
    friend struct TypeDescription<BaseDrawable>;

    std::optional<std::string> name_;
    float leftWidth_ = 0, rightWidth_ = 0, topHeight_ = 0, bottomHeight_ = 0, minWidth_ = 0, minHeight_ = 0;
};

} // namespace vuz
