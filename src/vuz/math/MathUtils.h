#pragma once
// Fast, bit-reproducible scalar math: table sine and cosine, polynomial arc functions, floor/ceil/round
// through fixed offsets, clamping and interpolation, plus the random functions over the one shared generator.

#include <cmath>
#include <bit>
#include <cstdint>

#include "vuz/utils/Numbers.h"

namespace vuz {

class RandomXS128;

class MathUtils {
public:
    MathUtils() = delete;

    static constexpr float nanoToSec = std::bit_cast<float>(0x3089705F);
    static constexpr float FLOAT_ROUNDING_ERROR = std::bit_cast<float>(0x358637BD);
    static constexpr float PI = std::bit_cast<float>(0x40490FDB);
    static constexpr float PI2 = std::bit_cast<float>(0x40C90FDB);
    static constexpr float HALF_PI = std::bit_cast<float>(0x3FC90FDB);
    static constexpr float E = std::bit_cast<float>(0x402DF854);
    static constexpr float radiansToDegrees = std::bit_cast<float>(0x42652EE0);
    static constexpr float radDeg = radiansToDegrees;
    static constexpr float degreesToRadians = std::bit_cast<float>(0x3C8EFA35);
    static constexpr float degRad = degreesToRadians;

    // The sine of 16384 equal steps of the full circle. The table is computed by the compiler, so it is
    // complete before any code runs: lookups need no construction guard and no lock.
    class Sin {
    public:
        static constexpr int32_t COUNT = 16384;
        static const float *table() { return values.entries; }

    private:
        struct Table {
            float entries[COUNT];
        };
        static const Table values;
        static constexpr Table build();
    };

    static float sin(float radians) { return Sin::table()[toInt(radians * radToIndex) & SIN_MASK]; }
    static float cos(float radians) { return Sin::table()[toInt((radians + HALF_PI) * radToIndex) & SIN_MASK]; }
    static float sinDeg(float degrees) { return Sin::table()[toInt(degrees * degToIndex) & SIN_MASK]; }
    static float cosDeg(float degrees) { return Sin::table()[toInt((degrees + 90.0f) * degToIndex) & SIN_MASK]; }

    // Angle of (x, y) in radians, -PI..PI.
    static float atan2(float y, float x);
    static float atan(float i);
    // The polynomial kernel of atan2, without the guard against infinite input.
    static float atanUnchecked(double i);
    static float asin(float a);
    static float acos(float a);

    // Exact for -16384 <= value; below that the inner conversion truncates toward zero, which callers may rely on.
    static int32_t floor(float value) {
        return wrapSub(toInt(static_cast<double>(value) + BIG_ENOUGH_FLOOR), BIG_ENOUGH_INT);
    }
    static int32_t ceil(float value) {
        return wrapSub(BIG_ENOUGH_INT, toInt(BIG_ENOUGH_FLOOR - static_cast<double>(value)));
    }
    static int32_t round(float value) {
        return wrapSub(toInt(static_cast<double>(value) + BIG_ENOUGH_ROUND), BIG_ENOUGH_INT);
    }
    static int32_t floorPositive(float value) { return toInt(value); }
    static int32_t ceilPositive(float value) { return toInt(static_cast<double>(value) + CEIL); }
    static int32_t roundPositive(float value) { return toInt(value + 0.5f); }
    // floor(value + 0.5) with the addition in single precision: halves go up, NaN gives 0, out of range the
    // nearest limit. Drawing rounds positions and texel sizes this way.
    static int32_t roundHalfUp(float value) { return toInt(std::floor(value + 0.5f)); }

    // A NaN value passes through and a NaN bound never clamps.
    static int16_t clamp(int16_t value, int16_t min, int16_t max) { return clampOf(value, min, max); }
    static int32_t clamp(int32_t value, int32_t min, int32_t max) { return clampOf(value, min, max); }
    static int64_t clamp(int64_t value, int64_t min, int64_t max) { return clampOf(value, min, max); }
    static float clamp(float value, float min, float max) { return clampOf(value, min, max); }
    static double clamp(double value, double min, double max) { return clampOf(value, min, max); }

    static float lerp(float fromValue, float toValue, float progress) {
        return fromValue + (toValue - fromValue) * progress;
    }
    static float norm(float rangeStart, float rangeEnd, float value) {
        return (value - rangeStart) / (rangeEnd - rangeStart);
    }
    static float map(float inRangeStart, float inRangeEnd, float outRangeStart, float outRangeEnd, float value) {
        return ((outRangeEnd - outRangeStart) * (value - inRangeStart)) / (inRangeEnd - inRangeStart) + outRangeStart;
    }
    // Interpolates the shorter way round the circle.
    static float lerpAngle(float fromRadians, float toRadians, float progress);
    static float lerpAngleDeg(float fromDegrees, float toDegrees, float progress);

    static int32_t nextPowerOfTwo(int32_t value);
    static bool isPowerOfTwo(int32_t value) { return value != 0 && (value & wrapSub(value, 1)) == 0; }

    static bool isZero(float value);
    static bool isZero(float value, float tolerance);
    static bool isEqual(float a, float b);
    static bool isEqual(float a, float b, float tolerance);

    static float log(float a, float value);
    static float log2(float value);

    // The one process-wide seeded generator; every random function below draws from it.
    static RandomXS128 &random_();
    // Reseeds the shared generator from unpredictable bits, as when the process starts (for tests).
    static void resetRandom();

    // 0..range inclusive.
    static int32_t random(int32_t range);
    // start..end inclusive.
    static int32_t random(int32_t start, int32_t end);
    static int64_t random(int64_t range);
    static int64_t random(int64_t start, int64_t end);
    static bool randomBoolean();
    static bool randomBoolean(float chance);
    // 0 inclusive .. 1 exclusive.
    static float random();
    static float random(float range);
    static float random(float start, float end);
    static int32_t randomSign();
    static float randomTriangular();
    static float randomTriangular(float max);
    static float randomTriangular(float min, float max);
    static float randomTriangular(float min, float max, float mode);

private:
    static constexpr int32_t SIN_BITS = 14;
    static constexpr int32_t SIN_MASK = ~(-1 << SIN_BITS);
    static constexpr int32_t SIN_COUNT = SIN_MASK + 1;
    static constexpr float radFull = PI2;
    static constexpr float degFull = 360.0f;
    static constexpr float radToIndex = std::bit_cast<float>(0x4522F983);
    static constexpr float degToIndex = std::bit_cast<float>(0x42360B61);
    static constexpr int32_t BIG_ENOUGH_INT = 16384;
    static constexpr double BIG_ENOUGH_FLOOR = 16384.0;
    static constexpr double CEIL = std::bit_cast<double>(0x3FEFFFFFCA501ACBULL);
    static constexpr double BIG_ENOUGH_ROUND = 16384.5;

    template <class T> static T clampOf(T value, T min, T max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
};

} // namespace vuz
