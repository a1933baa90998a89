/*
 * Runs the readers that take bytes or units from a stream or reader over sources whose read
 * returns a count outside its contract, and checks that each refuses the count. The test crosses a
 * table of entries with the lies in LIES, so a new reader needs just one more entry. Each run
 * builds its own lying source, and the error chain it ends in must be the entry's wrapping errors
 * followed by one IOException that names the count and the buffer size. Those two numbers are then
 * compared with the lie that was told.
 */
#include "vuz/utils/ReadCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "support/CountingFile.h"
#include "support/MiscountingStream.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/BufferedInputStream.h"
#include "vuz/utils/BufferedReader.h"
#include "vuz/utils/DataInputStream.h"
#include "vuz/utils/InputStreamReader.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/PropertiesUtils.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/UBJsonReader.h"

namespace vuz {
namespace {

using test::Miscount;
using test::MiscountingReader;
using test::MiscountingStream;

// The ways a read breaks its contract: a count past the buffer, 0 for a buffer with room (a read that waits
// for nothing, for ever), a negative count other than the end's.
struct Lie {
    // Shown in the trace next to the entry's name, to tell which pair failed.
    const char *name;
    // With Miscount::Fixed this is the returned count itself; with Miscount::PastTheBuffer it is
    // added to the size of the buffer passed in.
    int32_t count;
    Miscount how;
};
const Lie LIES[] = {
    {"4096 past the buffer", 4096, Miscount::PastTheBuffer},
    {"0 for ever", 0, Miscount::Fixed},
    {"-5", -5, Miscount::Fixed},
};

// A handle whose every read is a miscounting stream.
class MiscountingFile : public FileHandle {
public:
    // The file name reappears in the wrapping messages that the JsonReader and FileHandle entries
    // expect, so the two have to change together.
    explicit MiscountingFile(const Lie &lie) : FileHandle(File("miscounting.txt")), lie_(lie) {}
    // A new stream for each call, so no read position or state carries over from one run to the
    // next.
    Ref<InputStream> read() const override { return make<MiscountingStream>(lie_.count, lie_.how); }

private:
    Lie lie_;
};

// An entry of the engine's readers, run over a stream or a reader that lies as given.
struct Entry {
    const char *name;
    // The errors the entry wraps the stream's own in, each followed by "\nCaused by: ".
    std::string wraps;
    // Builds the lying source itself, so that each lie meets a fresh one. It is expected to throw;
    // a run that returns normally has no chain that fits the refusal pattern.
    std::function<void(const Lie &)> run;
};

TEST(ReadCountTest, EveryReaderRefusesACountOutsideTheReadContract) {
    // Targets for the entries that read into a caller's buffer. The lambdas capture them by
    // reference, so they are declared before the table and outlive it. Their 64 elements exceed
    // the 16 given to the buffered readers, which is what makes a read larger than the internal
    // buffer.
    std::u16string units(64, u'\0');
    std::vector<int8_t> bytes(64);
    const Entry entries[] = {
        {"InputStream::read()", "", [](const Lie &lie) { MiscountingStream(lie.count, lie.how).read(); }},
        {"Reader::read()", "", [](const Lie &lie) { MiscountingReader(lie.count, lie.how).read(); }},
        {"JsonReader::parse(Reader &)", "vuz::SerializationException: Error reading input.\nCaused by: ",
         [](const Lie &lie) {
             MiscountingReader reader(lie.count, lie.how);
             JsonReader().parse(reader);
         }},
        {"JsonReader::parse(InputStream &)",
         "vuz::SerializationException: Error reading stream.\nCaused by: vuz::SerializationException: Error "
         "reading input.\nCaused by: ",
         [](const Lie &lie) {
             MiscountingStream input(lie.count, lie.how);
             JsonReader().parse(input);
         }},
        {"JsonReader::parse(FileHandle)",
         "vuz::SerializationException: Error parsing file: miscounting.txt\nCaused by: "
         "vuz::SerializationException: Error reading input.\nCaused by: ",
         [](const Lie &lie) { JsonReader().parse(*make<MiscountingFile>(lie)); }},
        {"UBJsonReader::parse(InputStream &)", "vuz::SerializationException: \nCaused by: ",
         [](const Lie &lie) {
             // The wrapping error has an empty message, so the expected text goes from its type
             // name straight to the cause.
             MiscountingStream input(lie.count, lie.how);
             UBJsonReader().parse(input);
         }},
        {"InputStreamReader::read", "",
         [&](const Lie &lie) {
             MiscountingStream input(lie.count, lie.how);
             InputStreamReader(input).read(units);
         }},
        {"BufferedReader::readLine", "",
         [](const Lie &lie) {
             MiscountingReader reader(lie.count, lie.how);
             BufferedReader(reader, 16).readLine();
         }},
        {"BufferedReader::read past its buffer", "",
         [&](const Lie &lie) {
             MiscountingReader reader(lie.count, lie.how);
             // 64 units are asked of a reader that buffers 16.
             BufferedReader(reader, 16).read(units);
         }},
        {"BufferedInputStream::read", "",
         [](const Lie &lie) { BufferedInputStream(make<MiscountingStream>(lie.count, lie.how), 16).read(); }},
        {"BufferedInputStream::read past its buffer", "",
         [&](const Lie &lie) {
             BufferedInputStream(make<MiscountingStream>(lie.count, lie.how), 16).read(std::span<int8_t>(bytes));
         }},
        {"DataInputStream::read", "",
         [&](const Lie &lie) {
             MiscountingStream input(lie.count, lie.how);
             DataInputStream(input).read(std::span<int8_t>(bytes));
         }},
        {"DataInputStream::readInt", "",
         [](const Lie &lie) {
             MiscountingStream input(lie.count, lie.how);
             DataInputStream(input).readInt();
         }},
        {"StreamUtils::copyStreamToString", "",
         [](const Lie &lie) {
             MiscountingStream input(lie.count, lie.how);
             StreamUtils::copyStreamToString(input);
         }},
        {"PropertiesUtils::load", "",
         [](const Lie &lie) {
             MiscountingReader reader(lie.count, lie.how);
             ObjectMap<std::string, std::string> properties;
             PropertiesUtils::load(&properties, &reader);
         }},
        {"FileHandle::readBytes into an array",
         "vuz::VuzRuntimeException: Error reading file: miscounting.txt\n"
         "Caused by: ",
         [&](const Lie &lie) { make<MiscountingFile>(lie)->readBytes(bytes, 0, 64); }},
        {"FileHandle::readString", "vuz::VuzRuntimeException: Error reading layout file: miscounting.txt\nCaused by: ",
         [](const Lie &lie) { make<MiscountingFile>(lie)->readString(); }},
    };
    // Group 2 is the refused count, with an optional minus sign, and group 3 the size of the
    // buffer the read was given.
    const std::regex refusal("vuz::IOException: The (stream|reader)'s read gave (-?[0-9]+) for a buffer of "
                             "([0-9]+) (bytes|units)");
    for (const Entry &entry : entries) {
        for (const Lie &lie : LIES) {
            SCOPED_TRACE(std::string(entry.name) + ", " + lie.name);
            std::string chain = test::errorChainOf([&] { entry.run(lie); });
            std::smatch match;
            // substr throws when its start lies past the end, so a chain shorter than the expected
            // prefix is cut at its own length and then reported below like any other mismatch.
            std::string own = chain.substr(std::min(entry.wraps.size(), chain.size()));
            // regex_match has to cover the whole rest, so an unexpected further cause after the
            // IOException fails too.
            if (!chain.starts_with(entry.wraps) || !std::regex_match(own, match, refusal)) {
                ADD_FAILURE() << chain;
                // Without a match the groups hold no numbers to parse, so this pair is left and
                // the remaining ones still run.
                continue;
            }
            int64_t given = std::stoll(match[2]), size = std::stoll(match[3]);
            // A count of 0 is a lie only when the buffer has room, so the refusal must concern a
            // buffer that is not empty.
            EXPECT_GT(size, 0);
            // For the lie past the buffer, a buffer of 64 must be reported with 64 + 4096 = 4160;
            // the fixed lies must be reported as 0 or -5 whatever the size.
            EXPECT_EQ(given, lie.how == Miscount::Fixed ? lie.count : size + lie.count);
        }
    }
}

} // namespace
} // namespace vuz
