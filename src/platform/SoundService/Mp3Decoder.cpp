/*
 * Pulls 16-bit interleaved samples out of an MP3 file through an mpg123 handle. open() does the
 * checking and yields a decoder only once the output format is settled, so the other methods work
 * on an open handle with rate_ and channels_ set. The handle keeps the place in the file: read()
 * moves it on, seek() sets it, and readAll() calls read() until nothing more comes.
 */
#include "platform/SoundService/Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace platform {

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::string &path) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (handle == nullptr) return nullptr;
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder());
    // The decoder owns the handle from here, so each early return below frees it through the
    // destructor.
    decoder->handle_ = handle;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 || channels > 2)
        return nullptr;
    // Fixed from here on, whatever later frames say.
    mpg123_format_none(handle);
    if (mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return nullptr;
    decoder->rate_ = rate;
    decoder->channels_ = channels;
    return decoder;
}

Mp3Decoder::~Mp3Decoder() {
    if (handle_ == nullptr) return;
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

size_t Mp3Decoder::read(std::vector<int16_t> &out, size_t frames) {
    size_t start = out.size();
    // mpg123 writes straight into the vector, so room for the whole request is made first and the
    // unfilled part is cut off below. 4096 stereo frames take 8192 samples, or 16384 bytes.
    out.resize(start + frames * static_cast<size_t>(channels_));
    size_t done = 0;
    int result = mpg123_read(handle_, reinterpret_cast<unsigned char *>(out.data() + start),
                             frames * static_cast<size_t>(channels_) * sizeof(int16_t), &done);
    // A new format mid-file cannot happen (it was fixed), so anything else than data is the end.
    if (result != MPG123_OK && result != MPG123_DONE) done = 0;
    size_t got = done / (static_cast<size_t>(channels_) * sizeof(int16_t));
    out.resize(start + got * static_cast<size_t>(channels_));
    return got;
}

bool Mp3Decoder::seek(int64_t frame) {
    return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

std::vector<int16_t> Mp3Decoder::readAll() {
    std::vector<int16_t> all;
    while (read(all, 16384) > 0) {
    }
    return all;
}

} // namespace platform
