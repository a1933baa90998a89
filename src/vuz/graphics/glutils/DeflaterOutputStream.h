#pragma once
// Deflates into another output stream with the zlib or the gzip wrapper (CIM images, ETC1 files).

#include <vector>

#include "vuz/utils/OutputStream.h"

struct z_stream_s;

namespace vuz {

class DeflaterOutputStream : public OutputStream {
public:
    enum class Wrapper { Zlib, Gzip };

    // level: a zlib level, -1 for its default.
    DeflaterOutputStream(Ref<OutputStream> target, Wrapper wrapper, int level = -1);
    ~DeflaterOutputStream() override;

    void write(std::span<const int8_t> data) override;
    using OutputStream::write;
    // Writes the end of the compressed stream; later writes are refused.
    void finish();
    // Finishes and closes the target; its errors reach the caller.
    void close() override;

private:
    void deflateInto(int flush);

    Ref<OutputStream> target_;
    z_stream_s *stream_;
    std::vector<int8_t> output_;
    bool finished_ = false;
};

} // namespace vuz
