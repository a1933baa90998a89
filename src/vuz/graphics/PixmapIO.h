#pragma once
// Writes pixmaps as PNG or as CIM, the engine's own fast-loading image format (a zlib stream of width, height,
// format code and the raw native pixels), and reads CIM files back.

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

struct z_stream_s;

namespace vuz {

class FileHandle;
class OutputStream;
class Pixmap;

class PixmapIO : public Object {
public:
    class CIM : public Object {
    public:
        static constexpr int32_t BUFFER_SIZE = 32000;
        // Errors become VuzRuntimeException "Couldn't write Pixmap to file '" + file + "'".
        static void write(const Ref<FileHandle> &file, Pixmap &pixmap);
        // Errors (an unknown format code, more pixel bytes than the image holds, a broken stream) become
        // VuzRuntimeException "Couldn't read Pixmap from file '" + file + "'".
        static Ref<Pixmap> read(const Ref<FileHandle> &file);
    };

    // A PNG encoder: RGBA only, Paeth filter on every row, one IDAT chunk. One writer may write many images.
    class PNG : public Object, public Disposable {
    public:
        // Collects one chunk (type and data) and its CRC-32.
        class ChunkBuffer {
        public:
            explicit ChunkBuffer(int32_t initialCapacity);
            void write(std::span<const uint8_t> bytes);
            void writeInt(int32_t value);
            // Writes the data length, the type and data, and the CRC-32 to the target, then starts afresh.
            void endChunk(OutputStream &target);

        private:
            std::vector<uint8_t> buffer_;
            uint32_t crc_;
        };

        static constexpr uint8_t SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
        static constexpr int32_t IHDR = 0x49484452;
        static constexpr int32_t IDAT = 0x49444154;
        static constexpr int32_t IEND = 0x49454E44;
        static constexpr uint8_t COLOR_ARGB = 6;
        static constexpr uint8_t COMPRESSION_DEFLATE = 0;
        static constexpr uint8_t FILTER_NONE = 0;
        static constexpr uint8_t INTERLACE_NONE = 0;
        static constexpr uint8_t PAETH = 4;

        PNG();
        explicit PNG(int32_t initialBufferSize);
        ~PNG() override;

        // Rows are written bottom-up while set (the default).
        void setFlipY(bool flipY) { flipY_ = flipY; }
        // A zlib level, -1 for its default.
        void setCompression(int level);
        void write(const Ref<FileHandle> &file, Pixmap &pixmap);
        void write(OutputStream &output, Pixmap &pixmap);
        // Ends the deflater; the writer is not usable afterwards.
        void dispose() override;

    private:
        void deflateRow(std::span<const uint8_t> bytes, int flush);

        ChunkBuffer buffer_;
        z_stream_s *deflater_;
        int level_ = -1;
        std::vector<uint8_t> lineOutBytes_;
        std::vector<uint8_t> curLineBytes_;
        std::vector<uint8_t> prevLineBytes_;
        bool flipY_ = true;
        int32_t lastLineLen_ = 0;
    };

    static void writeCIM(const Ref<FileHandle> &file, Pixmap &pixmap) { CIM::write(file, pixmap); }
    static Ref<Pixmap> readCIM(const Ref<FileHandle> &file) { return CIM::read(file); }
    // Errors become VuzRuntimeException "Error writing PNG: " + file.
    static void writePNG(const Ref<FileHandle> &file, Pixmap &pixmap, int compression, bool flipY);
    static void writePNG(const Ref<FileHandle> &file, Pixmap &pixmap) { writePNG(file, pixmap, -1, false); }
};

} // namespace vuz
