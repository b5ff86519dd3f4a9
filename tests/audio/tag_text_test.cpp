// Song tags as text: UTF-8 up to the first NUL, nothing beyond the 16-bit range.
#include "audio/now_playing_stream.h"

#include <gtest/gtest.h>

namespace {

struct TagCase {
    const char* name;
    std::string bytes;
    QString text;
};

class TagText : public ::testing::TestWithParam<TagCase> { };

TEST_P(TagText, Decodes)
{
    EXPECT_EQ(DecodeTagText(GetParam().bytes), GetParam().text);
}

const QString Bad(1, QChar(0xFFFD));

INSTANTIATE_TEST_SUITE_P(
    Bytes, TagText,
    ::testing::Values(TagCase{"Ascii", "Tone 1", "Tone 1"},
                      TagCase{"TwoAndThreeByteCharacters", "Caf\xC3\xA9 \xE2\x82\xAC", QString::fromUtf8("Café €")},
                      TagCase{"HighestBmpCharacter", "\xEF\xBF\xBF", QString(1, QChar(0xFFFF))},
                      TagCase{"FourByteCharacterEmptiesTheText", "ok \xF0\x9F\x8E\xB5 ok", ""},
                      TagCase{"EndsAtNul", std::string("ab\0cd", 5), "ab"},
                      TagCase{"StrayContinuationByte", "a\x80z", "a" + Bad + "z"},
                      TagCase{"Latin1ByteIsNoUtf8", "Caf\xE9", "Caf" + Bad},
                      TagCase{"SequenceCutByTheEnd", "ab\xE2\x82", "ab" + Bad},
                      TagCase{"SequenceCutByAnAsciiByte", "\xE2\x82z", Bad + "z"},
                      TagCase{"OverlongForm", "\xC0\xAF", Bad}, TagCase{"EncodedSurrogate", "\xED\xA0\x80", Bad},
                      TagCase{"Empty", "", ""},
                      TagCase{"LineBreaksBecomeBlanks", "Artist\r\n- Title\nB", "Artist  - Title B"},
                      TagCase{"OtherC0AndDelBecomeBlanks",
                              "a\x01\tb\x1f\x7f"
                              "c",
                              "a  b  c"},
                      TagCase{"C1AndSeparatorsBecomeBlanks",
                              "a\xC2\x85"
                              "b\xE2\x80\xA8"
                              "c\xE2\x80\xA9",
                              "a b c "}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
