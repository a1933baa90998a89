#pragma once
// Tools for showing that a reader refuses an oversized file by what it reads rather than by how long it takes: a
// file handle that counts the bytes read through it and stops a runaway read at a budget, sparse files of any
// length that cost no disk, the whole message chain of an error, and a scope for lowered text limits.

#include <cstdint>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStream.h"

namespace vuz::test {

// An Absolute handle whose reads count into a shared total. A read past the budget fails with "Read past the
// test's budget", so a reader that would read gigabytes fails fast instead.
class CountingFile : public FileHandle {
public:
    static constexpr int64_t DEFAULT_BUDGET = int64_t(16) << 20;

    explicit CountingFile(const std::filesystem::path &path, std::shared_ptr<int64_t> count = nullptr,
                          int64_t budget = DEFAULT_BUDGET)
        : FileHandle(File(path.string())), count_(count ? std::move(count) : std::make_shared<int64_t>(0)),
          budget_(budget) {}

    Ref<InputStream> read() const override { return make<Counting>(FileHandle::read(), count_, budget_); }
    // Children and siblings count into the same total, so the files a reader finds beside its own are counted;
    // their names keep every character, as a plain handle's do (its path() shows "\\" as "/").
    Ref<FileHandle> child(const std::string &name) const override {
        return make<CountingFile>(FileHandle::child(name)->file().getPath(), count_, budget_);
    }
    Ref<FileHandle> sibling(const std::string &name) const override {
        return make<CountingFile>(FileHandle::sibling(name)->file().getPath(), count_, budget_);
    }
    Ref<FileHandle> parent() const override {
        return make<CountingFile>(FileHandle::parent()->file().getPath(), count_, budget_);
    }
    // The bytes read through this handle and those made from it.
    int64_t count() const { return *count_; }

private:
    class Counting : public InputStream {
    public:
        Counting(Ref<InputStream> input, std::shared_ptr<int64_t> count, int64_t budget)
            : input_(std::move(input)), count_(std::move(count)), budget_(budget) {}
        int32_t read(std::span<int8_t> buffer) override {
            if (*count_ > budget_) throw IOException("Read past the test's budget");
            int32_t n = input_->read(buffer);
            if (n > 0) *count_ += n;
            return n;
        }
        int32_t available() override { return input_->available(); }
        void close() override { input_->close(); }

    private:
        Ref<InputStream> input_;
        std::shared_ptr<int64_t> count_;
        int64_t budget_;
    };

    std::shared_ptr<int64_t> count_;
    int64_t budget_;
};

// A file of that length holding only zero bytes (no line end anywhere) after an optional start, taking no disk.
inline void putSparse(const std::filesystem::path &path, int64_t length, const std::string &start = "") {
    std::filesystem::create_directories(path.parent_path());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool written = fd >= 0 && ::write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size()) &&
                   ::ftruncate(fd, length) == 0;
    if (fd >= 0) ::close(fd);
    if (!written) throw std::runtime_error("Cannot make the sparse file " + path.string());
}

// The messages of the error f raises and of its causes, one a line; "(nothing raised)" without one.
template <class F> std::string errorChainOf(F &&f) {
    try {
        f();
    } catch (...) {
        return describeException(std::current_exception());
    }
    return "(nothing raised)";
}

// Sets the text limits for a scope and puts the defaults back at its end.
class TextLimitsScope {
public:
    TextLimitsScope(int64_t maxBytes, int32_t maxLineLength) {
        FileHandle::textLimits().maxBytes = maxBytes;
        FileHandle::textLimits().maxLineLength = maxLineLength;
    }
    ~TextLimitsScope() {
        FileHandle::textLimits().maxBytes = FileHandle::TextLimits::DEFAULT_MAX_BYTES;
        FileHandle::textLimits().maxLineLength = FileHandle::TextLimits::DEFAULT_MAX_LINE_LENGTH;
    }
    TextLimitsScope(const TextLimitsScope &) = delete;
    TextLimitsScope &operator=(const TextLimitsScope &) = delete;
};

} // namespace vuz::test
