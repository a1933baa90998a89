#pragma once
// Internal to the sound service: reads an MP3 file as 16-bit signed samples, interleaved, at the file's own
// rate and channel count.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace platform {

class Mp3Decoder {
public:
    // Null when the file cannot be opened or is not MP3.
    static std::unique_ptr<Mp3Decoder> open(const std::string &path);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;

    long rate() const { return rate_; }
    int channels() const { return channels_; }
    // Up to frames sample frames, appended to out; 0 at the end (or on a decoding error).
    size_t read(std::vector<int16_t> &out, size_t frames);
    // Moves to a sample frame from the start; false when it cannot.
    bool seek(int64_t frame);
    // The whole rest of the file.
    std::vector<int16_t> readAll();

private:
    Mp3Decoder() = default;
    mpg123_handle_struct *handle_ = nullptr;
    long rate_ = 0;
    int channels_ = 0;
};

} // namespace platform
