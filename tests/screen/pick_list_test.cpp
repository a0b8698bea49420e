/*
 * Drives PickList with scripted keys on an in-memory screen and checks the index and key it
 * returns, the text left in the rows and the colour of the lit item. Most tests go through Picker,
 * which builds the items, runs one pick and keeps the screen for the checks after it; the tests
 * with several columns put the same parts together by hand, with a layout of their own. Items,
 * screen rows and screen columns all count from 1. Every script ends with a key that ends the
 * pick, so that PickList returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/scripted_keyboard.h"
#include "screen/pick_list.h"
#include "screen/screen_writer.h"

namespace {

// A picker over `count` numbered items in one column of 23 rows from row 2.
struct Picker {
    // PadCut brings every item to 12 characters, so Row can cut by the size of the first one.
    // `count` must be at least 1 for that, since Row reads items[0].
    explicit Picker(int count, int rows = 23) : rows(rows) {
        for (int i = 1; i <= count; ++i) items.push_back(PadCut("item " + std::to_string(i), 12));
    }
    PickResult Pick(int start, std::vector<int> keys) {
        ScriptedKeyboard keyboard(std::move(keys));
        Console con{screen, keyboard};
        // PickList counts from 1, the vector from 0. The spelled-out return type matters: without
        // it the lambda would return a copy of the string, and a view of that copy would dangle.
        auto item = [this](int i) -> std::string_view { return items[i - 1]; };
        // In order: normal colour, colour of the lit item, rows, columns, gap between columns,
        // first screen row, first screen column.
        PickLayout layout{0x1F, 0x70, rows, 1, 0, 2, 1};
        return PickList(con, item, static_cast<int>(items.size()), start, layout);
    }
    std::string Row(int row) const { return screen.RowText(row).substr(0, items[0].size()); }
    bool Highlighted(int row) const { return screen.At(row, 1).Attr == 0x70; }

    int rows;
    std::vector<std::string> items;
    MemoryScreen screen;
};

}  // namespace

TEST(PickList, DownOnTheLastItemDoesNothing) {
    Picker p(23);
    PickResult r = p.Pick(23, {Key::Down, Key::Enter});
    EXPECT_EQ(r.Index, 23);
    EXPECT_EQ(r.Key, Key::Enter);
    EXPECT_TRUE(p.Highlighted(24));
}

// Item 24 opens page two and so lands in row 2. Rows 3 to 24 still hold page one at that moment
// and must be blanked in the normal colour.
TEST(PickList, DownPastThePageShowsTheNextPage) {
    Picker p(24);
    PickResult r = p.Pick(23, {Key::Down, 'x'});
    EXPECT_EQ(r.Index, 24);
    EXPECT_EQ(p.Row(2), p.items[23]);
    EXPECT_TRUE(p.Highlighted(2));
    for (int row = 3; row <= 24; ++row) EXPECT_EQ(p.Row(row), std::string(p.items[0].size(), ' '));
    EXPECT_EQ(p.screen.At(3, 1).Attr, 0x1F);
}

TEST(PickList, UpFromTheSecondPageShowsTheFirstWithTheBottomRowLit) {
    Picker p(30);
    PickResult r = p.Pick(24, {Key::Up, 'x'});
    EXPECT_EQ(r.Index, 23);
    EXPECT_EQ(p.Row(2), p.items[0]);
    EXPECT_EQ(p.Row(24), p.items[22]);
    EXPECT_TRUE(p.Highlighted(24));
    // Row 23 is checked too, so a bar that lights more than the bottom row fails.
    EXPECT_FALSE(p.Highlighted(23));
}

TEST(PickList, UpOnTheFirstItemDoesNothing) {
    Picker p(5);
    EXPECT_EQ(p.Pick(1, {Key::Up, 'x'}).Index, 1);
}

TEST(PickList, LeftAndRightMoveByPages) {
    struct Case {
        int count, start;
        std::vector<int> keys;
        int index;
    };
    // A page is 23 items and the step is cut off at both ends: 5 + 23 = 28, 50 + 23 = 73 becomes
    // 60, 30 - 23 = 7, and 7 - 23 becomes 1.
    const Case cases[] = {
        {60, 5, {Key::Right}, 28},
        {60, 50, {Key::Right}, 60},  // the last page: the last item
        {60, 40, {Key::Right, Key::Right}, 60},
        {60, 5, {Key::Left}, 1},  // the first page: item 1
        {60, 30, {Key::Left}, 7},
        {60, 30, {Key::Left, Key::Left}, 1},
        {1, 1, {Key::Right, Key::Left, Key::Down, Key::Up}, 1},
    };
    for (const Case& c : cases) {
        Picker p(c.count);
        std::vector<int> keys = c.keys;
        keys.push_back(Key::Enter);
        EXPECT_EQ(p.Pick(c.start, keys).Index, c.index) << c.count << "/" << c.start;
    }
}

TEST(PickList, PagingKeysMoveAsInOtherLists) {
    struct Case {
        int count, start;
        std::vector<int> keys;
        int index;
    };
    const Case cases[] = {
        {60, 5, {Key::PgDn}, 28},
        {60, 50, {Key::PgDn}, 60},
        {60, 5, {Key::PgUp}, 1},
        {60, 30, {Key::PgUp}, 7},
        {60, 30, {Key::End}, 60},
        {60, 30, {Key::Home}, 1},
        {1, 1, {Key::PgDn, Key::PgUp, Key::End, Key::Home}, 1},
    };
    for (const Case& c : cases) {
        Picker p(c.count);
        std::vector<int> keys = c.keys;
        keys.push_back(Key::Enter);
        PickResult r = p.Pick(c.start, keys);
        EXPECT_EQ(r.Index, c.index) << c.count << "/" << c.start;
        // The key is checked as well: it shows that none of the paging keys ended the pick by
        // itself.
        EXPECT_EQ(r.Key, Key::Enter) << c.count << "/" << c.start;
    }
}

// In several columns Home and End still go to the first and the last item.
TEST(PickList, HomeAndEndInSeveralColumns) {
    std::vector<std::string> items;
    for (int i = 0; i < 20; ++i) items.push_back(PadCut(std::to_string(i + 1), 2));
    MemoryScreen screen;
    // Both picks below read from this one script: the first takes End and Enter, the second Home
    // and Enter.
    ScriptedKeyboard keyboard({Key::End, Key::Enter, Key::Home, Key::Enter});
    Console con{screen, keyboard};
    auto item = [&](int i) -> std::string_view { return items[i - 1]; };
    PickLayout layout{0x1F, 0x70, 3, 2, 1, 2, 1};
    PickResult end = PickList(con, item, 20, 1, layout);
    EXPECT_EQ(end.Index, 20);
    // As after Down to the end: the page moved on a column at a time.
    EXPECT_EQ(screen.RowText(2).substr(0, 5), "16 19");
    EXPECT_EQ(screen.RowText(3).substr(0, 5), "17 20");
    // Item 20 is the second in the right-hand column: row 2 + 1, and column 1 + 2 for the item's
    // width + 1 for the gap.
    EXPECT_EQ(screen.At(3, 4).Attr, 0x70);
    EXPECT_EQ(PickList(con, item, 20, end.Index, layout).Index, 1);
    EXPECT_EQ(screen.RowText(2).substr(0, 5), "1  4 ");
    EXPECT_EQ(screen.At(2, 1).Attr, 0x70);
}

// Ctrl-L only asks the screen to draw itself again; the pick goes on.
TEST(PickList, CtrlLRepaintsAndGoesOn) {
    Picker p(30);
    PickResult r = p.Pick(7, {Key::CtrlL, Key::Down, 'x'});
    EXPECT_EQ(r.Index, 8);
    EXPECT_EQ(r.Key, 'x');
    EXPECT_EQ(p.screen.Repaints, 1);
}

TEST(PickList, KeysThatEndThePick) {
    struct Case {
        int key;
    };
    const int keys[] = {Key::F1,    Key::Ins, Key::Del,       Key::AltC, Key::Esc, Key::Enter,
                        Key::Space, Key::Tab, Key::Backspace, 'q',       5};
    for (int key : keys) {
        Picker p(30);
        PickResult r = p.Pick(7, {key});
        EXPECT_EQ(r.Key, key);
        EXPECT_EQ(r.Index, 7);
    }
}

TEST(PickList, StartDecidesThePage) {
    // Item 50 is the fourth on the page that starts at 47, hence row 2 + 3.
    Picker p(100);
    p.Pick(50, {Key::Enter});
    EXPECT_EQ(p.Row(2), p.items[46]);  // pages start at 1, 24, 47, ...
    EXPECT_TRUE(p.Highlighted(2 + 3));
}

TEST(PickList, SeveralColumnsSideBySide) {
    std::vector<std::string> items = {"aa", "bb", "cc", "dd", "ee"};
    MemoryScreen screen;
    ScriptedKeyboard keyboard({Key::Right, Key::Enter});
    Console con{screen, keyboard};
    auto item = [&](int i) -> std::string_view { return items[i - 1]; };
    // Two rows by three columns, filled downwards. Right moves by one column, which is two items,
    // so 1 becomes 3; that item starts at column 46 + 2 + 1 = 49.
    PickResult r = PickList(con, item, 5, 1, PickLayout{0x1F, 0x70, 2, 3, 1, 2, 46});
    EXPECT_EQ(r.Index, 3);
    EXPECT_EQ(screen.RowText(2).substr(45, 8), "aa cc ee");
    EXPECT_EQ(screen.RowText(3).substr(45, 8), "bb dd   ");
    EXPECT_EQ(screen.At(2, 49).Attr, 0x70);
}

// A paste in a list is dropped whole: none of its characters picks or ends.
TEST(PickList, APasteIsDroppedWhole) {
    Picker p(5);
    // The pasted text holds letters, a space and a line end, and letters and Space end a pick when
    // typed. Only the Down after it may move the cursor, from 1 to 2.
    std::vector<int> keys = ScriptedKeyboard::Paste("a dog\r");
    keys.push_back(Key::Down);
    keys.push_back('k');
    PickResult r = p.Pick(1, keys);
    EXPECT_EQ(r.Index, 2);
    EXPECT_EQ(r.Key, 'k');
}
