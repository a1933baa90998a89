#pragma once
// One attribute of a vertex layout: what it holds (a usage bit), how many components of which GL type, the
// shader input it feeds (its alias) and its byte offset, which the layout assigns.

#include <cstdint>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

class VertexAttribute : public Object {
public:
    int32_t usage;
    int32_t numComponents;
    bool normalized;
    int32_t type;
    int32_t offset = 0;
    std::string alias;
    int32_t unit;

    // Packed colours (usage 4) are normalized unsigned bytes, everything else floats.
    VertexAttribute(int32_t usage, int32_t numComponents, std::string alias, int32_t unit = 0);
    VertexAttribute(int32_t usage, int32_t numComponents, int32_t type, bool normalized, std::string alias,
                    int32_t unit = 0);

    // Factories of the engine's own attributes.
    static Ref<VertexAttribute> Position();
    static Ref<VertexAttribute> TexCoords(int32_t unit);
    static Ref<VertexAttribute> Normal();
    static Ref<VertexAttribute> ColorPacked();
    static Ref<VertexAttribute> ColorUnpacked();
    static Ref<VertexAttribute> Tangent();
    static Ref<VertexAttribute> Binormal();
    static Ref<VertexAttribute> BoneWeight(int32_t unit);

    // A new attribute with the same description and offset 0.
    Ref<VertexAttribute> copy() const;
    // Equal descriptions; offsets take no part.
    bool equals(const VertexAttribute *other) const;
    // (usage index << 8) | unit: unique per usage bit and unit below 256.
    int32_t getKey() const { return (usageIndex_ << 8) | (unit & 0xFF); }
    int32_t getSizeInBytes() const;

    bool equals(const Object *other) const override;
    int32_t hashCode() const override;

private:
    int32_t usageIndex_;
};

} // namespace vuz
