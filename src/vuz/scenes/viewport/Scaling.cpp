/*
 * Computes the size a source takes for a target area, with one stateless rule object per policy.
 * Callers reach the rules through the Scaling references at the end, which are bound to constants
 * local to this file. The rules all write their result to one static vector, so it has to be
 * copied before the next apply. Rules that compute a scale divide by source sides, and some by the
 * target width, so those must not be zero.
 */
#include "vuz/scenes/viewport/Scaling.h"

#include <algorithm>

namespace vuz {

Vector2 &Scaling::temp() {
    static Vector2 result;
    return result;
}

namespace {

// Each rule is its own type; sw, sh are the source size and tw, th the target size.
class Fit : public Scaling {
public:
    Vector2 &apply(float sw, float sh, float tw, float th) const override {
        // Comparing height-to-width ratios finds the side that limits the scale: for 200x100 into
        // 300x300, 1 > 0.5, so the width decides, the scale is 1.5 and the result 300x150.
        float scale = th / tw > sh / sw ? tw / sw : th / sh;
        return temp().set(sw * scale, sh * scale);
    }
};

class Contain : public Scaling {
public:
    Vector2 &apply(float sw, float sh, float tw, float th) const override {
        float scale = th / tw > sh / sw ? tw / sw : th / sh;
        // The cap prevents enlarging: 100x50 into 300x300 would get scale 3 but stays 100x50.
        if (scale > 1) scale = 1;
        return temp().set(sw * scale, sh * scale);
    }
};

class Fill : public Scaling {
public:
    Vector2 &apply(float sw, float sh, float tw, float th) const override {
        // The comparison is the reverse of Fit's, so the larger scale wins: 200x100 into 300x300
        // takes 3 and gives 600x300, wider than the target.
        float scale = th / tw < sh / sw ? tw / sw : th / sh;
        return temp().set(sw * scale, sh * scale);
    }
};

class FillX : public Scaling {
public:
    Vector2 &apply(float sw, float sh, float tw, float) const override {
        // The target height plays no part, so the result can be taller than the target: 100x200
        // into 50x60 gives 50x100.
        float scale = tw / sw;
        return temp().set(sw * scale, sh * scale);
    }
};

class FillY : public Scaling {
public:
    Vector2 &apply(float sw, float sh, float, float th) const override {
        float scale = th / sh;
        return temp().set(sw * scale, sh * scale);
    }
};

class Stretch : public Scaling {
public:
    Vector2 &apply(float, float, float tw, float th) const override { return temp().set(tw, th); }
};

class StretchX : public Scaling {
public:
    // Mixes the target's width with the source's height, so the aspect ratio is not kept.
    Vector2 &apply(float, float sh, float tw, float) const override { return temp().set(tw, sh); }
};

class StretchY : public Scaling {
public:
    Vector2 &apply(float sw, float, float, float th) const override { return temp().set(sw, th); }
};

class None : public Scaling {
public:
    Vector2 &apply(float sw, float sh, float, float) const override { return temp().set(sw, sh); }
};

const Fit fitRule;
const Contain containRule;
const Fill fillRule;
const FillX fillXRule;
const FillY fillYRule;
const Stretch stretchRule;
const StretchX stretchXRule;
const StretchY stretchYRule;
const None noneRule;

} // namespace

// Binding by reference keeps the concrete type, so apply dispatches to the rule named here.
const Scaling &Scaling::fit = fitRule;
const Scaling &Scaling::contain = containRule;
const Scaling &Scaling::fill = fillRule;
const Scaling &Scaling::fillX = fillXRule;
const Scaling &Scaling::fillY = fillYRule;
const Scaling &Scaling::stretch = stretchRule;
const Scaling &Scaling::stretchX = stretchXRule;
const Scaling &Scaling::stretchY = stretchYRule;
const Scaling &Scaling::none = noneRule;

} // namespace vuz
