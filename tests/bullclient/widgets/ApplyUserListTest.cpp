// The banker queue: its entries through a sequence of arrivals, score
// changes and departures, and its drawing at the view's top right (the
// picture, the first four lines, the two columns' colours and centres).
#include "WidgetTestUtil.h"
#include "games/bullclient/ApplyUserList.h"
#include "games/bullclient/BullHelpers.h"
#include "controls/SkinAide.h"

using namespace bulltest;

namespace {

std::wstring Listed(const CApplyUserList& list) {
    std::wstring s;
    for (int i = 0; i < list.GetApplyCount(); i++) {
        const tagApplyUser* p = list.GetApplyUser(i);
        if (!s.empty()) s += L",";
        s += std::wstring((const wchar_t*)p->strUserName) + L":" + std::to_wstring(p->llUserScore);
    }
    return s;
}

TEST(ApplyUserList, Sequence) {
    CApplyUserList list;
    struct Step {
        char op;  // i insert, u update, d delete, c clear
        const wchar_t* name;
        LONGLONG score;
        const wchar_t* after;
    } const steps[] = {
        {'i', L"Alice", 5000, L"Alice:5000"},
        {'i', L"庄家甲", 123456789012LL, L"Alice:5000,庄家甲:123456789012"},
        {'i', L"bob", -7, L"Alice:5000,庄家甲:123456789012,bob:-7"},
        {'i', L"Bob", 1, L"Alice:5000,庄家甲:123456789012,bob:-7,Bob:1"},
        {'u', L"ALICE", 6000, L"Alice:6000,庄家甲:123456789012,bob:-7,Bob:1"},
        {'u', L"BOB", 9, L"Alice:6000,庄家甲:123456789012,bob:9,Bob:1"},
        {'u', L"nobody", 1, L"Alice:6000,庄家甲:123456789012,bob:9,Bob:1"},
        {'d', L"nobody", 0, L"Alice:6000,庄家甲:123456789012,bob:9,Bob:1"},
        {'d', L"bob", 0, L"Alice:6000,庄家甲:123456789012,Bob:1"},
        {'d', L"alice", 0, L"庄家甲:123456789012,Bob:1"},
        {'d', L"庄家甲", 0, L"Bob:1"},
        {'i', L"", 0, L"Bob:1,:0"},
        {'c', nullptr, 0, L""},
        {'d', L"Bob", 0, L""},
        {'i', L"Carol", 2, L"Carol:2"},
    };
    for (const Step& s : steps) {
        switch (s.op) {
        case 'i': list.InsertApplyUser(s.name, s.score); break;
        case 'u': list.UpdateApplyUser(s.name, s.score); break;
        case 'd': list.DeleteApplyUser(s.name); break;
        case 'c': list.ClearApplyUser(); break;
        }
        EXPECT_EQ(std::wstring(s.after), Listed(list)) << s.op << " " << (s.name ? "" : "(none)");
    }
    EXPECT_EQ(nullptr, list.GetApplyUser(1));
    EXPECT_EQ(nullptr, list.GetApplyUser(-1));
}

// The span of the columns of the pixels of one colour inside a band.
struct Span {
    int left = INT_MAX, right = -1, count = 0;
};
Span ColourSpan(skintest::Surface& s, COLORREF cr, int x0, int x1, int y0, int y1) {
    Span span;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (s.At(x, y) == cr) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
                span.count++;
            }
    return span;
}

TEST(ApplyUserList, Drawing) {
    const int cx = 760;
    CApplyUserList list;
    list.InsertApplyUser(L"一二三四五", 1000000);  // five wide characters: shortened
    list.InsertApplyUser(L"player1", -25);
    list.InsertApplyUser(L"庄", 7);
    list.InsertApplyUser(L"Player_Four", 4444);
    list.InsertApplyUser(L"fifth", 55555);
    skintest::Surface Table(cx, 200, TABLE);
    list.DrawApplyList(Table.dc(), cx);
    EXPECT_FALSE(zqtest::SaveBitmapShot(Table.bitmap(), L"bullclient_apply_list").empty());

    Picture Back(L"APPLY_LIST_BACK");
    ASSERT_TRUE(Back.Loaded());
    const int left = cx - Back.Width();
    // The picture's title band, untouched by the lines.
    EXPECT_EQ(0, BlockDiffers(Table, left, 5, Back.Image(), 0, 0, Back.Width(), 26));
    EXPECT_EQ(TABLE, Table.At(left - 1, 20));
    EXPECT_EQ(TABLE, Table.At(cx - 10, 4));

    const COLORREF crName = CApplyUserList::NAME_COLOR, crScore = CApplyUserList::SCORE_COLOR;
    EXPECT_EQ(RGB(0xFF, 0xFE, 0x01), crScore);
    for (int i = 0; i < 5; i++) {
        const int y = 36 + 17 * i;
        Span name = ColourSpan(Table, crName, left, cx - 100, y, y + 16);
        Span score = ColourSpan(Table, crScore, cx - 100, cx, y, y + 16);
        if (i == 4) {
            EXPECT_EQ(0, name.count) << "fifth line";
            EXPECT_EQ(0, score.count) << "fifth line";
            continue;
        }
        ASSERT_GT(name.count, 0) << i;
        ASSERT_GT(score.count, 0) << i;
        EXPECT_TRUE(zqtest::Near((name.left + name.right) / 2, cx - 140, 3)) << i << " " << name.left << "-" << name.right;
        EXPECT_TRUE(zqtest::Near((score.left + score.right) / 2, cx - 58, 3)) << i << " " << score.left << "-" << score.right;
        // Outlined in black.
        EXPECT_GT(ColourSpan(Table, RGB(0, 0, 0), left, cx - 100, y - 1, y + 17).count, 0) << i;
    }
    // The first name drawn as its first four characters and "...": as wide
    // as that text in the list's font.
    CDC* pDC = Table.dc();
    CHandleFont Font(pDC, -13, 300, L"宋体", 0, 0, 0, FALSE, FALSE, FALSE, GB2312_CHARSET);
    const std::wstring shortName = ShortenApplyName(L"一二三四五");
    EXPECT_EQ(L"一二三四...", shortName);
    SIZE size = {};
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), shortName.c_str(), (int)shortName.size(), &size);
    // Text and outline: what differs from the picture drawn alone.
    skintest::Surface Alone(cx, 200, TABLE);
    Back.Image().DrawImage(Alone.dc(), left, 5);
    int l = INT_MAX, r = -1;
    for (int y = 34; y < 52; y++)
        for (int x = left; x < cx - 100; x++) {
            if (Table.At(x, y) != Alone.At(x, y)) {
                l = std::min(l, x);
                r = std::max(r, x);
            }
        }
    EXPECT_TRUE(zqtest::Near(r - l + 1, size.cx + 2, 4)) << r - l + 1 << " " << size.cx;
    EXPECT_TRUE(zqtest::Near((l + r) / 2, cx - 140, 2)) << l << "-" << r;
}

}  // namespace
