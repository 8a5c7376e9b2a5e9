/*
 * Tests the decoding of list lines from bytes to UTF-32 for several code pages, UTF-8 and the
 * automatic choice. Each case builds one ListLineDecoder and decodes the same bytes twice into one
 * string, which shows whether the output or the decoder carries anything over between lines.
 */
#include "core/text/ListEncoding.h"

#include <gtest/gtest.h>

#include "tests/support/NamedCases.h"

namespace kolvane {
namespace {

using test::PrintTo;

struct EncodingCase {
    const char* name;
    ListEncoding encoding;
    std::string bytes;
    std::u32string text;
};

class ListEncodingDecoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(ListEncodingDecoding, EveryLineAsItsCodePageSaysAndAgainForTheNextLine) {
    ListLineDecoder decoder(GetParam().encoding);
    // Starts filled, so a decode that appends or leaves the tail of a longer text fails the
    // comparison.
    std::u32string out = U"left over from a longer line";
    decoder.decode(GetParam().bytes, out);
    EXPECT_EQ(out, GetParam().text);
    // The decoder serves a whole list; the second line must not inherit from the first.
    decoder.decode(GetParam().bytes, out);
    EXPECT_EQ(out, GetParam().text);
}

// With Auto, bytes that are valid UTF-8 are read as such and others as CP437: C3 A9 gives one
// e-acute, a lone E1 gives U+00DF. A fixed Cp437 reads C3 A9 as two characters. A byte without a
// meaning becomes U+FFFD: FF and the unfinished C3 give two of them, and the z after them is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListEncodingDecoding,
    testing::Values(
        EncodingCase{"AutoUtf8", ListEncoding::Auto, "caf\xc3\xa9", U"caf\u00e9"},
        EncodingCase{"AutoCp437", ListEncoding::Auto, "v1.08\xe1", U"v1.08\u00df"},
        EncodingCase{"Cp437EvenWhereValidUtf8", ListEncoding::Cp437, "\xc3\xa9", U"\u251c\u2310"},
        EncodingCase{"Cp850", ListEncoding::Cp850, "Caf\x82 \xd5", U"Caf\u00e9 \u0131"},
        EncodingCase{"Cp866", ListEncoding::Cp866, "\x8f\xe0\xae\xe2\xae\xaa\xae\xab",
                     U"\u041f\u0440\u043e\u0442\u043e\u043a\u043e\u043b"},
        EncodingCase{"Cp866BoxDrawing", ListEncoding::Cp866, "\xc9\xcd\xbb", U"\u2554\u2550\u2557"},
        EncodingCase{"Cp1251", ListEncoding::Cp1251, "\xcf\xf0\xee", U"\u041f\u0440\u043e"},
        EncodingCase{"Cp1251UnassignedByte", ListEncoding::Cp1251, "a\x98z", U"a\ufffdz"},
        EncodingCase{"Koi8R", ListEncoding::Koi8R, "\xf0\xd2\xcf", U"\u041f\u0440\u043e"},
        EncodingCase{"Latin1", ListEncoding::Latin1, "na\xefve \xa4", U"na\u00efve \u00a4"},
        EncodingCase{"Utf8", ListEncoding::Utf8, "\xd0\x9f\xd1\x80", U"\u041f\u0440"},
        EncodingCase{"Utf8InvalidBytesReplaced", ListEncoding::Utf8, "a\xff\xc3z",
                     U"a\ufffd\ufffdz"},
        EncodingCase{"EmptyLine", ListEncoding::Cp866, "", U""}),
    test::CaseName());

}  // namespace
}  // namespace kolvane
