#include <gtest/gtest.h>

#include "util/EncodingDetect.h"
#include "util/TextEncoding.h"

using namespace lv;

TEST(TextCodec, DecodesAndEncodesBackTheSameBytes)
{
    struct Case {
        const char* encoding;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"WINDOWS-1252", "Gr\xFC\xDF I\x92m", "Gr\u00FC\u00DF I\u2019m"},
        {"UTF-8", "K\xC3\xB6ln", "K\u00F6ln"},
        {"WINDOWS-1251", "\xCF\xF3\xF1\xF2\xFC", "\u041F\u0443\u0441\u0442\u044C"},
        {"SHIFT_JIS", "\x82\xB3\x82\xAD\x82\xE7", "\u3055\u304F\u3089"},
        {"EUC-KR", "\xC7\xD1\xB1\xB9", "\uD55C\uAD6D"},
        // A tone mark after its letter comes out as one composed letter, and goes back as the pair
        // where the code page has no composed form.
        {"WINDOWS-1258", "N\xF4\xF2i", "N\u1ED9i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        TextCodec codec(c.encoding);
        EXPECT_EQ(codec.Name(), c.encoding);
        EXPECT_EQ(codec.Decode(c.bytes), c.text);
        EXPECT_EQ(codec.Encode(c.text), c.bytes);
    }
}

TEST(TextCodec, WhatTheEncodingCannotHoldBecomesAQuestionMark)
{
    TextCodec cyrillic("cp1251");
    EXPECT_EQ(cyrillic.Encode("\u0414a\u3055\u00FC"), "\xC4" "a??");
    TextCodec western("windows-1252");
    EXPECT_EQ(western.Encode("\u0414"), "?");
    // A double-byte character cut off at the end reads as one replacement.
    TextCodec japanese("Shift_JIS");
    EXPECT_EQ(japanese.Decode("a\x82"), "a\uFFFD");
}

TEST(TextCodec, UndefinedBytesReadAsTheReplacementWhereTheyStandAndGoBackAsUndefinedBytes)
{
    struct Case {
        const char* encoding;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"UTF-8", "a\xFF" "b", "a\uFFFDb"},
        {"windows-1251", "\xCF\x98" "b", "\u041F\uFFFDb"},
        // The letter waiting for a tone mark comes before the replacement, not after it.
        {"windows-1258", "f\x81o", "f\uFFFDo"},
        {"Shift_JIS", "a\xFF" "b", "a\uFFFDb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        TextCodec codec(c.encoding);
        const std::string text = codec.Decode(c.bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(codec.Decode(codec.Encode(text)), text);
    }
    // Windows-1252 defines every byte: a replacement typed in has no bytes of its own.
    EXPECT_EQ(TextCodec("windows-1252").Encode("\uFFFD"), "?");
}

TEST(TextCodec, UnknownNames)
{
    EXPECT_EQ(CanonicalEncodingName("no-such-code-page"), "");
    EXPECT_EQ(CanonicalEncodingName("latin1"), "WINDOWS-1252");
    EXPECT_EQ(TextCodec("no-such-code-page").Name(), "WINDOWS-1252");
}

TEST(DetectLyricsEncoding, KeepsWindows1252UnlessSure)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* encoding;
    };
    const Case cases[] = {
        {"ASCII", "Hello world", "WINDOWS-1252"},
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e", "UTF-8"},
        {"overlong UTF-8 is no UTF-8", "a\xC0\xAF" "b", "WINDOWS-1252"},
        {"a curly apostrophe", "I\x92m singing, don\x92t you", "WINDOWS-1252"},
        // Bytes 0x80-0x9F are C1 controls in Latin-2: whatever the detector guesses, no song holds them.
        {"C1 bytes", std::string(40, '\x81') + "\xE8\xF9\xBE\xE1\x80\x90\x9D", "WINDOWS-1252"},
        {"Windows-1251", "\xCF\xF3\xF1\xF2\xFC \xE2\xF1\xE5\xE3\xE4\xE0 \xE1\xF3\xE4\xE5\xF2 \xF1\xEE\xEB\xED\xF6\xE5",
         "WINDOWS-1251"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectLyricsEncoding(c.bytes), c.encoding) << c.what;
}
