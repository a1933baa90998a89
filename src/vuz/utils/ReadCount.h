#pragma once
// The one rule for the counts that block reads give, for byte streams and character readers alike: -1 at the
// end, else 1 up to the room asked for (0 only when none was asked, since a read waits for at least one unit).
// Every reader of the engine takes the counts of the streams it reads through these, so that a stream that
// breaks the rule ends the read with IOException instead of having its count copied past a buffer, taken for
// data or asked again without end.

#include <cstdint>
#include <span>

namespace vuz {

class InputStream;
class Reader;

// One read into the buffer and its count; IOException naming the count when it is outside the rule.
int32_t readChecked(InputStream &input, std::span<int8_t> buffer);
int32_t readChecked(Reader &reader, std::span<char16_t> buffer);

} // namespace vuz
