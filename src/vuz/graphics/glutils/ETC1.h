#pragma once
// ETC1 compressed textures over pixmaps: encoding RGB565 and RGB888 pixmaps to ETC1 blocks (with or without a
// PKM header), decoding them back, and ETC1 data read from and written to gzip files.

#include <cstdint>
#include <string>

#include "vuz/graphics/Pixmap.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ByteBuffer;
class FileHandle;

class ETC1 : public Object {
public:
    static constexpr int32_t PKM_HEADER_SIZE = 16;
    static constexpr int32_t ETC1_RGB8_OES = 0x8D64;

    // Compressed data in an unsafe native buffer: from byte 0, a PKM header and the blocks, or the blocks alone.
    class ETC1Data : public Object, public Disposable {
    public:
        int32_t width;
        int32_t height;
        Ref<ByteBuffer> compressedData;
        int32_t dataOffset;

        ETC1Data(int32_t width, int32_t height, Ref<ByteBuffer> compressedData, int32_t dataOffset);
        // Reads a gzip file of a big-endian length and that many bytes (PKM header and blocks); any failure,
        // a length that disagrees with the data or data too short for its header becomes VuzRuntimeException
        // "Couldn't load pkm file '" + file + "'".
        explicit ETC1Data(const Ref<FileHandle> &pkmFile);

        bool hasPKMHeader() const { return dataOffset == 16; }
        // VuzRuntimeException "Couldn't write PKM file to '" + file + "'" on failure.
        void write(const Ref<FileHandle> &file);
        void dispose() override;
        std::string toString() const override;

    private:
        void checkNPOT() const;
    };

    // 2 for RGB565, 3 for RGB888; VuzRuntimeException "Can only handle RGB565 or RGB888 images" otherwise.
    static int32_t getPixelSize(Pixmap::Format format);
    static Ref<ETC1Data> encodeImage(Pixmap &pixmap);
    static Ref<ETC1Data> encodeImagePKM(Pixmap &pixmap);
    // A new pixmap of the data's size; VuzRuntimeException when the data holds fewer blocks than that size needs.
    static Ref<Pixmap> decodeImage(const ETC1Data &etc1Data, Pixmap::Format format);

    // The codec on native buffers; offsets count bytes from each buffer's start, positions are ignored.
    static int32_t getCompressedDataSize(int32_t width, int32_t height);
    static void formatHeader(ByteBuffer &header, int32_t offset, int32_t width, int32_t height);
    static int32_t getWidthPKM(const ByteBuffer &header, int32_t offset);
    static int32_t getHeightPKM(const ByteBuffer &header, int32_t offset);
    static bool isValidPKM(const ByteBuffer &header, int32_t offset);
    // Index errors for ranges outside either buffer.
    static void decodeImage(const ByteBuffer &compressedData, int32_t offset, ByteBuffer &decodedData,
                            int32_t offsetDec, int32_t width, int32_t height, int32_t pixelSize);
    static Ref<ByteBuffer> encodeImage(const ByteBuffer &imageData, int32_t offset, int32_t width, int32_t height,
                                       int32_t pixelSize);
    static Ref<ByteBuffer> encodeImagePKM(const ByteBuffer &imageData, int32_t offset, int32_t width, int32_t height,
                                          int32_t pixelSize);
};

} // namespace vuz
