// Searching the library: prefixes, accents and case, words in any order, phrases, ranking,
// snippets, filters, hostile query text, and a path that is no UTF-8.
#include <gtest/gtest.h>

#include <algorithm>

#include "LibraryFixture.h"

#include "document/SongDocument.h"

using namespace lv::library;
namespace fs = std::filesystem;
using lvtest::Line;
using lvtest::Lines;
using lvtest::SongBytes;
using lvtest::SongSpec;

namespace {

// Every test starts from four songs in three folders plus a file holding only a MIDI header; keys,
// tempos and words differ enough for the filter, ranking and snippet tests below to tell the songs
// apart.
class LibrarySearchTest : public lvtest::LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        SongSpec grace{"Amazing Grace", Lines({{"Amazing", "grace", "how", "sweet", "the", "sound"},
                                              {"that", "saved", "a", "wretch", "like", "me"}})};
        grace.KeySf = 1; // G
        // 60 000 000 µs a minute over 750 000 µs a quarter gives the 80 that the hit test reads
        // back as Tempo, and each quarter lasts 750 ms.
        grace.UsPerQuarter = 750000; // 80 BPM
        Write("hymns/amazing.mid", SongBytes(grace));

        // An accented title and an accented word, so that unaccented searches can show folding in
        // both places.
        SongSpec corazon{"Bésame", Lines({{"mi", "corazón", "late", "por", "ti"}})};
        corazon.KeySf = 0;
        corazon.Minor = true; // Am
        corazon.UsPerQuarter = 500000; // 120 BPM
        Write("latin/besame.kar", SongBytes(corazon));

        // "love" three times in the words, and once in a title.
        SongSpec words{"Evening", Lines({{"and", "I", "will", "always", "love", "you"}, {"love", "you", "love", "you"}})};
        words.KeySf = 0;
        words.Minor = true;
        words.UsPerQuarter = 400000; // 150 BPM
        Write("pop/evening.mid", SongBytes(words));
        // One "love" in this title against three in Evening's words; the ranking test still
        // expects this song first.
        SongSpec title{"Love Me Tender", Lines({{"tender", "and", "true"}})};
        title.UsPerQuarter = 600000; // 100 BPM
        Write("pop/tender.mid", SongBytes(title));

        // Its name holds "love", yet the ranking test expects two hits and the count test four
        // songs, so this header-only file never comes back as a song.
        Write("pop/broken love.mid", "MThd");
        // Later expectations rely on exactly these four songs, so the set-up stops here if the
        // scan adds any other number.
        ASSERT_EQ(Scan().Added, 4);
    }
};

TEST_F(LibrarySearchTest, WordsAreFoundByTheirStartInAnyOrderCaseAndAccentsIgnored)
{
    EXPECT_EQ(Titles("amaz"), std::vector<std::string>{"Amazing Grace"});
    EXPECT_EQ(Titles("sound AMAZING"), std::vector<std::string>{"Amazing Grace"});
    // Unaccented input finds the accented word, and the next line's accented uppercase input does
    // too, so case and accents are folded on both sides.
    EXPECT_EQ(Titles("corazon"), std::vector<std::string>{"Bésame"});
    EXPECT_EQ(Titles("CORAZÓN late"), std::vector<std::string>{"Bésame"});
    EXPECT_EQ(Titles("besame"), std::vector<std::string>{"Bésame"});
    EXPECT_EQ(Titles("wretch"), std::vector<std::string>{"Amazing Grace"});
    EXPECT_TRUE(Titles("grace corazon").empty()); // every word must be there
}

TEST_F(LibrarySearchTest, AQuotedPhraseMatchesOnlyWordsInThatOrder)
{
    EXPECT_EQ(Titles("\"how sweet the\""), std::vector<std::string>{"Amazing Grace"});
    // Reversed inside quotes the phrase fails, while the same words unquoted match in any order.
    EXPECT_TRUE(Titles("\"sweet how\"").empty());
    EXPECT_EQ(Titles("sweet how"), std::vector<std::string>{"Amazing Grace"});
    // A phrase still being typed: its last word is a start.
    EXPECT_EQ(Titles("\"always lo"), std::vector<std::string>{"Evening"});
    // Once the quote is closed, its last word must be whole, and the text has "love", not "lo";
    // MatchExpression gives a closed phrase no trailing star.
    EXPECT_TRUE(Titles("\"always lo\"").empty());
}

TEST_F(LibrarySearchTest, ATitleMatchRanksAboveAMatchInTheWords)
{
    EXPECT_EQ(Titles("love"), (std::vector<std::string>{"Love Me Tender", "Evening"}));
}

TEST_F(LibrarySearchTest, HitsCarryKeyTempoLengthAndASnippetAroundTheMatch)
{
    SearchRequest request;
    request.Query = "wretch";
    request.MarkStart = "<b>";
    request.MarkEnd = "</b>";
    const SearchResult r = Find(request);
    ASSERT_EQ(r.Hits.size(), 1u);
    const SearchHit& hit = r.Hits[0];
    EXPECT_EQ(hit.Path, PathBytes(songs / "hymns" / "amazing.mid"));
    EXPECT_EQ(hit.Artist, "");
    EXPECT_EQ(hit.Key, "G");
    EXPECT_EQ(hit.Tempo, 80);
    // Twelve words of a quarter each plus one quarter to the end: 13 × 750 ms = 9750.
    EXPECT_EQ(hit.LengthMs, 13 * 750);
    // All twelve words fit in a sixteen-word window, so no ellipsis; lines are joined by " / " and
    // only the matching word is marked.
    EXPECT_EQ(hit.Snippet, "Amazing grace how sweet the sound / that saved a <b>wretch</b> like me");
}

TEST_F(LibrarySearchTest, ASnippetIsSixteenWordsAQuarterOfThemBeforeTheFirstMatch)
{
    std::vector<std::string> words;
    for (int i = 1; i <= 40; ++i)
        words.push_back("w" + std::to_string(100 + i));
    // Added is 1 because the four songs from the set-up count as unchanged.
    Write("long.mid", SongBytes({"Long Song", Line(words)}));
    ASSERT_EQ(Scan().Added, 1);
    const auto snippet = [&](const std::string& query) {
        SearchRequest request;
        request.Query = query;
        request.MarkStart = "[";
        request.MarkEnd = "]";
        const SearchResult r = Find(request);
        return r.Hits.empty() ? std::string("(none)") : r.Hits[0].Snippet;
    };
    // w120 is the twentieth word: four words before it put the start at w116, sixteen words end at
    // w131, and both cut ends get an ellipsis.
    EXPECT_EQ(snippet("w120"), "…w116 w117 w118 w119 [w120] w121 w122 w123 w124 w125 w126 w127 w128 w129 w130 w131…");
    EXPECT_EQ(snippet("\"w120 w121\""), "…w116 w117 w118 w119 [w120] [w121] w122 w123 w124 w125 w126 w127 w128 w129 w130 w131…");
    // Near the start or the end the window keeps its size and the text its ends.
    EXPECT_EQ(snippet("w102"), "w101 [w102] w103 w104 w105 w106 w107 w108 w109 w110 w111 w112 w113 w114 w115 w116…");
    // A window from four words before w139 would run past w140, so it is moved back to end at w140
    // and starts at w125; w102 likewise moves forward to start at w101.
    EXPECT_EQ(snippet("w139"), "…w125 w126 w127 w128 w129 w130 w131 w132 w133 w134 w135 w136 w137 w138 [w139] w140");
    // A match in the title alone: the words from their start.
    EXPECT_EQ(snippet("evening"), "and I will always love you / love you love you");
}

TEST_F(LibrarySearchTest, FiltersForKeyAndTempoRangeWithBothEndsIncluded)
{
    SearchRequest request;
    request.Key = "Am";
    request.Limit = 10;
    const auto titles = [&] {
        std::vector<std::string> out;
        for (const auto& h : Find(request).Hits)
            out.push_back(h.Title);
        return out;
    };
    // Only Bésame (Am, 120) and Evening (minor, no sharps, 150) pass the key filter, listed by
    // title because the query is empty.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Bésame", "Evening"}));
    request.TempoMin = 120;
    // Bésame sits exactly on the minimum of 120 and still passes.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Bésame", "Evening"}));
    request.TempoMax = 149;
    EXPECT_EQ(titles(), std::vector<std::string>{"Bésame"});
    request.Key.reset();
    request.TempoMin = 80;
    request.TempoMax = 100;
    // Amazing Grace at 80 and Love Me Tender at 100 lie on the two ends of 80..100 and both pass.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Amazing Grace", "Love Me Tender"}));
    request.Query = "love";
    // A query combines with the filters: Evening matches "love", but its 150 BPM is outside the
    // range.
    EXPECT_EQ(titles(), std::vector<std::string>{"Love Me Tender"});
}

TEST_F(LibrarySearchTest, AnEmptyQueryListsTheSongsByTitleAndTheLimitHolds)
{
    EXPECT_EQ(Titles(""), (std::vector<std::string>{"Amazing Grace", "Bésame", "Evening", "Love Me Tender"}));
    // Blanks and an empty phrase give no match terms, so they list everything, as the empty query
    // does.
    EXPECT_EQ(Titles("  \" \"  "), Titles(""));
    SearchRequest request;
    request.Query = "a";
    request.Limit = 2;
    // At least three songs have a word starting with "a" (amazing, and, always), so the limit of
    // two cuts the list.
    EXPECT_EQ(Find(request).Hits.size(), 2u);
}

// Each bare word becomes a quoted prefix term and a closed phrase a quoted term without star;
// tokens made only of punctuation vanish, punctuation inside a word stays inside its quotes, and a
// quote, NUL or tab splits words.
TEST(MatchExpression, EveryPartIsQuotedSoOperatorsAndSyntaxLoseTheirMeaning)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"love you", R"q("love"* "you"*)q"},
        {R"q("will always" love)q", R"q("will always" "love"*)q"},
        {R"q("unbalanced)q", R"q("unbalanced"*)q"},
        {"AND OR NOT *", R"q("AND"* "OR"* "NOT"*)q"},
        {"NEAR(a b)", R"q("NEAR(a"* "b)"*)q"},
        {"title:grace", R"q("title:grace"*)q"},
        {"say\"hi\"there", R"q("say"* "hi" "there"*)q"},
        {"don't", R"q("don't"*)q"},
        {"- + ^ ( ) {} :", ""},
        {"\"\"", ""},
        {std::string("a\0b", 3), R"q("a"* "b"*)q"},
        {"tab\there", R"q("tab"* "here"*)q"},
        {"corazón", R"q("corazón"*)q"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(MatchExpression(typed), expected) << typed;
}

TEST_F(LibrarySearchTest, HostileQueryTextGivesResultsOrNoneButNeverAnError)
{
    const std::vector<std::string> hostile = {
        "\"unbalanced", "AND OR NOT *", "NEAR(love grace)", "title:grace", "^grace", "grace OR", "(((",
        "*", "\"", "\"\"\"", "'; DROP TABLE songs; --", "\xFF\xFE grace", std::string("gr\0ace", 6),
        "{title artist}: love", "love -tender", std::string(5000, 'x'), "\\", "%_", "grace\"\"love",
    };
    for (const std::string& q : hostile) {
        SearchRequest request;
        request.Query = q;
        EXPECT_EQ(Find(request).Error, "") << q;
    }
    // No song has a word starting with "unbalanced", so the open quote yields no hits instead of
    // an error.
    EXPECT_EQ(Titles("\"unbalanced").size(), 0u);
    // A minus is no NOT, and words around syntax still count.
    EXPECT_EQ(Titles("love -tender"), std::vector<std::string>{"Love Me Tender"});
    SqlStatus status;
    // The table still holds the four songs after all these queries, the DROP TABLE text included.
    EXPECT_EQ(Db().SongCount(status), 4);
}

TEST_F(LibrarySearchTest, APathThatIsNoUtf8IsFoundByItsNameAndOpensAgain)
{
    // "Café Señor.mid" as an old Windows system wrote it: Latin-1 bytes.
    const std::string name = "Caf\xE9 Se\xF1or.mid";
    const fs::path path = songs / "latin" / name;
    // An empty track name makes the title come from the file name.
    Write(fs::path("latin") / name, SongBytes({"", Line({"ole", "ole", "ole", "ole", "ole"})}));
    ASSERT_EQ(Scan().Added, 1);

    for (const char* query : {"café señor", "cafe senor"}) {
        const SearchResult r = Find(query);
        ASSERT_EQ(r.Hits.size(), 1u) << query;
        EXPECT_EQ(r.Hits[0].Title, "Café Señor");
        // Path keeps the raw Latin-1 bytes that open the file, while DisplayPath turns them into
        // UTF-8 for showing.
        EXPECT_EQ(r.Hits[0].Path, PathBytes(path));
        EXPECT_EQ(DisplayPath(r.Hits[0].Path), PathBytes(songs / "latin") + "/Café Señor.mid");
    }
    lv::SongDocument doc;
    // Opening by a hit's Path shows that those raw bytes lead back to the file.
    doc.Open(Find("cafe").Hits.at(0).Path);
    EXPECT_TRUE(doc.Loaded());
    EXPECT_EQ(doc.PageText(), "ole ole ole ole ole\n");
}

} // namespace
