#pragma once
// The marker annotation of fields and methods that are kept only for old data (the JSON mapper may skip them).

namespace vuz {

struct Deprecated {};

} // namespace vuz
