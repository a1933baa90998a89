/*
 * Passes bytes to a buffered C stream and turns its failures into IOException. A null file marks
 * the stream as closed: write and flush then throw, while close returns quietly.
 */
#include "vuz/utils/FileOutputStream.h"

#include <cerrno>
#include <cstring>

#include "vuz/utils/Exceptions.h"

namespace vuz {

FileOutputStream::FileOutputStream(const std::string &path, bool append)
    : path(path), file(std::fopen(path.c_str(), append ? "ab" : "wb")) {
    if (!file) fail();
}

FileOutputStream::~FileOutputStream() {
    if (file) std::fclose(file);
}

// Reads errno, so it must be called straight after the failing call.
void FileOutputStream::fail() const {
    throw IOException(path + " (" + std::strerror(errno) + ")");
}

void FileOutputStream::write(std::span<const int8_t> data) {
    if (!file) throw IOException("Stream Closed");
    if (std::fwrite(data.data(), 1, data.size(), file) != data.size()) fail();
}

void FileOutputStream::flush() {
    if (!file) throw IOException("Stream Closed");
    if (std::fflush(file) != 0) fail();
}

void FileOutputStream::close() {
    if (!file) return;
    std::FILE *closing = file;
    // Cleared before fclose, so that even after a failed close the destructor cannot close the
    // same stream twice.
    file = nullptr;
    // fclose writes what is still buffered: its failure is a failed write.
    if (std::fclose(closing) != 0) fail();
}

} // namespace vuz
