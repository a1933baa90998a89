/*
 * Keeps the batch's state and turns calls into a list of named entries. Each entry copies the
 * transform and colour held at that moment, so the order of noting and changing state decides what
 * an entry shows.
 */
#include "support/gl/RecordingBatch.h"

#include <algorithm>

#include "vuz/utils/Exceptions.h"

namespace vuz::test {

std::vector<std::string> RecordingBatch::names() const {
    std::vector<std::string> result;
    for (const Call &call : calls)
        result.push_back(call.what);
    return result;
}

std::vector<RecordingBatch::Call> RecordingBatch::draws() const {
    std::vector<Call> result;
    for (const Call &call : calls)
        if (call.what == "draw") result.push_back(call);
    return result;
}

void RecordingBatch::begin() {
    // Throws before anything changes, so a refused call leaves no entry.
    if (drawing_) throw StateException("end must be called before begin.");
    drawing_ = true;
    note("begin");
}

void RecordingBatch::end() {
    if (!drawing_) throw StateException("begin must be called before end.");
    drawing_ = false;
    note("end");
}

void RecordingBatch::setProjectionMatrix(const Matrix4 &projection) {
    projection_.set(projection);
    note("projection");
}

void RecordingBatch::setTransformMatrix(const Matrix4 &transform) {
    // Like a real batch, what was drawn so far keeps the old transform.
    if (drawing_) note("flush");
    // The flush noted above carries the old matrix, while the entry below carries the new one.
    transform_.set(transform);
    note("transform");
}

void RecordingBatch::setBlendFunctionSeparate(int32_t srcFuncColor, int32_t dstFuncColor, int32_t srcFuncAlpha,
                                              int32_t dstFuncAlpha) {
    int32_t blend[4] = {srcFuncColor, dstFuncColor, srcFuncAlpha, dstFuncAlpha};
    // Like a real batch, a change applies only to what is drawn after it.
    if (drawing_ && !std::equal(blend, blend + 4, blend_)) note("flush");
    // The blend entry is noted even when nothing changed; only the flush depends on a difference.
    std::copy(blend, blend + 4, blend_);
    // The alpha pair is named only when it differs: 770 1 770 1 gives "blend 770 1", while 770 771
    // 1 771 gives "blend 770 771 1 771".
    std::string call = "blend " + std::to_string(srcFuncColor) + " " + std::to_string(dstFuncColor);
    if (srcFuncColor != srcFuncAlpha || dstFuncColor != dstFuncAlpha)
        call += " " + std::to_string(srcFuncAlpha) + " " + std::to_string(dstFuncAlpha);
    note(call);
}

} // namespace vuz::test
