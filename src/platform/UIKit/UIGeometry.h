#pragma once
// The plain geometry records of the windowing stand-ins: rectangles and sizes in points, edge insets, screen
// edges and the orientation mask bits.

#include <cstdint>

namespace platform {

struct CGPoint {
    double x = 0, y = 0;
};

struct CGSize {
    double width = 0, height = 0;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
    bool operator==(const CGRect &other) const {
        return origin.x == other.origin.x && origin.y == other.origin.y && size.width == other.size.width &&
               size.height == other.size.height;
    }
};

inline CGRect CGRectMake(double x, double y, double width, double height) {
    return CGRect{{x, y}, {width, height}};
}

struct UIEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
};

// Screen edges, as bits.
enum UIRectEdge : uint32_t {
    UIRectEdgeNone = 0,
    UIRectEdgeTop = 1,
    UIRectEdgeLeft = 2,
    UIRectEdgeBottom = 4,
    UIRectEdgeRight = 8,
    UIRectEdgeAll = 15
};

// Interface orientations; a mask holds bit (1 << orientation) for each allowed one.
enum UIInterfaceOrientation : int64_t {
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4
};

enum class UIUserInterfaceIdiom { Phone, Pad };

} // namespace platform
