#pragma once
// Easing curves: map an animation's progress (0 at the start, 1 at the end) to an eased progress. Shared
// curves are created once; the nested families build further ones, and game code derives its own.

#include <cstdint>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

class Interpolation : public Object {
public:
    virtual float apply(float a) const = 0;
    // apply(a) scaled onto start..end.
    virtual float apply(float start, float end, float a) const { return apply(a) * (end - start) + start; }

    class Pow;
    class PowIn;
    class PowOut;
    class Exp;
    class ExpIn;
    class ExpOut;
    class Elastic;
    class ElasticIn;
    class ElasticOut;
    class Swing;
    class SwingIn;
    class SwingOut;
    class BounceOut;
    class Bounce;
    class BounceIn;

    // The shared curves, created together on first use; fade, slowFast and fastSlow share an object with
    // smoother, pow2In and pow2Out.
    static const Ref<Interpolation> &linear();
    static const Ref<Interpolation> &smooth();
    static const Ref<Interpolation> &smooth2();
    static const Ref<Interpolation> &smoother();
    static const Ref<Interpolation> &fade();
    static const Ref<Interpolation> &pow2();
    static const Ref<Interpolation> &pow2In();
    static const Ref<Interpolation> &slowFast();
    static const Ref<Interpolation> &pow2Out();
    static const Ref<Interpolation> &fastSlow();
    static const Ref<Interpolation> &pow2InInverse();
    static const Ref<Interpolation> &pow2OutInverse();
    static const Ref<Interpolation> &pow3();
    static const Ref<Interpolation> &pow3In();
    static const Ref<Interpolation> &pow3Out();
    static const Ref<Interpolation> &pow3InInverse();
    static const Ref<Interpolation> &pow3OutInverse();
    static const Ref<Interpolation> &pow4();
    static const Ref<Interpolation> &pow4In();
    static const Ref<Interpolation> &pow4Out();
    static const Ref<Interpolation> &pow5();
    static const Ref<Interpolation> &pow5In();
    static const Ref<Interpolation> &pow5Out();
    static const Ref<Interpolation> &sine();
    static const Ref<Interpolation> &sineIn();
    static const Ref<Interpolation> &sineOut();
    static const Ref<Interpolation> &exp10();
    static const Ref<Interpolation> &exp10In();
    static const Ref<Interpolation> &exp10Out();
    static const Ref<Interpolation> &exp5();
    static const Ref<Interpolation> &exp5In();
    static const Ref<Interpolation> &exp5Out();
    static const Ref<Interpolation> &circle();
    static const Ref<Interpolation> &circleIn();
    static const Ref<Interpolation> &circleOut();
    static const Ref<Interpolation> &elastic();
    static const Ref<Interpolation> &elasticIn();
    static const Ref<Interpolation> &elasticOut();
    static const Ref<Interpolation> &swing();
    static const Ref<Interpolation> &swingIn();
    static const Ref<Interpolation> &swingOut();
    static const Ref<Interpolation> &bounce();
    static const Ref<Interpolation> &bounceIn();
    static const Ref<Interpolation> &bounceOut();
};

// In and out around the middle with an integer power.
class Interpolation::Pow : public Interpolation {
public:
    using Interpolation::apply;
    explicit Pow(int32_t power) : power(power) {}
    float apply(float a) const override;

protected:
    const int32_t power;
};

class Interpolation::PowIn : public Interpolation::Pow {
public:
    using Pow::apply;
    using Pow::Pow;
    float apply(float a) const override;
};

class Interpolation::PowOut : public Interpolation::Pow {
public:
    using Pow::apply;
    using Pow::Pow;
    float apply(float a) const override;
};

// An exponential curve rescaled so that it passes exactly through 0 and 1.
class Interpolation::Exp : public Interpolation {
public:
    using Interpolation::apply;
    Exp(float value, float power);
    float apply(float a) const override;

protected:
    const float value, power, min, scale;
};

class Interpolation::ExpIn : public Interpolation::Exp {
public:
    using Exp::apply;
    using Exp::Exp;
    float apply(float a) const override;
};

class Interpolation::ExpOut : public Interpolation::Exp {
public:
    using Exp::apply;
    using Exp::Exp;
    float apply(float a) const override;
};

// A decaying oscillation; an odd number of bounces swings the other way.
class Interpolation::Elastic : public Interpolation {
public:
    using Interpolation::apply;
    Elastic(float value, float power, int32_t bounces, float scale);
    float apply(float a) const override;

protected:
    // The decaying sine at t, before the family's own mirroring.
    float wave(float t) const;

    const float value, power, scale, bounces;
};

class Interpolation::ElasticIn : public Interpolation::Elastic {
public:
    using Elastic::apply;
    using Elastic::Elastic;
    float apply(float a) const override;
};

class Interpolation::ElasticOut : public Interpolation::Elastic {
public:
    using Elastic::apply;
    using Elastic::Elastic;
    float apply(float a) const override;
};

// Overshoots backwards before the start and forwards past the end.
class Interpolation::Swing : public Interpolation {
public:
    using Interpolation::apply;
    explicit Swing(float scale) : scale(scale + scale) {}
    float apply(float a) const override;

private:
    const float scale;
};

class Interpolation::SwingIn : public Interpolation {
public:
    using Interpolation::apply;
    explicit SwingIn(float scale) : scale(scale) {}
    float apply(float a) const override;

private:
    const float scale;
};

class Interpolation::SwingOut : public Interpolation {
public:
    using Interpolation::apply;
    explicit SwingOut(float scale) : scale(scale) {}
    float apply(float a) const override;

private:
    const float scale;
};

// A ball bouncing to rest: each interval's width and relative height.
class Interpolation::BounceOut : public Interpolation {
public:
    using Interpolation::apply;
    // Raises ArgumentException unless both lists have the same length.
    BounceOut(std::vector<float> widths, std::vector<float> heights);
    // 2 to 5 bounces, else ArgumentException.
    explicit BounceOut(int32_t bounces);
    float apply(float a) const override;

protected:
    const std::vector<float> widths, heights;
};

class Interpolation::Bounce : public Interpolation::BounceOut {
public:
    using BounceOut::apply;
    using BounceOut::BounceOut;
    float apply(float a) const override;

protected:
    float out(float a) const;
};

class Interpolation::BounceIn : public Interpolation::BounceOut {
public:
    using BounceOut::apply;
    using BounceOut::BounceOut;
    float apply(float a) const override;
};

} // namespace vuz
