#pragma once
// The formats a GL view's drawable can be asked for.

namespace platform {

enum class GLKViewDrawableColorFormat { RGBA8888, RGB565, SRGBA8888 };
enum class GLKViewDrawableDepthFormat { None, Format16, Format24 };
enum class GLKViewDrawableStencilFormat { None, Format8 };
enum class GLKViewDrawableMultisample { None, Multisample4X };

} // namespace platform
