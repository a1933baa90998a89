// Feeds arbitrary text to the 3D particle effect reader (the object mapper over an effect document): it must
// either read the document, whose effect then writes itself again and runs a few steps, or refuse the file with
// an engine error.
#include <cstddef>
#include <cstdint>

#include "MemoryFile.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"
#include "vuz/graphics/g3d/particles/ResourceData.h"
#include "vuz/graphics/g3d/particles/emitters/Emitter.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Json.h"

// A lower count limit than the engine's keeps each run short while the file's counts still reach the check and
// the particle store as they were read.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    vuz::particles::Emitter::maxParticleCountLimit = 2048;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    auto file = vuz::make<vuz::fuzz::MemoryFile>("effects/effect.json", data, size);
    try {
        vuz::Json json;
        auto document = vuz::unbox<vuz::Ref<vuz::particles::ResourceData>>(
            json.fromJson(vuz::Class::of<vuz::particles::ResourceData>(), *file));
        if (document) {
            json.toJson(vuz::Value(document), vuz::Class::of<vuz::particles::ResourceData>());
            if (auto effect = std::dynamic_pointer_cast<vuz::particles::ParticleEffect>(document->resource)) {
                auto copy = effect->copy();
                copy->init();
                copy->start();
                for (int frame = 0; frame < 4; frame++)
                    copy->update(0.037f);
                copy->getBoundingBox();
                copy->end();
            }
        }
    } catch (const vuz::Exception &) {
        // Any engine error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign
        // exception) is a find.
    }
    return 0;
}
