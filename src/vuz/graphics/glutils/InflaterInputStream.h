#pragma once
// Inflates a zlib or gzip stream read from another input stream (CIM images, ETC1 and ".zktx" files).

#include <vector>

#include "vuz/utils/InputStream.h"

struct z_stream_s;

namespace vuz {

class InflaterInputStream : public InputStream {
public:
    enum class Wrapper { Zlib, Gzip };

    InflaterInputStream(Ref<InputStream> source, Wrapper wrapper);
    ~InflaterInputStream() override;

    // IOException when the data is corrupt or the source ends before the compressed stream does.
    int32_t read(std::span<int8_t> buffer) override;
    using InputStream::read;
    // 1 until the compressed stream has ended, then 0: how many bytes remain is known only by inflating them,
    // but that some do is, which is what readers that go on while bytes are available ask.
    int32_t available() override { return finished_ ? 0 : 1; }
    // Ends inflation and closes the source.
    void close() override;

private:
    Ref<InputStream> source_;
    z_stream_s *stream_;
    std::vector<int8_t> input_;
    bool finished_ = false;
};

} // namespace vuz
