#pragma once
// A number as property lists hold it, remembering the kind it was made from, with the conversions between
// kinds that the platform's number object makes.

#include <cstdint>
#include <string>

namespace platform {

class NSNumber {
public:
    enum class Kind { Bool, Int, LongLong, Float, Double };

    static NSNumber numberWithBool(bool value) { return NSNumber(Kind::Bool, value ? 1 : 0, 0); }
    static NSNumber numberWithInt(int32_t value) { return NSNumber(Kind::Int, value, 0); }
    static NSNumber numberWithLongLong(int64_t value) { return NSNumber(Kind::LongLong, value, 0); }
    static NSNumber numberWithFloat(float value) { return NSNumber(Kind::Float, 0, value); }
    static NSNumber numberWithDouble(double value) { return NSNumber(Kind::Double, 0, value); }

    Kind kind() const { return kind_; }
    bool isReal() const { return kind_ == Kind::Float || kind_ == Kind::Double; }
    // Not 0.
    bool boolValue() const;
    // Reals are truncated toward zero (saturating, not-a-number as 0); wide integers keep their low bits.
    int32_t intValue() const;
    int64_t longLongValue() const;
    float floatValue() const;
    double doubleValue() const;
    // "1" or "0" for booleans, decimal integers, reals with 7 (float) or 16 (double) significant digits.
    std::string description() const;

private:
    NSNumber(Kind kind, int64_t integer, double real) : kind_(kind), integer_(integer), real_(real) {}
    Kind kind_;
    int64_t integer_;
    double real_;
};

} // namespace platform
