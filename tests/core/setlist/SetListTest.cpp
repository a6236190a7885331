/*
 * Tests `SetList`, the ordered list of songs with one optional current entry. The case table
 * checks that each edit (`Add`, `Remove`, `MoveUp`, `MoveDown`, `SetCurrent`) reports whether it
 * changed anything. It also checks the order left behind and where the current index ends up, with
 * `SetList::kNone` standing for no current song. Other tests cover `Next` and `Previous` at both
 * ends, titles taken from file names, and `Assign`.
 */
#include <gtest/gtest.h>

#include <functional>

#include "setlist/SetList.h"

using namespace lv;

namespace {

// The list a, b, c, d (files /songs/a.mid ...) with `current` current.
SetList Abcd(int current)
{
    SetList list;
    // `Add` takes paths only; each title is derived from the file name, which is why `Order`
    // spells "abcd".
    list.Add({"/songs/a.mid", "/songs/b.mid", "/songs/c.mid", "/songs/d.mid"});
    list.SetCurrent(current);
    return list;
}

// Joins the titles in list order, so one string comparison checks the whole order after an edit.
std::string Order(const SetList& list)
{
    std::string order;
    for (const SetListEntry& e : list.Entries())
        order += e.Title;
    return order;
}

} // namespace

// Each case starts from a, b, c, d with a given current index, then runs one edit that returns
// whether it changed the list. Example: current 2 (c) with `Remove(0)` gives "bcd", and the
// current index follows c to 1. Removing the current song leaves no current song at all. Refused
// edits keep both the order and the current index.
TEST(SetList, EditsKeepTheCurrentSongCurrent)
{
    struct Case {
        const char* what;
        int current;
        std::function<bool(SetList&)> edit;
        bool changed;
        std::string order;
        int currentAfter;
    };
    const std::vector<Case> cases{
        {"add appends several, current stays", 1,
         [](SetList& l) { l.Add({"/x/e.mid", "/x/f.mid"}); return true; }, true, "abcdef", 1},
        {"remove above the current one", 2, [](SetList& l) { return l.Remove(0); }, true, "bcd", 1},
        {"remove below the current one", 1, [](SetList& l) { return l.Remove(3); }, true, "abc", 1},
        {"remove the current one", 1, [](SetList& l) { return l.Remove(1); }, true, "acd", SetList::kNone},
        {"remove the last entry", 3, [](SetList& l) { return l.Remove(3); }, true, "abc", SetList::kNone},
        {"remove past the end", 0, [](SetList& l) { return l.Remove(4); }, false, "abcd", 0},
        {"remove before the start", 0, [](SetList& l) { return l.Remove(-1); }, false, "abcd", 0},
        {"move the current one up", 2, [](SetList& l) { return l.MoveUp(2); }, true, "acbd", 1},
        {"move the one above the current down past it", 2, [](SetList& l) { return l.MoveDown(1); }, true, "acbd", 1},
        {"move another one down onto the current place", 1, [](SetList& l) { return l.MoveUp(2); }, true, "acbd", 2},
        {"move the current one down", 0, [](SetList& l) { return l.MoveDown(0); }, true, "bacd", 1},
        {"move the first up", 0, [](SetList& l) { return l.MoveUp(0); }, false, "abcd", 0},
        {"move the last down", 3, [](SetList& l) { return l.MoveDown(3); }, false, "abcd", 3},
        {"move the last up", SetList::kNone, [](SetList& l) { return l.MoveUp(3); }, true, "abdc", SetList::kNone},
        {"move the first down", SetList::kNone, [](SetList& l) { return l.MoveDown(0); }, true, "bacd", SetList::kNone},
        {"current outside the list is refused", 2, [](SetList& l) { return l.SetCurrent(4); }, false, "abcd", 2},
        {"current none", 2, [](SetList& l) { return l.SetCurrent(SetList::kNone); }, true, "abcd", SetList::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetList list = Abcd(c.current);
        // The return value must match `changed`: an out-of-range index or a move past either end
        // returns false.
        EXPECT_EQ(c.edit(list), c.changed);
        EXPECT_EQ(Order(list), c.order);
        EXPECT_EQ(list.Current(), c.currentAfter);
    }
}

// `Next` and `Previous` return optional indices without moving the current entry; a case expecting
// `Previous` of nothing after `Next` from 0 only passes if `Next` left the current index at 0.
TEST(SetList, NextAndPreviousStopAtTheEnds)
{
    struct Case {
        int size;
        int current;
        std::optional<int> next;
        std::optional<int> previous;
    };
    const std::vector<Case> cases{
        {4, SetList::kNone, 0, std::nullopt}, // the evening starts with the first song
        {4, 0, 1, std::nullopt},
        {4, 2, 3, 1},
        {4, 3, std::nullopt, 2}, // the last song: nothing follows
        {1, 0, std::nullopt, std::nullopt},
        {0, SetList::kNone, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " entries, current " << c.current);
        SetList list;
        for (int i = 0; i < c.size; ++i)
            list.Add({"/songs/" + std::to_string(i) + ".mid"});
        // `SetCurrent(kNone)` is accepted even on an empty list, so every row can start from its
        // given current index.
        ASSERT_TRUE(list.SetCurrent(c.current));
        EXPECT_EQ(list.Next(), c.next);
        EXPECT_EQ(list.Previous(), c.previous);
    }
}

// A title is the file name without its folder and last extension only, so "one.two.mid" keeps its
// inner dot. `Add` sets no current entry. `Assign` keeps a current index only while it lies inside
// the new list.
TEST(SetList, TitlesAreTheFileNamesAndAssignDropsACurrentOutsideTheList)
{
    SetList list;
    list.Add({"/home/sänger/Abend/Über den Wolken.mid", "relative/one.two.mid"});
    EXPECT_EQ(list.Entries()[0].Title, "Über den Wolken");
    EXPECT_EQ(list.Entries()[1].Title, "one.two");
    EXPECT_EQ(list.Current(), SetList::kNone);

    list.Assign({{"/a.mid", "a"}, {"/b.mid", "b"}}, 1);
    EXPECT_EQ(list.Current(), 1);
    list.Assign({{"/a.mid", "a"}}, 1);
    EXPECT_EQ(list.Current(), SetList::kNone);
}
