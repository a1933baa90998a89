#pragma once
// A sink of text: the encoders onto byte streams write through it. Like an output stream, a writer must end
// with close() and let its error through: only a successful close() means all the text reached its place.

#include <string_view>

#include "vuz/utils/Closeable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Writer : public Object, public Closeable {
public:
    // Writes the UTF-16 code units; raises IOException when writing fails.
    void write(std::u16string_view text) { writeUnits(text); }
    // Writes UTF-8 text (converted to UTF-16 code units first).
    void write(std::string_view text);
    virtual void flush() = 0;

protected:
    virtual void writeUnits(std::u16string_view text) = 0;
};

} // namespace vuz
