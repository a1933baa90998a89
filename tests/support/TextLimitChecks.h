#pragma once
// The check every text reader passes: an oversized file is refused by what the reader reads, not by how long it
// takes. A 3 GiB file is refused from its length before a byte of it is read; a reader that reads line by line
// refuses 32 MiB of one line without end once the line limit is read, not the whole file.

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

#include "support/CountingFile.h"

namespace vuz::test {

enum class TextReading { WHOLE, LINES };

// Loads the file through load, given a counting handle of folder/name, for each oversized content.
template <class Load>
void expectOversizedTextRefused(const std::filesystem::path &folder, const std::string &name, TextReading reading,
                                Load &&load) {
    const std::filesystem::path path = folder / name;
    {
        SCOPED_TRACE("a 3 GiB file");
        putSparse(path, int64_t(3) << 30);
        auto file = make<CountingFile>(path);
        EXPECT_THAT(errorChainOf([&] { load(file); }),
                    ::testing::HasSubstr("Text file larger than the limit of 67108864 bytes"));
        EXPECT_EQ(file->count(), 0);
    }
    if (reading == TextReading::LINES) {
        SCOPED_TRACE("a line without end");
        putSparse(path, int64_t(32) << 20);
        auto file = make<CountingFile>(path);
        EXPECT_THAT(errorChainOf([&] { load(file); }), ::testing::HasSubstr("Line longer than 1048576 characters"));
        EXPECT_LT(file->count(), int64_t(2) << 20);
    }
    std::filesystem::remove(path);
}

} // namespace vuz::test
