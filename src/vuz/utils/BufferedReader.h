#pragma once
// Reads another reader in large blocks so that reading unit by unit stays cheap, and can return to a marked
// position. Closing it closes the reader it reads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vuz/utils/Reader.h"

namespace vuz {

class BufferedReader : public Reader {
public:
    static constexpr int32_t DEFAULT_SIZE = 8192;

    // A size below 1 raises an argument error. Reads a reader that the caller keeps alive.
    explicit BufferedReader(Reader &input, int32_t size = DEFAULT_SIZE);
    // Reads a reader that this one keeps alive.
    explicit BufferedReader(Ref<Reader> input, int32_t size = DEFAULT_SIZE);

    int32_t read(std::span<char16_t> buffer) override;
    // One code unit, or -1 at the end.
    int32_t read() {
        if (start_ == end_ && !fill()) return -1;
        return units_[start_++];
    }
    // The next line without its end ("\n", "\r" or "\r\n"), or none at the end of the input. A line longer
    // than the longest allowed raises IOException "Line longer than <n> characters" once that much is read.
    std::optional<std::u16string> readLine();
    // The longest line readLine() gives; no limit unless set. A size below 0 raises an argument error.
    void setMaxLineLength(int32_t maxLength);
    void close() override { input_.close(); }
    // The mark holds while at most readAheadLimit units are read past it (the buffer grows to keep them).
    bool markSupported() const override { return true; }
    void mark(int32_t readAheadLimit) override;
    // Back to the mark; IOException "Stream not marked" without one, "Mark invalid" once it lapsed.
    void reset() override;

private:
    // Refills the consumed buffer, keeping the units from a live mark on; false at the end of the input.
    bool fill();

    Ref<Reader> owned_;
    Reader &input_;
    std::vector<char16_t> units_;
    size_t start_ = 0, end_ = 0;
    size_t maxLineLength_ = SIZE_MAX;
    size_t mark_ = 0, markLimit_ = 0;
    bool marked_ = false, markLapsed_ = false;
};

} // namespace vuz
