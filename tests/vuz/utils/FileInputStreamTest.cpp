#include "vuz/utils/FileInputStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "support/TempDir.h"
#include "vuz/utils/StreamUtils.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;

// Opens the pipe's writing end, writes the text and closes it; false when no reader holds the pipe (the opening
// does not wait for one, so a reader that let go ends the test instead of hanging it).
bool writeInto(const std::string &pipe, const std::string &text) {
    int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    return written;
}

// A named pipe reads as a plain opening of it would: its reads wait for a writer however late it comes, and
// take what one that came and went before the first read left, up to the writer's end.
TEST(FileInputStreamTest, APipeIsReadAsItsWritersWriteIt) {
    for (auto delay : {0ms, 300ms}) {
        SCOPED_TRACE(delay.count());
        test::TempDir dir;
        const std::string pipe = (dir.path() / "pipe").string();
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        FileInputStream input(pipe);
        EXPECT_FALSE(input.isRegularFile());
        bool written = false;
        std::thread writer([&] {
            std::this_thread::sleep_for(delay);
            written = writeInto(pipe, "from the writer");
        });
        if (delay == 0ms) writer.join();
        const auto start = std::chrono::steady_clock::now();
        std::string text = StreamUtils::copyStreamToString(input);
        const auto waited = std::chrono::steady_clock::now() - start;
        if (writer.joinable()) writer.join();
        EXPECT_TRUE(written);
        EXPECT_EQ(text, "from the writer");
        // The late writer's bytes were waited for, not found ended.
        if (delay > 0ms) {
            EXPECT_GE(waited, delay / 2);
        }
    }
}

} // namespace
} // namespace vuz
