/*
 * Checks ParseLoopRange, which reads "A-B" text where each end is a millisecond count or a measure
 * written m<n>, against MeterChangeSong: measures 1–2 last 2000 ms, measures 3–5 last 3000 ms, and
 * the song ends at 12000 ms. A result carries either a Range in milliseconds or an Error kind, and
 * a Message in the chosen language whenever it fails.
 */
#include <gtest/gtest.h>

#include "MeterChangeSong.h"
#include "timebase/LoopRange.h"

using namespace lv;
using namespace lvtest;

TEST(LoopRange, MillisecondsAndMeasures)
{
    const auto song = MeterChangeSong();
    struct Case {
        const char* text;
        std::int32_t start, end;
    };
    // A measure given as the end means where that measure ends: m1-m1 is 0–2000 and m3-m4 is
    // 4000–10000. Case and blanks around the parts do not matter, and the two forms mix. Measure 5
    // would end at 13000, so m4-m5 is cut to the song's 12000.
    const std::vector<Case> cases{
        {"1500-9000", 1500, 9000},  {"0-12000", 0, 12000},   {"m1-m1", 0, 2000},   {"m1-m2", 0, 4000},
        {"m2-m3", 2000, 7000},      {"m3-m4", 4000, 10000},  {"M2-M3", 2000, 7000}, {" m2 - m3 ", 2000, 7000},
        {"m2-9000", 2000, 9000},    {"3000-m3", 3000, 7000},
        {"m4-m5", 7000, 12000}, // the last measure ends with the song
    };
    for (const Case& c : cases) {
        const LoopRangeResult r = ParseLoopRange(*song, c.text, Language::English);
        ASSERT_TRUE(r.Range) << c.text << ": " << r.Message;
        EXPECT_EQ(r.Error, LoopRangeError::None) << c.text;
        EXPECT_EQ(r.Range->StartMs, c.start) << c.text;
        EXPECT_EQ(r.Range->EndMs, c.end) << c.text;
    }
}

TEST(LoopRange, ErrorsSayWhatIsWrong)
{
    const auto song = MeterChangeSong();
    struct Case {
        const char* text;
        LoopRangeError error;
    };
    // BadText covers anything other than two non-negative whole numbers or measures joined by one
    // dash, including measure 0 and a number too large for 32 bits. Ends are compared after
    // conversion: m5 starts at 10000, which is after 9000. Measure 6 lies past the last measure 5,
    // and 12001 past the 12000 ms end.
    const std::vector<Case> cases{
        {"", LoopRangeError::BadText},          {"m5", LoopRangeError::BadText},
        {"5-", LoopRangeError::BadText},        {"-5", LoopRangeError::BadText},
        {"-100-200", LoopRangeError::BadText},  {"m0-m3", LoopRangeError::BadText},
        {"m2-m3x", LoopRangeError::BadText},    {"a-b", LoopRangeError::BadText},
        {"1.5-3", LoopRangeError::BadText},     {"m-m3", LoopRangeError::BadText},
        {"1-2-3", LoopRangeError::BadText},     {"99999999999-3", LoopRangeError::BadText},
        {"m3-m2", LoopRangeError::EndNotAfterStart}, {"5000-5000", LoopRangeError::EndNotAfterStart},
        {"9000-1500", LoopRangeError::EndNotAfterStart}, {"m5-9000", LoopRangeError::EndNotAfterStart},
        {"m6-m7", LoopRangeError::BeyondSong},  {"m2-m6", LoopRangeError::BeyondSong},
        {"5000-12001", LoopRangeError::BeyondSong},
    };
    for (const Case& c : cases) {
        const LoopRangeResult r = ParseLoopRange(*song, c.text, Language::English);
        EXPECT_FALSE(r.Range) << c.text;
        EXPECT_EQ(r.Error, c.error) << c.text;
        // Every failure also carries a non-empty message.
        EXPECT_FALSE(r.Message.empty()) << c.text;
    }
}

TEST(LoopRange, MessagesInBothLanguages)
{
    const auto song = MeterChangeSong();
    struct Case {
        const char* text;
        Language lang;
        const char* message;
    };
    // Each message quotes the rejected value alongside the song's limit, or gives an example of
    // each accepted form.
    const std::vector<Case> cases{
        {"m2-m6", Language::English, "Measure 6 is beyond the end of the song (last measure: 5)"},
        {"m2-m6", Language::German, "Takt 6 liegt nach dem Ende des Songs (letzter Takt: 5)"},
        {"1-20000", Language::English, "20000 ms is beyond the end of the song (12000 ms)"},
        {"1-20000", Language::German, "20000 ms liegt nach dem Ende des Songs (12000 ms)"},
        {"9-9", Language::English, "The loop's end (B) must come after its start (A)"},
        {"9-9", Language::German, "Das Ende der Schleife (B) muss nach ihrem Anfang (A) liegen"},
        {"x", Language::English,
         "Invalid loop range \"x\": expected A-B in milliseconds (15000-32000) or measures (m5-m9)"},
        {"x", Language::German,
         "Ungültiger Schleifenbereich \"x\": erwartet A-B in Millisekunden (15000-32000) oder Takten (m5-m9)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLoopRange(*song, c.text, c.lang).Message, c.message) << c.text;
}
