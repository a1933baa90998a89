// Feeds arbitrary text to the 3D particle effect reader (the object mapper over an effect document): it must
// either read the document, whose effect then writes itself again, or refuse the file with an engine error.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"
#include "vuz/graphics/g3d/particles/ResourceData.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    auto file = vuz::make<vuz::fuzz::MemoryFile>("effects/effect.json", data, size);
    try {
        vuz::Json json;
        auto document = vuz::unbox<vuz::Ref<vuz::particles::ResourceData>>(
            json.fromJson(vuz::Class::of<vuz::particles::ResourceData>(), *file));
        if (document) {
            json.toJson(vuz::Value(document), vuz::Class::of<vuz::particles::ResourceData>());
            if (auto effect = std::dynamic_pointer_cast<vuz::particles::ParticleEffect>(document->resource))
                effect->copy();
        }
    } catch (const vuz::Exception &) {
        // Any engine error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign
        // exception) is a find.
    }
    return 0;
}
